#pragma once

#include "engine/platform/Texture.h"
#include "engine/platform/TextureAtlas.h"

#include <SDL2/SDL.h>

namespace eng {

/// The SDL side of a texture handle. `device` expires when the renderer is destroyed, which frees
/// every texture, so a late handle must not free its texture again.
struct Texture::Impl {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::weak_ptr<void> device;
    /// A copy of the pixels in the device's atlas (inside a one-pixel border), for batched draws.
    std::weak_ptr<TextureAtlas> atlas;
    TextureAtlas::Place place;
    bool atlasReady = false; ///< the atlas holds the pixels (they go in between frames)

    Impl(SDL_Texture* t, int w, int h, std::weak_ptr<void> alive)
        : texture(t), width(w), height(h), device(std::move(alive)) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (texture && !device.expired())
            SDL_DestroyTexture(texture);
        if (auto a = atlas.lock())
            a->Free(place);
    }
    SDL_Texture* Live() const { return device.expired() ? nullptr : texture; }
};

} // namespace eng
