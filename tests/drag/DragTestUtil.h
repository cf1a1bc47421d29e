#pragma once

#include "engine/anim/Tweener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <vector>

/// A fresh world with a main camera of size 5 on a 1080x1920 view (192 pixels per unit, the world
/// origin at the centre of the view), physics and tweens reset.
class DragWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        eng::Engine::Get().ResetFixedClock();
        eng::PhysicsWorld2D::Get().Reset();
        eng::Tweener::KillAll();
        eng::Input::Reset();
        eng::EventSystem::Get().Reset();
        eng::Log::ClearErrors();
        eng::Log::SetEcho(false);
        eng::Screen::Set(1080, 1920);
        auto* camObj = eng::GameObject::New("Main Camera");
        camObj->transform.localPosition = {0, 0, -10};
        camera = camObj->AddComponent<eng::Camera>();
    }
    void TearDown() override {
        eng::Tweener::KillAll();
        eng::Input::Reset();
        eng::EventSystem::Get().Reset();
        eng::World::Get().Clear();
        eng::Time::Reset();
    }
    /// One frame of 1/60 s with these input events.
    void Frame(std::vector<eng::InputEvent> events = {}) {
        eng::Input::BeginFrame(events);
        eng::Engine::Get().Step(1.0f / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    eng::Vec2 Screen(eng::Vec2 world) const { return camera->WorldToScreenPoint(eng::Vec3(world, 0)).xy(); }

    eng::Camera* camera = nullptr;
};
