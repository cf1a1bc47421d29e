#pragma once

struct OnOffButton;

/// The music, sound-effect and vibration switches shared by the pause and settings panels. Each
/// press flips the record's value, applies it and writes the record at once.
class SettingSwitches {
public:
    SettingSwitches() = delete;

    /// Shows each switch as the record has it.
    static void Refresh(const OnOffButton& music, const OnOffButton& sound, const OnOffButton& vibration);
    static void OnOffMusic(const OnOffButton& music);
    static void OnOffSound(const OnOffButton& sound);
    /// Records the choice only; nothing in the game vibrates.
    static void OnOffVibration(const OnOffButton& vibration);
};
