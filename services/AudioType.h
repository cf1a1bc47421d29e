#pragma once

#include <cstdint>
#include <utility>

/// Every sound of the game by kind. `Backgound` and `Game` are music, the rest effects; `MaxValue`
/// only counts them and every audio operation ignores it. Clip files are named after the kinds
/// (assets/sounds/Win.wav).
enum class AudioType : std::int32_t {
    Backgound = 0,
    Game = 1,
    Win = 2,
    Result = 3,
    PopupOpen = 4,
    PopupClose = 5,
    Meo = 6,
    Through = 7,
    TrueAnswer = 8,
    FalseAnswer = 9,
    Connect = 10,
    Cooldown = 11,
    Ding = 12,
    Pubble = 13,
    BabyChicken = 14,
    OcClock = 15,
    Eat = 16,
    GirlLaugh = 17,
    Bomber = 18,
    GetCoin = 19,
    Broken = 20,
    ZombieStart = 21,
    ZombieDie = 22,
    Explode = 23,
    Pong = 24,
    Draw = 25,
    Blink = 26,
    StampClip = 27,
    FoundWarning = 28,
    MaxValue = 29,
};

namespace eng {
template <class E> struct EnumNames;
}

/// Names for template fields of this type ("Win"); also the one name table of the kinds.
template <> struct eng::EnumNames<AudioType> {
    static constexpr std::pair<const char*, AudioType> names[] = {
        {"Backgound", AudioType::Backgound},
        {"Game", AudioType::Game},
        {"Win", AudioType::Win},
        {"Result", AudioType::Result},
        {"PopupOpen", AudioType::PopupOpen},
        {"PopupClose", AudioType::PopupClose},
        {"Meo", AudioType::Meo},
        {"Through", AudioType::Through},
        {"TrueAnswer", AudioType::TrueAnswer},
        {"FalseAnswer", AudioType::FalseAnswer},
        {"Connect", AudioType::Connect},
        {"Cooldown", AudioType::Cooldown},
        {"Ding", AudioType::Ding},
        {"Pubble", AudioType::Pubble},
        {"BabyChicken", AudioType::BabyChicken},
        {"OcClock", AudioType::OcClock},
        {"Eat", AudioType::Eat},
        {"GirlLaugh", AudioType::GirlLaugh},
        {"Bomber", AudioType::Bomber},
        {"GetCoin", AudioType::GetCoin},
        {"Broken", AudioType::Broken},
        {"ZombieStart", AudioType::ZombieStart},
        {"ZombieDie", AudioType::ZombieDie},
        {"Explode", AudioType::Explode},
        {"Pong", AudioType::Pong},
        {"Draw", AudioType::Draw},
        {"Blink", AudioType::Blink},
        {"StampClip", AudioType::StampClip},
        {"FoundWarning", AudioType::FoundWarning},
        {"MaxValue", AudioType::MaxValue},
    };
};

/// The kind's name as written above ("Backgound"); "" for values outside the enumeration.
inline const char* AudioTypeName(AudioType type) {
    auto i = static_cast<std::int32_t>(type);
    constexpr auto count = static_cast<std::int32_t>(std::size(eng::EnumNames<AudioType>::names));
    return i >= 0 && i < count ? eng::EnumNames<AudioType>::names[i].first : "";
}
