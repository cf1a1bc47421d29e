#include "engine/platform/ImageLibrary.h"

#include "engine/core/Log.h"

namespace eng {

// A page links SDL_image into the one program: the table is filled in at once.
struct ImageLibraryLoader {
    static const ImageLibrary* Load() {
        static ImageLibrary img;
        img.Load = &IMG_Load;
        img.SavePNG = &IMG_SavePNG;
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            Log::Warning("PNG support is missing: ", IMG_GetError());
        return &img;
    }
};

const ImageLibrary* ImageLibrary::Get() {
    static const ImageLibrary* const loaded = ImageLibraryLoader::Load();
    return loaded;
}

const std::string& ImageLibrary::Error() {
    static const std::string none;
    return none;
}

} // namespace eng
