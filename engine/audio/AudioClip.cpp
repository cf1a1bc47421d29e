/*
 * Turns resource paths into loaded sounds and lets template fields name them. Load finds the file,
 * reads it into a SoundBuffer and wraps that in a clip; the field codec goes through the resource
 * cache, which calls Load in turn.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/SoundBuffer.h"

#include <filesystem>

namespace eng {

namespace {

// Clips come through the resource cache, and silent-mode timing follows the engine's unscaled
// clock (a fixed step per frame in headless runs), so sound lengths count in frames there too.
const bool kRegistered = [] {
    // The initialiser is run for these two registrations; the bool only gives them a place to
    // happen.
    Resources::SetLoader<AudioClip>([](const std::string& path) { return AudioClip::Load(path); });
    AudioDevice::Instance().SetClock([] { return Time::unscaledTime; });
    return true;
}();

// A path with an extension is taken as given, and Load checks that it exists. Any dot in the last
// part counts: "sounds/v1.2" has the extension ".2", so .wav and .ogg are not tried.
std::string FindFile(const std::string& resourcePath) {
    if (std::filesystem::path(resourcePath).has_extension())
        return Resources::FilePath(resourcePath);
    // The order decides when both files exist: .wav wins.
    for (const char* ext : {".wav", ".ogg"}) {
        std::string file = Resources::FilePath(resourcePath + ext);
        if (!file.empty() && std::filesystem::exists(file))
            return file;
    }
    return {};
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    (void)kRegistered;
    std::string file = FindFile(resourcePath);
    if (file.empty() || !std::filesystem::exists(file)) {
        Log::Error("no sound at \"", resourcePath, "\"");
        return nullptr;
    }
    auto buffer = SoundBuffer::Load(file);
    if (!buffer)
        return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::filesystem::path(file).stem().string();
    // Kept as requested, so it may lack the extension that was found.
    clip->resourcePath_ = resourcePath;
    clip->buffer_ = std::move(buffer);
    return clip;
}

float AudioClip::Length() const {
    return buffer_ ? float(buffer_->Length()) : 0.0f;
}

bool FieldCodec<std::shared_ptr<AudioClip>>::Compile(const Json& j, LoadContext& ctx,
                                                     Setter<std::shared_ptr<AudioClip>>& out) {
    if (j.is_null()) {
        out = [](std::shared_ptr<AudioClip>& d, const InstantiateContext&) { d.reset(); };
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected a sound path or null");
        return false;
    }
    auto clip = Resources::Load<AudioClip>(j.get<std::string>());
    if (!clip) {
        ctx.Error("no sound \"" + j.get<std::string>() + "\"");
        return false;
    }
    // The setter holds the clip, so every object made from the template shares it without another
    // lookup.
    out = [clip](std::shared_ptr<AudioClip>& d, const InstantiateContext&) { d = clip; };
    return true;
}

} // namespace eng
