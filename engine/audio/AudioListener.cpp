/*
 * Remembers the listener enabled last as the current one, and passes pausing on to the shared
 * audio device.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/audio/AudioDevice.h"

namespace eng {

ML_REGISTER_COMPONENT(AudioListener);

namespace {
Ref<AudioListener>& CurrentRef() {
    static Ref<AudioListener> current;
    return current;
}
} // namespace

void AudioListener::SetPause(bool pause) {
    AudioDevice::Instance().SetPaused(pause);
}
bool AudioListener::Pause() {
    return AudioDevice::Instance().IsPaused();
}

AudioListener* AudioListener::Current() {
    return CurrentRef().Get();
}

void AudioListener::OnEnable() {
    CurrentRef().Reset(this);
}

void AudioListener::OnDisable() {
    // Only the current listener clears the slot: if A and then B were enabled, disabling A leaves
    // B in place.
    if (CurrentRef().Get() == this)
        CurrentRef().Reset();
}

} // namespace eng
