/*
 * Gives audio tests a temporary folder and two modes for the shared AudioDevice. Silent() times
 * sounds by now_, which moves only when a test changes it; Device() plays in real time, so tests
 * there wait with WaitFor or Sleep. SetUp opens neither: a test picks a mode itself and may switch
 * midway, since both close the device first.
 */
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/audio/AudioDevice.h"
#include "tests/audio/WavBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

/// Puts the one audio device into silent mode on a hand-driven clock, or onto SDL's dummy driver.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep concurrent runs out of each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("mindloom-audio-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        eng::Log::SetMinLevel(eng::LogLevel::Error);
    }
    void TearDown() override {
        auto& d = eng::AudioDevice::Instance();
        // The device outlives the fixture, so a pause must not carry over.
        d.SetPaused(false);
        d.Close();
        eng::Application::SetHeadless(false);
        std::filesystem::remove_all(dir_);
    }
    void Silent() {
        auto& d = eng::AudioDevice::Instance();
        d.Close();
        eng::Application::SetHeadless(true);
        // Open returns false in headless mode; that is the expected result here, not a failure.
        ASSERT_FALSE(d.Open());
        d.SetClock([this] { return now_; });
    }
    void Device() {
        auto& d = eng::AudioDevice::Instance();
        d.Close();
        eng::Application::SetHeadless(false);
        ASSERT_TRUE(d.Open()) << "the dummy driver should always open";
        d.SetClock(nullptr);
    }
    std::string Tone(const std::string& name, double seconds, int rate = 22050) {
        auto p = dir_ / name;
        WriteToneWav(p, seconds, rate);
        return p.string();
    }
    /// Polls real time until `done` holds or `limit` seconds pass; false on time-out.
    static bool WaitFor(const std::function<bool()>& done, double limit) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (std::chrono::steady_clock::now() < end) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One last look, so a condition met during the final sleep still counts.
        return done();
    }
    static void Sleep(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

    // Seconds. Starting above 0 lets a test turn the clock back.
    double now_ = 100;
    std::filesystem::path dir_;
};
