/*
 * Turns picture files and emoji into plain RGBA byte arrays and keeps them in two maps, keyed by
 * path and by glyph text. Both readers look in their map first, otherwise obtain an SDL surface,
 * pass it through Copy and store the result, null included. One mutex guards both maps and stays
 * held while a picture is decoded, so a second caller asking for the same one waits and then finds
 * it stored.
 */
#include "engine/platform/ImagePixels.h"

#include "engine/core/Log.h"
#include "engine/platform/ImageLibrary.h"
#include "engine/platform/TextRasterizer.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <map>
#include <mutex>

namespace eng {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::mutex gMutex;
// Failures are kept as nulls so a missing file is tried (and logged) once.
std::map<std::string, std::shared_ptr<const ImagePixels>> gFiles;
std::map<std::string, std::shared_ptr<const ImagePixels>> gEmoji;

// Any surface to straight RGBA bytes in memory order, rows from the top.
std::shared_ptr<const ImagePixels> Copy(SDL_Surface* source) {
    // A failed load arrives here as null and leaves as null, so callers can pass their surface on
    // unchecked.
    if (!source || source->w <= 0 || source->h <= 0)
        return nullptr;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        Log::Error("Cannot convert a picture to RGBA: ", SDL_GetError());
        return nullptr;
    }
    auto out = std::make_shared<ImagePixels>();
    out->width = rgba->w;
    out->height = rgba->h;
    out->rgba.resize(size_t(out->width) * size_t(out->height) * 4);
    bool locked = SDL_MUSTLOCK(rgba.get()) && SDL_LockSurface(rgba.get()) == 0;
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because SDL may pad its rows while the output is tightly packed. With
    // width 3 and a pitch of 16, row 2 is read from byte 32 and written at byte 24.
    for (int y = 0; y < out->height; ++y)
        std::memcpy(out->rgba.data() + size_t(y) * size_t(out->width) * 4,
                    src + size_t(y) * size_t(rgba->pitch), size_t(out->width) * 4);
    if (locked)
        SDL_UnlockSurface(rgba.get());
    return out;
}

} // namespace

std::shared_ptr<const ImagePixels> ImagePixels::FromFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gFiles.find(path);
    if (it != gFiles.end())
        return it->second;
    SurfacePtr surface(ImageLibrary::LoadFile(path.c_str()));
    if (!surface)
        Log::Error("Cannot read the pixels of ", path, ": ", IMG_GetError());
    auto pixels = Copy(surface.get());
    gFiles[path] = pixels;
    return pixels;
}

std::shared_ptr<const ImagePixels> ImagePixels::FromEmoji(const std::string& glyph) {
    if (glyph.empty())
        return nullptr;
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gEmoji.find(glyph);
    if (it != gEmoji.end())
        return it->second;
    SurfacePtr surface(TextRasterizer::RenderEmoji(glyph));
    if (!surface)
        Log::Warning("Cannot read the pixels of emoji \"", glyph, "\"");
    auto pixels = Copy(surface.get());
    gEmoji[glyph] = pixels;
    return pixels;
}

bool ImagePixels::SavePng(const std::string& path) const {
    if (!Valid())
        return false;
    // The surface borrows the bytes of `rgba` without copying them, and freeing it leaves them
    // alone, so this object must outlive it.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                    width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!s || ImageLibrary::SavePngFile(s.get(), path.c_str()) != 0) {
        Log::Error("Cannot write the picture ", path, ": ", s ? IMG_GetError() : SDL_GetError());
        return false;
    }
    return true;
}

// Pictures already handed out live on through their shared pointers. Remembered failures go too,
// so those paths are tried again.
void ImagePixels::ClearCache() {
    std::lock_guard<std::mutex> lock(gMutex);
    gFiles.clear();
    gEmoji.clear();
}

} // namespace eng
