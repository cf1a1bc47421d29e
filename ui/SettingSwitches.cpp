/*
 * Keeps the user record, the audio manager and the switch buttons in agreement. Nothing is stored
 * here: a new value is worked out from StaticData::userData and not from the button, so a button
 * only mirrors the record. Saving comes last, once the record holds the new value.
 */
#include "ui/SettingSwitches.h"

#include "core/StaticData.h"
#include "core/UserData.h"
#include "services/GameAudioMgr.h"
#include "ui/OnOffButton.h"

void SettingSwitches::Refresh(const OnOffButton& music, const OnOffButton& sound,
                              const OnOffButton& vibration) {
    const UserData& u = StaticData::userData;
    music.Set(u.musicIsOn);
    sound.Set(u.soundIsOn);
    vibration.Set(u.vibrateIsOn);
}

void SettingSwitches::OnOffMusic(const OnOffButton& music) {
    UserData& u = StaticData::userData;
    bool on = !u.musicIsOn;
    // Without an audio manager the choice is still recorded, shown and saved.
    if (GameAudioMgr* audio = GameAudioMgr::GetInstance())
        audio->EnableMusic(on);
    u.musicIsOn = on;
    music.Set(on);
    UserData::SaveUserData(u);
}

void SettingSwitches::OnOffSound(const OnOffButton& sound) {
    UserData& u = StaticData::userData;
    bool on = !u.soundIsOn;
    if (GameAudioMgr* audio = GameAudioMgr::GetInstance())
        audio->EnableAudio(on);
    u.soundIsOn = on;
    sound.Set(on);
    UserData::SaveUserData(u);
}

void SettingSwitches::OnOffVibration(const OnOffButton& vibration) {
    UserData& u = StaticData::userData;
    u.vibrateIsOn = !u.vibrateIsOn;
    vibration.Set(u.vibrateIsOn);
    UserData::SaveUserData(u);
}
