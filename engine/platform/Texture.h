#pragma once

#include <memory>

namespace eng {

/// A GPU texture owned by the render device. Copies share the same texture; the texture is freed
/// when the last copy goes. Dropping a handle is always safe, also after the device is gone (the
/// device frees its textures itself then). An empty handle draws nothing.
class Texture {
public:
    struct Impl;

    Texture() = default;
    explicit Texture(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

    bool Valid() const;
    explicit operator bool() const { return Valid(); }
    /// Size in texture pixels; 0 for an empty handle.
    int Width() const;
    int Height() const;

    Impl* Get() const { return impl_.get(); }
    long UseCount() const { return impl_.use_count(); }
    std::weak_ptr<Impl> Watch() const { return impl_; }
    bool operator==(const Texture& o) const { return impl_ == o.impl_; }

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace eng
