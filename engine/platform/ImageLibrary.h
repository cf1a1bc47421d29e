#pragma once

#include <SDL2/SDL_image.h>

#include <string>

namespace eng {

/// SDL_image, opened at run time rather than by the loader at program start (it brings the TIFF,
/// WebP and JPEG libraries, where the game reads only PNG). The platform opens it on a worker
/// while the display starts. Only the calls the platform makes.
class ImageLibrary {
public:
    /// The library with PNG support started, opened by the first call (from any thread; a second
    /// caller waits for it); null when it cannot be (`Error` says why). Open for the rest of the run.
    static const ImageLibrary* Get();
    static const std::string& Error();
    /// IMG_Load and IMG_SavePNG; without the library they fail with SDL's error saying so.
    static SDL_Surface* LoadFile(const char* path) {
        if (const ImageLibrary* img = Get())
            return img->Load(path);
        SDL_SetError("SDL_image is missing: %s", Error().c_str());
        return nullptr;
    }
    static int SavePngFile(SDL_Surface* surface, const char* path) {
        if (const ImageLibrary* img = Get())
            return img->SavePNG(surface, path);
        SDL_SetError("SDL_image is missing: %s", Error().c_str());
        return -1;
    }

    decltype(&IMG_Load) Load = nullptr;
    decltype(&IMG_SavePNG) SavePNG = nullptr;

private:
    ImageLibrary() = default;
    friend struct ImageLibraryLoader;
};

} // namespace eng
