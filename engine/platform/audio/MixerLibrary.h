#pragma once

#include <SDL_mixer.h>

#include <string>

namespace eng {

/// SDL_mixer, opened when the sound output opens rather than at program start: with the synthesiser
/// and codec libraries it brings it costs start-up milliseconds, and headless runs never play a
/// sound. Only the calls the audio layer makes.
class MixerLibrary {
public:
    /// The library, opened by the first call (from any thread); null when it cannot be (`Error`
    /// says why). It stays open for the rest of the run.
    static const MixerLibrary* Get();
    /// The library once the output is open: only code that runs with an open output calls this.
    static const MixerLibrary& Opened() { return *Get(); }
    static const std::string& Error();

    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;

private:
    MixerLibrary() = default;
    friend struct MixerLibraryLoader;
};

} // namespace eng
