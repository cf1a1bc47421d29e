#pragma once

#include "engine/core/Reflection.h"

#include <memory>
#include <string>

namespace eng {

class SoundBuffer;

/// A sound asset found by resource path: "sounds/Win" is assets/sounds/Win.wav (or .ogg). Its
/// length is known with or without an audio device.
class AudioClip {
public:
    /// Loads a clip, uncached (Resources::Load<AudioClip> caches through this). Null after logging
    /// an error when the file is missing, outside the assets folder or unreadable.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);

    /// The file's name without folder or extension ("Win").
    const std::string& Name() const { return name_; }
    /// Seconds.
    float Length() const;
    const std::string& ResourcePath() const { return resourcePath_; }
    const std::shared_ptr<const SoundBuffer>& Buffer() const { return buffer_; }

private:
    std::string name_;
    std::string resourcePath_;
    std::shared_ptr<const SoundBuffer> buffer_;
};

/// Clip fields in templates: a resource path ("sounds/Win"), checked when the template loads, or null.
template <> struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<std::shared_ptr<AudioClip>>& out);
};

} // namespace eng
