/*
 * Moves the given clip pointer into a new sound entry.
 */
#include "services/AudioInfo.h"

#include "engine/audio/AudioClip.h"

AudioInfo::AudioInfo(std::shared_ptr<eng::AudioClip> clip, bool loop)
    : audioClip(std::move(clip)), loop(loop) {}
