/*
 * Opens the SDL2_mixer shared library at run time and fills a table of function pointers by symbol
 * name. Get() runs the loader once and keeps its answer, a failed one included, so there is no
 * second try. After a failure the reason is kept in a string for Error().
 */
#include "engine/platform/audio/MixerLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace eng {

struct MixerLibraryLoader {
    static std::string& Error() {
        static std::string error;
        return error;
    }

    static const MixerLibrary* Load() {
        // Both kept for the whole run: channels may still be playing while statics are destroyed.
        static SharedLibrary* lib = new SharedLibrary("libSDL2_mixer-2.0.so.0");
        static MixerLibrary mix;
        // The chain stops at the first symbol not found; callers then get null rather than the
        // half-filled table.
        bool found =
            lib->IsOpen() && lib->Find(mix.Init, "Mix_Init") && lib->Find(mix.Quit, "Mix_Quit") &&
            lib->Find(mix.OpenAudio, "Mix_OpenAudio") && lib->Find(mix.CloseAudio, "Mix_CloseAudio") &&
            lib->Find(mix.QuerySpec, "Mix_QuerySpec") &&
            lib->Find(mix.AllocateChannels, "Mix_AllocateChannels") &&
            lib->Find(mix.LoadWAV_RW, "Mix_LoadWAV_RW") && lib->Find(mix.FreeChunk, "Mix_FreeChunk") &&
            lib->Find(mix.PlayChannelTimed, "Mix_PlayChannelTimed") &&
            lib->Find(mix.HaltChannel, "Mix_HaltChannel") && lib->Find(mix.Pause, "Mix_Pause") &&
            lib->Find(mix.Resume, "Mix_Resume") && lib->Find(mix.Volume, "Mix_Volume") &&
            lib->Find(mix.Playing, "Mix_Playing");
        if (!found) {
            Error() = lib->Error();
            return nullptr;
        }
        return &mix;
    }
};

const MixerLibrary* MixerLibrary::Get() {
    static const MixerLibrary* const loaded = MixerLibraryLoader::Load();
    return loaded;
}

const std::string& MixerLibrary::Error() {
    // Makes sure the load has been tried, so the message is settled before it is returned.
    Get();
    return MixerLibraryLoader::Error();
}

} // namespace eng
