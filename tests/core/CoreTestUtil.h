/*
 * SetUp resets the engine's process-wide state and points Resources at a temporary folder,
 * WriteAsset fills that folder, Frames advances the engine by hand, and TearDown clears the world
 * and the resource cache before it deletes the folder.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

/// Fresh world, clock and error list per test; an assets folder of the test's own.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::SceneManager::Reset();
        eng::Time::Reset();
        eng::Engine::Get().ResetFixedClock();
        eng::Log::ClearErrors();
        eng::Log::SetMinLevel(eng::LogLevel::Error);
        // Errors are provoked on purpose here; the list of them is what tests read.
        eng::Log::SetEcho(false);
        // The process id keeps test runs in parallel processes apart, and the test name does the
        // same for tests within one process.
        assets_ = std::filesystem::temp_directory_path() /
                  ("mindloom-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(assets_);
        eng::Resources::SetRoot(assets_.string());
    }
    void TearDown() override {
        eng::World::Get().Clear();
        eng::Resources::ClearCache();
        std::filesystem::remove_all(assets_);
    }
    void WriteAsset(const std::string& rel, const std::string& text) {
        // rel may name subfolders; they are made first because ofstream does not create
        // directories.
        auto p = assets_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            eng::Engine::Get().Step(dt);
    }
    std::filesystem::path assets_;
};
