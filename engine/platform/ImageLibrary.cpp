/*
 * Resolves the SDL_image functions by name from the shared library and hands them out as one
 * table. The static in Get runs the load once, so a failure is remembered as null and not retried.
 */
#include "engine/platform/ImageLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace eng {

struct ImageLibraryLoader {
    static std::string& Error() {
        static std::string error;
        return error;
    }

    static const ImageLibrary* Load() {
        // Never deleted, so the function pointers in the table stay valid even during static
        // destruction.
        static SharedLibrary* lib = new SharedLibrary("libSDL2_image-2.0.so.0");
        static ImageLibrary img;
        decltype(&IMG_Init) init = nullptr;
        bool found = lib->IsOpen() && lib->Find(init, "IMG_Init") && lib->Find(img.Load, "IMG_Load") &&
                     lib->Find(img.SavePNG, "IMG_SavePNG");
        if (!found) {
            Error() = lib->Error();
            return nullptr;
        }
        if ((init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            Log::Warning("PNG support is missing: ", IMG_GetError());
        return &img;
    }
};

const ImageLibrary* ImageLibrary::Get() {
    static const ImageLibrary* const loaded = ImageLibraryLoader::Load();
    return loaded;
}

const std::string& ImageLibrary::Error() {
    // Runs the load first, so the text is already set when the reference is returned.
    Get();
    return ImageLibraryLoader::Error();
}

} // namespace eng
