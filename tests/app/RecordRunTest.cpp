#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

/// Runs the real program on a data folder and reads its report.
class RecordRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mindloom-run-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int Run(json& report, int frames = 60) {
        std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + MINDLOOM_BIN +
                          "' --headless --data-dir '" + dir_.string() + "' --frames " +
                          std::to_string(frames) + " --report '" + (dir_ / "report.json").string() + "' 2>'" +
                          (dir_ / "stderr.txt").string() + "'";
        int rc = std::system(cmd.c_str());
        std::ifstream in(dir_ / "report.json");
        if (in)
            report = json::parse(in, nullptr, false);
        return WEXITSTATUS(rc);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(RecordRunTest, ARecordWrittenByThePlatformFormatterShowsExactlyInTheReport) {
    fs::copy_file(MINDLOOM_FIXTURES "/level-86.dat", dir_ / "data.dat");
    json r;
    ASSERT_EQ(Run(r), 0) << Read(dir_ / "stderr.txt");
    ASSERT_TRUE(r.contains("record") && r["record"].is_object()) << r.dump();
    const json& rec = r["record"];
    EXPECT_EQ(rec["currentLevel"], 86);
    EXPECT_NEAR(rec["currentIQ"].get<double>(), 243.37, 1e-4);
    EXPECT_EQ(rec["hintCount"], 12);
    EXPECT_EQ(rec["dailyContinuesRewards"]["lastGetTime"], 638712345678901234LL);
    EXPECT_EQ(rec["dailyContinuesRewards"]["continuesCount"], 6);
    EXPECT_EQ(rec["currentLanguage"], 3);
    EXPECT_EQ(rec["vibrateIsOn"], false);
    EXPECT_EQ(r["home"], true); // not a first launch
}

TEST_F(RecordRunTest, AFreshFolderGetsANewRecordAndDamagedOnesAreKeptAside) {
    json r;
    ASSERT_EQ(Run(r), 0) << Read(dir_ / "stderr.txt");
    ASSERT_TRUE(fs::exists(dir_ / "data.dat"));
    EXPECT_EQ(Read(dir_ / "data.dat"), Read(MINDLOOM_FIXTURES "/defaults.dat"));
    EXPECT_EQ(r["playLevel"], 1); // the first launch goes straight into level 1

    // Random bytes: the game starts, keeps them as data.dat.bad, and plays on a whole record.
    std::string junk;
    uint32_t seed = 99;
    for (int i = 0; i < 700; ++i) {
        seed = seed * 1103515245u + 12345u;
        junk.push_back(static_cast<char>(seed >> 16));
    }
    std::ofstream(dir_ / "data.dat", std::ios::binary) << junk;
    fs::remove(dir_ / "data.dat.bak");
    ASSERT_EQ(Run(r), 0) << Read(dir_ / "stderr.txt");
    EXPECT_EQ(Read(dir_ / "data.dat.bad"), junk);
    ASSERT_TRUE(r["record"].is_object());
    EXPECT_EQ(r["record"]["currentLevel"], 1);
    EXPECT_FALSE(r["errors"].empty()); // the damage is logged

    // An empty file is a new record too, and never crashes.
    std::ofstream(dir_ / "data.dat", std::ios::trunc);
    EXPECT_EQ(Run(r), 0) << Read(dir_ / "stderr.txt");
}

TEST_F(RecordRunTest, EventsFromTheFirstFrameOnAreWrittenInTheOrderTheyHappened) {
    auto events = [this] {
        std::vector<std::string> out;
        std::ifstream in(dir_ / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            json j = json::parse(line, nullptr, false);
            if (j.contains("event"))
                out.push_back(j["event"]);
        }
        return out;
    };
    json r;
    ASSERT_EQ(Run(r), 0) << Read(dir_ / "stderr.txt");
    // The first launch starts level 1 and shows the main scene before collection is switched on.
    using V = std::vector<std::string>;
    EXPECT_EQ(events(), (V{"start_level_1", "screen_loaded_home", "screen_loading_splash"}));
    ASSERT_EQ(Run(r), 0) << Read(dir_ / "stderr.txt");
    EXPECT_EQ(events(), (V{"start_level_1", "screen_loaded_home", "screen_loading_splash",
                           "screen_loaded_home", "screen_loading_splash"}));
}
