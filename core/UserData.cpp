/*
 * Loads, checks and saves the player record. LoadUserData reads the file, parses it with
 * Deserialize and brings the values into range; when the file cannot be read or parsed, Recover
 * sets it aside and tries the backup, then a new record. SaveUserData goes the other way through
 * Serialize and an atomic write. Both directions use the layout in UserDataClass, so a member
 * added or renamed there must also change in Serialize and Deserialize.
 */
#include "core/UserData.h"

#include "core/Constant.h"
#include "core/PrefKeys.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/NrbfReader.h"
#include "engine/storage/NrbfWriter.h"
#include "engine/storage/Preferences.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Records are a few hundred bytes; anything far larger is not one of ours.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

// Writing uses this full assembly name; reading is given only the simple name below.
constexpr std::string_view kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kLibraryBase = "Assembly-CSharp";

// The plus sign is how .NET names a nested class.
const eng::NrbfClass& DailyRewardClass() {
    static const eng::NrbfClass cls{
        "UserData+DailyRewardData",
        {"DailyRewardData"},
        {{"lastGetTime", eng::NrbfType::Int64}, {"continuesCount", eng::NrbfType::Int32}}};
    return cls;
}

// The members stand in stored order. The address of the nested layout stays valid because
// DailyRewardClass returns a static.
const eng::NrbfClass& UserDataClass() {
    static const eng::NrbfClass cls{"UserData",
                                    {},
                                    {{"currentLevel", eng::NrbfType::Int32},
                                     {"currentIQ", eng::NrbfType::Single},
                                     {"hintCount", eng::NrbfType::Int32},
                                     {"dailyContinuesRewards", eng::NrbfType::Object, &DailyRewardClass()},
                                     {"currentLanguage", eng::NrbfType::Int32},
                                     {"musicIsOn", eng::NrbfType::Boolean},
                                     {"soundIsOn", eng::NrbfType::Boolean},
                                     {"vibrateIsOn", eng::NrbfType::Boolean}}};
    return cls;
}

// Tests the format only: a record with values out of range still passes.
bool IsRecord(std::string_view bytes) {
    return UserData::Deserialize(bytes).has_value();
}

// The double whose shortest text is the float's, so 243.37f reports as 243.37.
double ReportNumber(float value) {
    char text[64];
    // to_chars writes the shortest text that reads back as the same float, without a terminating
    // zero, hence the std::string built from its end pointer. Plain widening of 243.37f would show
    // 243.3699951171875.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::strtod(std::string(text, result.ptr).c_str(), nullptr);
}

bool Exists(const std::string& path) {
    struct stat st {};
    // Only ENOENT counts as absent. Another error, such as a denied permission, counts as present,
    // so a record that cannot be reached is not taken for a first launch and replaced. lstat also
    // counts a dangling symbolic link as present.
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Keeps a copy of the damaged record as `<path>.bad`. A hard link leaves the record itself in
// place until its replacement is written, so a failure on the way never leaves no record at all.
bool KeepAsBad(const std::string& path) {
    std::string bad = path + ".bad";
    // link() fails when its target exists, so a leftover is removed first. The link gets a
    // temporary name because rename, unlike link, can replace an older ".bad" file.
    std::string link = bad + ".tmp";
    ::unlink(link.c_str());
    bool kept = ::link(path.c_str(), link.c_str()) == 0;
    if (kept && std::rename(link.c_str(), bad.c_str()) != 0) {
        ::unlink(link.c_str());
        kept = false;
    }
    // Where hard links do not work, the record itself is moved. Nothing is then left at `path`
    // until the caller writes there.
    if (!kept && std::rename(path.c_str(), bad.c_str()) != 0) {
        eng::Log::Error("could not keep the damaged player record as ", bad, ": ", std::strerror(errno));
        return false;
    }
    eng::Log::Error("damaged player record kept as ", bad);
    return true;
}

// Values out of range are brought in and logged; the file itself changes at the next save.
UserData InRange(UserData record, const std::string& path) {
    for (const std::string& change : record.BringIntoRange())
        eng::Log::Warning("player record ", path, ": ", change, " (out of range)");
    return record;
}

// A record that is there but unreadable: keep it aside, then fall back to the backup.
UserData Recover(const std::string& path, const std::string& why) {
    eng::Log::Error("player record ", path, " is damaged (", why, ")");
    // When this fails, the damaged file is the only copy, so the writes to `path` below are
    // skipped and it stays as it is.
    bool keptAside = KeepAsBad(path);

    std::string backupPath = path + ".bak";
    std::string bytes;
    std::string error;
    std::optional<UserData> backup;
    eng::AtomicFile::ReadStatus status = eng::AtomicFile::Read(backupPath, kMaxRecordBytes, bytes);
    // An empty backup holds no record and counts as unusable, with no parse error to report.
    if (status == eng::AtomicFile::ReadStatus::Ok && !bytes.empty())
        backup = UserData::Deserialize(bytes, &error);
    if (backup) {
        eng::Log::Warning("player record restored from ", backupPath);
        // Done before the save, so the restored file already holds the corrected values.
        backup = InRange(*backup, backupPath);
        // Put it back in place so the next start neither sees damage nor takes the first-launch path.
        if (keptAside)
            UserData::SaveUserData(*backup);
        return *backup;
    }
    // A missing backup gets no error of its own.
    if (status != eng::AtomicFile::ReadStatus::Missing)
        eng::Log::Error("backup player record ", backupPath, " is not usable either",
                        error.empty() ? "" : ": ", error);
    // As with an empty file: a new record, and an empty file in place so the player, who has
    // played before, is not sent down the first-launch path next time.
    if (keptAside)
        eng::AtomicFile::Write(path, "");
    // This record exists only in memory until the next save.
    return UserData::CreateNewUserData();
}

} // namespace

const std::string& UserData::filePath() {
    static std::string folder;
    static std::string path;
    const std::string& current = eng::Application::PersistentDataPath();
    // The path is rebuilt when the data folder changes. Callers hold a reference to the static
    // string, so they see the new path after such a rebuild.
    if (path.empty() || folder != current) {
        folder = current;
        path = current + "/data.dat";
    }
    return path;
}

std::vector<std::string> UserData::BringIntoRange() {
    std::vector<std::string> changes;
    // Limits one integer and notes the change: a currentLevel of 200 becomes 86 and adds
    // "currentLevel 200 -> 86".
    auto clamp = [&](const char* name, std::int32_t& v, std::int32_t lo, std::int32_t hi) {
        std::int32_t was = v;
        v = std::clamp(v, lo, hi);
        if (v != was)
            changes.push_back(std::string(name) + " " + std::to_string(was) + " -> " + std::to_string(v));
    };
    clamp("currentLevel", currentLevel, 1, Constant::TOTAL_LEVEL + 1);
    clamp("hintCount", hintCount, 0, kMaxHints);
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(currentIQ) || currentIQ < 0.0f) {
        float was = currentIQ;
        // NaN and infinity give the starting value of 70, a negative number gives 0. There is no
        // upper limit for finite values.
        currentIQ = std::isfinite(currentIQ) ? 0.0f : UserData{}.currentIQ;
        changes.push_back("currentIQ " + std::to_string(was) + " -> " + std::to_string(currentIQ));
    }
    return changes;
}

void UserData::AddHints(std::int32_t n) {
    // Summed in 64 bits because n may be any 32-bit value: 9999 + 2147483647 does not fit in 32
    // bits, but here it is simply clamped to 9999.
    std::int64_t sum = std::int64_t(hintCount) + n;
    hintCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, kMaxHints));
}

UserData UserData::CreateNewUserData() {
    return UserData{};
}

bool UserData::SaveUserData(const UserData& userData) {
    eng::AtomicFile::Options options;
    // The check is the same parse that loading uses.
    options.validate = IsRecord;
    options.keepBackup = true;
    return eng::AtomicFile::Write(filePath(), userData.Serialize(), options);
}

UserData UserData::LoadUserData() {
    const std::string& path = filePath();
    eng::AtomicFile::RemoveLeftovers(path);
    if (!Exists(path)) {
        UserData record = CreateNewUserData();
        eng::Preferences::SetInt(PrefKeys::FIRST_LAUNCH, 1);
        // Saved at once so that the next start finds a file and does not count as a first launch.
        // The result is not checked: play goes on with the record in memory.
        SaveUserData(record);
        return record;
    }
    // Set before the read, so a damaged or empty file is not a first launch either.
    eng::Preferences::SetInt(PrefKeys::FIRST_LAUNCH, 0);
    std::string bytes;
    switch (eng::AtomicFile::Read(path, kMaxRecordBytes, bytes)) {
    case eng::AtomicFile::ReadStatus::Ok:
        break;
    case eng::AtomicFile::ReadStatus::TooLarge:
        return Recover(path, "too large");
    // Missing can still occur after Exists said yes, for instance with a dangling link, and is
    // treated as damage.
    case eng::AtomicFile::ReadStatus::Missing:
    case eng::AtomicFile::ReadStatus::Failed:
        return Recover(path, "cannot be read");
    }
    // Not damage: Recover leaves an empty file on purpose when no backup is usable.
    if (bytes.empty())
        return CreateNewUserData();
    std::string error;
    std::optional<UserData> record = Deserialize(bytes, &error);
    if (!record)
        return Recover(path, error);
    return InRange(*record, path);
}

std::string UserData::Serialize() const {
    // The names must match those in UserDataClass.
    eng::NrbfObject root(UserDataClass());
    root.Set("currentLevel", currentLevel);
    root.Set("currentIQ", currentIQ);
    root.Set("hintCount", hintCount);
    eng::NrbfObject* daily = root.MakeNested("dailyContinuesRewards");
    daily->Set("lastGetTime", dailyContinuesRewards.lastGetTime);
    daily->Set("continuesCount", dailyContinuesRewards.continuesCount);
    root.Set("currentLanguage", currentLanguage);
    root.Set("musicIsOn", musicIsOn);
    root.Set("soundIsOn", soundIsOn);
    root.Set("vibrateIsOn", vibrateIsOn);
    return eng::NrbfWriter::Write(root, kLibrary);
}

// Values are taken as stored; LoadUserData and Recover bring them into range afterwards.
std::optional<UserData> UserData::Deserialize(std::string_view bytes, std::string* error) {
    std::optional<eng::NrbfObject> root = eng::NrbfReader::Read(bytes, UserDataClass(), kLibraryBase, error);
    if (!root)
        return std::nullopt;
    UserData record;
    // The fallbacks here are zero or false, not the values of a new record: hintCount falls back
    // to 0, not 3. A level of 0 is later raised to 1 by BringIntoRange.
    record.currentLevel = root->Get<std::int32_t>("currentLevel", 0);
    record.currentIQ = root->Get<float>("currentIQ", 0.0f);
    record.hintCount = root->Get<std::int32_t>("hintCount", 0);
    // Without a nested object the daily part keeps its zeros from construction.
    if (const eng::NrbfObject* daily = root->Nested("dailyContinuesRewards")) {
        record.dailyContinuesRewards.lastGetTime = daily->Get<std::int64_t>("lastGetTime", 0);
        record.dailyContinuesRewards.continuesCount = daily->Get<std::int32_t>("continuesCount", 0);
    }
    record.currentLanguage = root->Get<std::int32_t>("currentLanguage", 0);
    record.musicIsOn = root->Get<bool>("musicIsOn", false);
    record.soundIsOn = root->Get<bool>("soundIsOn", false);
    record.vibrateIsOn = root->Get<bool>("vibrateIsOn", false);
    return record;
}

// For reporting, not storage: the IQ goes through ReportNumber so it shows the digits of the float
// and no widening noise.
nlohmann::json UserData::ToJson() const {
    return {{"currentLevel", currentLevel},
            {"currentIQ", ReportNumber(currentIQ)},
            {"hintCount", hintCount},
            {"dailyContinuesRewards",
             {{"lastGetTime", dailyContinuesRewards.lastGetTime},
              {"continuesCount", dailyContinuesRewards.continuesCount}}},
            {"currentLanguage", currentLanguage},
            {"musicIsOn", musicIsOn},
            {"soundIsOn", soundIsOn},
            {"vibrateIsOn", vibrateIsOn}};
}
