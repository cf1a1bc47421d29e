/*
 * Answers through the shared Impl: once the device expires Valid() is false, yet sizes stay
 * readable.
 */
#include "engine/platform/Texture.h"

#include "engine/platform/TextureImpl.h"

namespace eng {

bool Texture::Valid() const {
    return impl_ && impl_->Live();
}
int Texture::Width() const {
    return impl_ ? impl_->width : 0;
}
int Texture::Height() const {
    return impl_ ? impl_->height : 0;
}

} // namespace eng
