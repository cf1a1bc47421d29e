#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/RenderDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <source_location>
#include <unistd.h>

/// A fresh world with a main camera (size 5 at 90x160 pixels: 16 pixels per unit) drawing into an
/// offscreen device, and an assets folder of the test's own.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        eng::Log::ClearErrors();
        device = eng::RenderDevice::CreateOffscreen(90, 160);
        ASSERT_TRUE(device);
        eng::RenderSystem::Get().SetDevice(device.get());
        eng::RenderSystem::Get().drawEveryFrame = true;
        auto* camObj = eng::GameObject::New("Main Camera");
        camObj->transform.localPosition = {0, 0, -10};
        camera = camObj->AddComponent<eng::Camera>();
        camera->backgroundColor = {1, 1, 1, 1};
        assets = std::filesystem::temp_directory_path() /
                 ("mindloom-render-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(assets);
        eng::Resources::SetRoot(assets.string());
    }
    void TearDown() override {
        eng::World::Get().Clear();
        eng::RenderSystem::Get().SetDevice(nullptr);
        eng::Resources::ClearCache();
        std::filesystem::remove_all(assets);
    }
    /// One frame through the engine (the render phase draws).
    void Frame() { eng::Engine::Get().Step(1.0f / 60); }
    /// Pixel at world point `p` in the last drawn frame.
    eng::Color At(eng::Vec2 p) {
        eng::Vec3 s = camera->WorldToScreenPoint({p.x, p.y, 0});
        return device->ReadPixel(int(s.x), int(s.y));
    }
    std::unique_ptr<eng::RenderDevice> device;
    eng::Camera* camera = nullptr;
    std::filesystem::path assets;
};

inline void ExpectColor(eng::Color got, eng::Color want, float tol = 3.0f / 255,
                        std::source_location where = std::source_location::current()) {
    testing::ScopedTrace trace(where.file_name(), int(where.line()), "colour checked here");
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
}
