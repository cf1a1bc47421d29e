/*
 * Provides the same Get() and Error() for the browser build, taking the addresses of SDL_mixer
 * functions linked into the program. The first Get() fills the table, and it is not null.
 */
#include "engine/platform/audio/MixerLibrary.h"

namespace eng {

// A page links SDL_mixer into the one program: the table is filled in at once.
struct MixerLibraryLoader {
    static const MixerLibrary* Load() {
        static MixerLibrary mix;
        mix.Init = &Mix_Init;
        mix.Quit = &Mix_Quit;
        mix.OpenAudio = &Mix_OpenAudio;
        mix.CloseAudio = &Mix_CloseAudio;
        mix.QuerySpec = &Mix_QuerySpec;
        mix.AllocateChannels = &Mix_AllocateChannels;
        mix.LoadWAV_RW = &Mix_LoadWAV_RW;
        mix.FreeChunk = &Mix_FreeChunk;
        mix.PlayChannelTimed = &Mix_PlayChannelTimed;
        mix.HaltChannel = &Mix_HaltChannel;
        mix.Pause = &Mix_Pause;
        mix.Resume = &Mix_Resume;
        mix.Volume = &Mix_Volume;
        mix.Playing = &Mix_Playing;
        return &mix;
    }
};

const MixerLibrary* MixerLibrary::Get() {
    static const MixerLibrary* const loaded = MixerLibraryLoader::Load();
    return loaded;
}

// No lookup can fail here, so there is no reason to report; the static keeps the returned
// reference valid.
const std::string& MixerLibrary::Error() {
    static const std::string none;
    return none;
}

} // namespace eng
