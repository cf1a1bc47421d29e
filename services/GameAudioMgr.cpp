/*
 * Plays the game's effects and music through sources it creates on demand below two group objects.
 * Awake fills the clips from the kSlots table and sorts them into an effect and a music
 * dictionary; PlaySound looks a kind up there and either plays that effect's own source or
 * switches the shared music source by way of a timed fade. Awake has to run before sounds are
 * asked for, because until then both dictionaries are empty and requests are silently dropped. The
 * enable functions work by activating the groups, a state PlaySound checks for effects.
 */
#include "services/GameAudioMgr.h"

#include "core/StaticData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "services/TimerHelper.h"

#include <algorithm>

ML_REGISTER_COMPONENT(GameAudioMgr);

namespace {

using ClipField = std::shared_ptr<eng::AudioClip> GameAudioMgr::*;

/// Which clip field serves which kind: the one table setup, loading and templates all read.
struct Slot {
    AudioType type;
    const char* field;
    ClipField clip;
};
// A kind without a row here gets no clip and no dictionary entry, so PlaySound ignores it without
// a log. The text is the reflected field name, while the name used for loading the sound comes
// from AudioTypeName.
constexpr Slot kSlots[] = {
    {AudioType::Backgound, "background", &GameAudioMgr::background},
    {AudioType::Game, "game", &GameAudioMgr::game},
    {AudioType::Win, "win", &GameAudioMgr::win},
    {AudioType::Result, "result", &GameAudioMgr::result},
    {AudioType::PopupOpen, "popupOpen", &GameAudioMgr::popupOpen},
    {AudioType::PopupClose, "popupClose", &GameAudioMgr::popupClose},
    {AudioType::Meo, "meo", &GameAudioMgr::meo},
    {AudioType::Through, "through", &GameAudioMgr::through},
    {AudioType::TrueAnswer, "trueAnswer", &GameAudioMgr::trueAnswer},
    {AudioType::FalseAnswer, "falseAnswer", &GameAudioMgr::falseAnswer},
    {AudioType::Connect, "connect", &GameAudioMgr::connect},
    {AudioType::Cooldown, "cooldown", &GameAudioMgr::cooldown},
    {AudioType::Ding, "ding", &GameAudioMgr::ding},
    {AudioType::Pubble, "pubble", &GameAudioMgr::pubble},
    {AudioType::BabyChicken, "babyChicken", &GameAudioMgr::babyChicken},
    {AudioType::OcClock, "ocClock", &GameAudioMgr::ocClock},
    {AudioType::Eat, "eat", &GameAudioMgr::eat},
    {AudioType::GirlLaugh, "girlLaugh", &GameAudioMgr::girlLaugh},
    {AudioType::Bomber, "bomber", &GameAudioMgr::bomber},
    {AudioType::GetCoin, "getCoin", &GameAudioMgr::getCoin},
    {AudioType::Broken, "broken", &GameAudioMgr::broken},
    {AudioType::ZombieStart, "zombieStart", &GameAudioMgr::zombieStart},
    {AudioType::ZombieDie, "zombieDie", &GameAudioMgr::zombieDie},
    {AudioType::Explode, "explode", &GameAudioMgr::explode},
    {AudioType::Pong, "pong", &GameAudioMgr::pong},
    {AudioType::Draw, "draw", &GameAudioMgr::draw},
    {AudioType::Blink, "blink", &GameAudioMgr::blink},
    {AudioType::StampClip, "stampClip", &GameAudioMgr::stampClip},
    {AudioType::FoundWarning, "foundWarning", &GameAudioMgr::foundWarning},
};

bool IsMusic(AudioType t) {
    return t == AudioType::Backgound || t == AudioType::Game;
}

eng::Ref<GameAudioMgr>& Instance() {
    static eng::Ref<GameAudioMgr> instance;
    return instance;
}

} // namespace

void GameAudioMgr::Reflect(eng::Fields<GameAudioMgr>& f) {
    for (const Slot& s : kSlots)
        f.Add(s.field, s.clip);
}

GameAudioMgr* GameAudioMgr::GetInstance() {
    return Instance().Get();
}

eng::GameObject* GameAudioMgr::MakeGroup(const char* name) {
    eng::GameObject* g = eng::GameObject::New(name, gameObject);
    g->transform.localPosition = {};
    return g;
}

// Set up on Awake rather than Start, so screens that start in the same frame already find the
// instance and its groups.
void GameAudioMgr::Awake() {
    // The whole duplicate object goes, and the return leaves it without groups or loaded clips.
    // Its OnDestroy then finds another manager registered and leaves that registration alone.
    if (GameAudioMgr* other = GetInstance(); other && other != this) {
        eng::Log::Warning("a second audio manager on ", gameObject->name, " is removed");
        eng::Destroy(gameObject);
        return;
    }
    Instance().Reset(this);
    if (!gameObject->GetComponent<eng::AudioListener>())
        gameObject->AddComponent<eng::AudioListener>();
    gameObject->DontDestroyOnLoad();

    for (const Slot& s : kSlots) {
        auto& clip = this->*s.clip;
        if (!clip)
            clip = eng::Resources::Load<eng::AudioClip>(std::string("sounds/") + AudioTypeName(s.type));
    }
    // Runs after the loading loop because each AudioInfo is built from the field's clip at this
    // moment. A clip that is still null gets an entry too, which is why PlaySound tests the clip
    // and logs an error.
    for (const Slot& s : kSlots)
        if (!IsMusic(s.type))
            audioClipResDic[s.type] = AudioInfo(this->*s.clip, false);
    audioObjDic.clear();
    audioRootObj = MakeGroup("AudioSourceRoot");
    for (const Slot& s : kSlots)
        if (IsMusic(s.type))
            musicClipResDic[s.type] = AudioInfo(this->*s.clip, true);
    musicRootObj = MakeGroup("MusicSourceRoot");
    fadeIn = 1;
    fadeRate = 0.08f;
}

void GameAudioMgr::OnDestroy() {
    // Stops a fade still under way, so its timer does not go on ticking for a manager that is
    // gone.
    TimerHelper::KillTimer(timeId);
    if (Instance().Get() == this)
        Instance().Reset();
}

eng::AudioSource* GameAudioMgr::MusicSource() const {
    return musicObj ? musicObj->GetComponent<eng::AudioSource>() : nullptr;
}

void GameAudioMgr::PlaySound(AudioType audioType) {
    if (audioType == AudioType::MaxValue)
        return;
    if (auto it = audioClipResDic.find(audioType); it != audioClipResDic.end()) {
        const AudioInfo& info = it->second;
        if (!info.audioClip) {
            eng::Log::Error("audioType:", AudioTypeName(audioType), " is null");
            return;
        }
        // Indexing adds an empty reference on the first request. An empty one is filled just
        // below, so the source is built once and reused afterwards.
        eng::Ref<eng::GameObject>& obj = audioObjDic[audioType];
        if (!obj && audioRootObj) {
            eng::GameObject* o = eng::GameObject::New(AudioTypeName(audioType), audioRootObj.Get());
            o->transform.localPosition = {};
            auto* src = o->AddComponent<eng::AudioSource>();
            src->SetPlayOnAwake(false);
            src->SetRolloffMode(eng::AudioRolloffMode::Linear);
            src->SetClip(info.audioClip);
            src->SetLoop(info.loop);
            obj = o;
        }
        // With the effect group off, the request is dropped rather than queued, so nothing sounds
        // late when the group comes back on.
        if (obj && obj->ActiveInHierarchy())
            if (auto* src = obj->GetComponent<eng::AudioSource>())
                src->Play();
        return;
    }
    auto music = musicClipResDic.find(audioType);
    if (music == musicClipResDic.end())
        return;
    if (!musicObj && musicRootObj) {
        eng::GameObject* o = eng::GameObject::New(AudioTypeName(audioType), musicRootObj.Get());
        o->transform.localPosition = {};
        o->AddComponent<eng::AudioSource>();
        musicObj = o;
    }
    eng::AudioSource* src = MusicSource();
    if (!src)
        return;
    const auto& wanted = music->second.audioClip;
    // Tracks are compared by clip name, not by pointer, and the clip must actually be playing; a
    // stopped track goes on to a new fade.
    if (src->Clip() && wanted && src->Clip()->Name() == wanted->Name() && src->IsPlaying()) {
        // Asking for the track that is on never restarts it; it only undoes a lowered volume.
        src->SetVolume(1);
        return;
    }
    src->SetRolloffMode(eng::AudioRolloffMode::Linear);
    src->SetLoop(true);
    // Only the choice is recorded here; the old clip stays on the source until the first fade tick
    // reads curMusic. The object's name is changed at once, since SetVolume uses it to recognise
    // the current track.
    curMusic = audioType;
    musicObj->name = AudioTypeName(audioType);
    StartMusicFade();
}

void GameAudioMgr::StartMusicFade() {
    // A request during a fade replaces it; keeping the old timer would tick forever.
    TimerHelper::KillTimer(timeId);
    // Zero marks the first tick, the one on which MusicFadeIn swaps the clip.
    fadeIn = 0;
    eng::Ref<GameAudioMgr> self(this);
    timeId = TimerHelper::SetRepeatTimer(
        [self] {
            if (GameAudioMgr* m = self.Get())
                m->MusicFadeIn();
        },
        0.1f);
}

void GameAudioMgr::MusicFadeIn() {
    eng::AudioSource* src = MusicSource();
    if (!src)
        return;
    if (fadeIn <= 0) {
        if (auto it = musicClipResDic.find(curMusic); it != musicClipResDic.end() && it->second.audioClip) {
            src->SetClip(it->second.audioClip);
            src->Play();
        }
    }
    // Tested before the step: with fadeRate 0.08, tick 12 reaches 0.96 and tick 13 gives 1.04,
    // clamped to volume 1. Tick 14 finds fadeIn at 1 or more and stops the timer.
    if (fadeIn >= 1) {
        EndMusicFade();
        return;
    }
    fadeIn += fadeRate;
    src->SetVolume(std::clamp(fadeIn, 0.0f, 1.0f));
}

void GameAudioMgr::EndMusicFade() {
    TimerHelper::KillTimer(timeId);
    timeId = 0;
}

void GameAudioMgr::SetVolume(AudioType type, float volume) {
    if (type == AudioType::MaxValue)
        return;
    // An effect's source exists only after its first play, so a volume set earlier has no effect
    // and is not remembered.
    if (auto it = audioObjDic.find(type); it != audioObjDic.end() && it->second) {
        if (auto* src = it->second->GetComponent<eng::AudioSource>())
            src->SetVolume(volume);
        return;
    }
    if (musicObj && musicObj->name == AudioTypeName(type))
        if (eng::AudioSource* src = MusicSource())
            src->SetVolume(volume);
}

std::shared_ptr<eng::AudioClip> GameAudioMgr::GetAudioByType(AudioType type) const {
    if (auto it = musicClipResDic.find(type); it != musicClipResDic.end())
        return it->second.audioClip;
    if (auto it = audioClipResDic.find(type); it != audioClipResDic.end())
        return it->second.audioClip;
    return nullptr;
}

void GameAudioMgr::EnableAudio(bool enable) {
    if (audioRootObj)
        audioRootObj->SetActive(enable);
}

void GameAudioMgr::EnableMusic(bool enable) {
    if (musicRootObj)
        musicRootObj->SetActive(enable);
    CheckMute();
}

// Effects go first because EnableAudio does not call CheckMute; the call at the end of EnableMusic
// then sees both groups in their new state.
void GameAudioMgr::EnableByPreserveSetting() {
    EnableAudio(StaticData::userData.soundIsOn);
    EnableMusic(StaticData::userData.musicIsOn);
}

void GameAudioMgr::CheckMute() {
    // A missing group counts as off, so calling this before Awake pauses all output.
    bool effects = audioRootObj && audioRootObj->ActiveSelf();
    bool music = musicRootObj && musicRootObj->ActiveSelf();
    eng::AudioListener::SetPause(!effects && !music);
}
