#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "services/AudioInfo.h"
#include "services/AudioType.h"

#include <map>
#include <memory>

namespace eng {
class AudioClip;
class AudioSource;
} // namespace eng

/// The game's one audio manager. Everything that makes a sound names its kind and calls PlaySound:
/// one reusable source per effect kind (a repeated effect restarts, different ones overlap) and one
/// music source shared by both tracks, which start with a 13-step fade-in. The effect group and
/// the music group switch on and off with the player's settings; with both off all output pauses.
class GameAudioMgr : public eng::Component {
public:
    /// The running manager, or null before one has awoken (or after it is gone).
    static GameAudioMgr* GetInstance();

    /// Plays an effect from its start, or asks for a music track (already playing: just back to
    /// full volume). MaxValue does nothing.
    void PlaySound(AudioType audioType);
    /// Sets an effect source's volume, or the music's if `type` is the current music. 0..1.
    void SetVolume(AudioType type, float volume);
    /// The clip that serves `type`, or null.
    std::shared_ptr<eng::AudioClip> GetAudioByType(AudioType type) const;
    /// Switches the effect group on or off; off stops effects, on again plays nothing by itself.
    void EnableAudio(bool enable);
    /// Switches the music group; on again restarts the current track from its start. Then CheckMute.
    void EnableMusic(bool enable);
    /// Applies the player's stored switches: effects exactly when soundIsOn, then music.
    void EnableByPreserveSetting();
    /// Pauses all output while both groups are off, resumes it otherwise.
    void CheckMute();

    void StartMusicFade();
    /// One fade tick (every 0.1 s of game time): swaps in the new track on the first tick, then
    /// raises the volume by fadeRate until it has reached 1.
    void MusicFadeIn();
    void EndMusicFade();

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(eng::Fields<GameAudioMgr>& f);

    // Clips in the order of the kinds. Left unset, a clip is taken from assets/sounds/<Kind>.wav.
    std::shared_ptr<eng::AudioClip> background, game, win, result, popupOpen, popupClose, meo, through,
        trueAnswer, falseAnswer, connect, cooldown, ding, pubble, babyChicken, ocClock, eat, girlLaugh,
        bomber, getCoin, broken, zombieStart, zombieDie, explode, pong, draw, blink, stampClip, foundWarning;

    std::map<AudioType, AudioInfo> audioClipResDic; ///< effects 2..28
    std::map<AudioType, AudioInfo> musicClipResDic; ///< Backgound and Game
    std::map<AudioType, eng::Ref<eng::GameObject>> audioObjDic;
    eng::Ref<eng::GameObject> audioRootObj; ///< "AudioSourceRoot": the effect group
    eng::Ref<eng::GameObject> musicRootObj; ///< "MusicSourceRoot": the music group
    eng::Ref<eng::GameObject> musicObj;     ///< named after the current music kind
    AudioType curMusic = AudioType::MaxValue;
    int timeId = 0;
    float fadeIn = 1;
    float fadeRate = 0.08f;

private:
    eng::AudioSource* MusicSource() const;
    eng::GameObject* MakeGroup(const char* name);
};
