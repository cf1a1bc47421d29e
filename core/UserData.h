#pragma once

#include "core/DailyRewardData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The player record: progress and settings, kept in `<data folder>/data.dat` in the .NET
/// BinaryFormatter format (library "Assembly-CSharp", class "UserData", these members in this
/// order) so records of earlier installs still load. A default-constructed record holds the
/// values of a new record.
class UserData {
public:
    using DailyRewardData = ::DailyRewardData;

    /// Lowest level not yet won, 1 to TOTAL_LEVEL + 1 (every level won).
    std::int32_t currentLevel = 1;
    /// IQ shown on the result panel.
    float currentIQ = 70.0f;
    /// Hints the player can spend.
    std::int32_t hintCount = 3;
    DailyRewardData dailyContinuesRewards;
    /// Kept for old records; the chosen language lives with the localization.
    std::int32_t currentLanguage = 0;
    bool musicIsOn = true;
    bool soundIsOn = true;
    bool vibrateIsOn = true;

    /// Most hints a record holds; rewards past it are not added.
    static constexpr std::int32_t kMaxHints = 9999;

    bool operator==(const UserData&) const = default;

    /// Brings values that no play can reach back into range (level 1 to TOTAL_LEVEL + 1, hints 0
    /// to kMaxHints, a finite IQ from 0), so a damaged or edited record cannot overflow later
    /// sums or show "IQ nan". Returns one line per value changed, saying from what to what.
    std::vector<std::string> BringIntoRange();
    /// Adds `n` hints (negative to spend), saturating at 0 and kMaxHints.
    void AddHints(std::int32_t n);

    /// The record file: the data folder followed by "/data.dat".
    static const std::string& filePath();

    /// A record with the values of a first start; not saved.
    static UserData CreateNewUserData();
    /// Writes the whole record to filePath() atomically, keeping the replaced good record as
    /// "data.dat.bak". A failure is logged and returns false; the old file stays whole.
    static bool SaveUserData(const UserData& userData);
    /// The record of the file, or a new one: a missing file is a first launch (the new record is
    /// saved and "firstLaunch" becomes 1); an empty file gives a new record, unsaved. A damaged
    /// file is kept as "data.dat.bad" and the backup is loaded if it is whole, else a new record;
    /// neither is a first launch. Any existing file sets "firstLaunch" to 0.
    static UserData LoadUserData();

    /// The record in the stored format.
    std::string Serialize() const;
    /// Reads a record in the stored format; a null daily-reward object gives its defaults. On
    /// failure returns nothing and, if `error` is given, says why.
    static std::optional<UserData> Deserialize(std::string_view bytes, std::string* error = nullptr);

    /// Every member by name, the daily-reward part as a nested object.
    nlohmann::json ToJson() const;
};
