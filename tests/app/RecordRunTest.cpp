/*
 * Starts the built program as a separate process on a temporary data folder and judges it by what
 * it leaves behind: exit status, report.json, stderr.txt and the data files. Run goes through the
 * shell and blocks until the program has ended, which suits tests that read the report. Spawn
 * returns at once with a process id, for tests that need a running game or extra environment
 * variables; its caller must then finish with Wait or Kill. Successive runs within a test share
 * the folder, so the order of runs matters: a second run sees the record the first one wrote.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable; Spawn copies it to pass on the
// inherited environment.
extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

/// Runs the real program on a data folder and reads its report.
class RecordRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes that run in parallel out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("mindloom-run-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int Run(json& report, int frames = 60) {
        // The single quotes let paths contain spaces. `2>` truncates stderr.txt, so after Run it
        // holds the messages of that run only.
        std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + MINDLOOM_BIN +
                          "' --headless --data-dir '" + dir_.string() + "' --frames " +
                          std::to_string(frames) + " --report '" + (dir_ / "report.json").string() + "' 2>'" +
                          (dir_ / "stderr.txt").string() + "'";
        int rc = std::system(cmd.c_str());
        std::ifstream in(dir_ / "report.json");
        // If there is no report, `report` keeps its old value; text that is not JSON gives a
        // discarded value instead of an exception. Check the exit status before trusting the
        // contents.
        if (in)
            report = json::parse(in, nullptr, false);
        return WEXITSTATUS(rc);
    }
    /// Starts the program with `args` after the usual ones; its stderr goes to stderr.txt.
    pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
        std::vector<std::string> all = {MINDLOOM_BIN, "--headless", "--data-dir", dir_.string()};
        all.insert(all.end(), args.begin(), args.end());
        // These pointers refer to the strings in `all`, which must stay unchanged until
        // posix_spawn returns. The array has to end with a null pointer, and the same holds for
        // `envp` below.
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // glibc's getenv returns the first match when a name occurs twice, so the dummy audio
        // driver goes ahead of the inherited variables.
        std::vector<std::string> envText = {"SDL_AUDIODRIVER=dummy"};
        for (char** e = environ; *e; ++e)
            envText.emplace_back(*e);
        envText.insert(envText.end(), env.begin(), env.end());
        std::vector<char*> envp;
        for (auto& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // O_APPEND makes the output of several spawned runs pile up in one file, unlike Run. A
        // test that searches only the latest output has to delete the file first.
        posix_spawn_file_actions_addopen(&fa, 2, (dir_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        pid_t pid = -1;
        // posix_spawn returns an error number and does not set `pid` to a usable value on failure,
        // so -1 is stored for the callers' `> 0` check.
        if (posix_spawn(&pid, MINDLOOM_BIN, &fa, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        return pid;
    }
    /// Exit status of `pid`, or -1 if it has not ended within `seconds`.
    static int Wait(pid_t pid, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            // WNOHANG returns 0 while the process is still running, so the loop can keep to its
            // deadline. Death by signal is reported the way shells do it: SIGTERM (15) gives 143.
            // On -1 the process is still alive and the caller must end it.
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    static void Kill(pid_t pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // A file that cannot be opened reads as an empty string, so this can be used in failure
    // messages without a check.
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
    // The value is above 2^53, so it would not survive a trip through a double; the comparison
    // needs the full 64-bit integer.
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
    // A fixed seed yields the same 700 bytes in every run. Unsigned overflow wraps by definition,
    // and the shift takes bits 16 to 23 of each state.
    uint32_t seed = 99;
    for (int i = 0; i < 700; ++i) {
        seed = seed * 1103515245u + 12345u;
        junk.push_back(static_cast<char>(seed >> 16));
    }
    std::ofstream(dir_ / "data.dat", std::ios::binary) << junk;
    // With the backup gone too, the junk is the only record data the next run can find under these
    // two names.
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
    // Reads the whole log again on each call. Lines that are not JSON are skipped, and a missing
    // file gives an empty list.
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
    // The log is appended to across runs. The second launch adds only the two screen events,
    // because level 1 is started directly on a first launch only.
    EXPECT_EQ(events(), (V{"start_level_1", "screen_loaded_home", "screen_loading_splash",
                           "screen_loaded_home", "screen_loading_splash"}));
}

TEST_F(RecordRunTest, ASecondGameOnTheSameFolderIsRefused) {
    // The huge frame count keeps this game running until it is killed below.
    pid_t first = Spawn({"--frames", "100000000"});
    ASSERT_GT(first, 0);
    // Wait until the first one holds the folder (its record exists).
    for (int i = 0; i < 400 && !fs::exists(dir_ / "data.dat"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    json r;
    EXPECT_EQ(Run(r), 1);
    EXPECT_NE(Read(dir_ / "stderr.txt").find("already running"), std::string::npos)
        << Read(dir_ / "stderr.txt");
    // SIGKILL leaves the game no chance to clean up, so the next run also shows that the hold on
    // the folder ends with the process.
    Kill(first);
    // Once it has gone, the folder is free again.
    EXPECT_EQ(Run(r), 0) << Read(dir_ / "stderr.txt");
}

TEST_F(RecordRunTest, SigtermEndsTheGameAtOnceEvenWhileAServerHangs) {
    // A server that takes the connection and never answers.
    int hung = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(hung, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Port 0 lets the system pick a free port, which getsockname reads back. The kernel completes
    // connections up to the backlog without an accept, so clients connect and then wait.
    ASSERT_EQ(::bind(hung, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(hung, 8), 0);
    ASSERT_EQ(::getsockname(hung, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        pid_t game =
            Spawn({"--frames", "100000000"}, {"MINDLOOM_CLOCK_URL=" + url, "MINDLOOM_CONNECTIVITY_URL=" + url,
                                              "MINDLOOM_CLOCK_TIMEOUT_SECONDS=60"});
        ASSERT_GT(game, 0);
        // Gives the game time to start up and send its requests. Their 60 s timeout is far longer
        // than the 1 s allowed for ending, so a shutdown that waited for the server would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ::kill(game, sig);
        int status = Wait(game, 1.0);
        if (status < 0)
            Kill(game);
        EXPECT_EQ(status, 128 + sig) << Read(dir_ / "stderr.txt");
        // Whatever it was doing, the record it leaves is whole.
        json r;
        EXPECT_EQ(Run(r), 0) << Read(dir_ / "stderr.txt");
        EXPECT_EQ(r["errors"].dump().find("record"), std::string::npos) << r["errors"].dump();
        EXPECT_FALSE(fs::exists(dir_ / "data.dat.bad"));
    }
    ::close(hung);
}

TEST_F(RecordRunTest, DeeplyNestedFilesAreReportedNotCrashedOn) {
    // 200000 levels would exhaust the stack of an unbounded recursive parser. On Linux that crash
    // would show up as 139 (128 + 11), not as the exit status 2 expected here.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    WriteText(dir_ / "deep.json", deep);
    pid_t game = Spawn({"--scenario", (dir_ / "deep.json").string()});
    ASSERT_GT(game, 0);
    EXPECT_EQ(Wait(game, 30), 2) << Read(dir_ / "stderr.txt");
    EXPECT_NE(Read(dir_ / "stderr.txt").find("nested deeper"), std::string::npos);

    // A template in an assets folder of its own.
    fs::create_directories(dir_ / "assets" / "puzzlora");
    WriteText(dir_ / "assets" / "puzzlora" / "Level 1.json", "{\"children\": " + deep + "}");
    WriteText(dir_ / "assets" / "settings.json", "{}");
    // Spawn appends, so the messages of the first run are dropped before those of the second are
    // searched.
    fs::remove(dir_ / "stderr.txt");
    game = Spawn({"--validate"}, {"MINDLOOM_ASSETS=" + (dir_ / "assets").string()});
    ASSERT_GT(game, 0);
    EXPECT_EQ(Wait(game, 30), 1) << Read(dir_ / "stderr.txt");
    EXPECT_NE(Read(dir_ / "stderr.txt").find("puzzlora/Level 1.json: not valid JSON (nested deeper"),
              std::string::npos)
        << Read(dir_ / "stderr.txt");
}
