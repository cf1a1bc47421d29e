#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <vector>

/// A fresh world with a 1080x1920 screen and one canvas at scale 1 (canvas units are pixels).
class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        eng::Log::ClearErrors();
        eng::Input::Reset();
        eng::EventSystem::Get().Reset();
        eng::Screen::Set(1080, 1920);
        canvas = eng::GameObject::New("Canvas")->AddComponent<eng::Canvas>();
    }
    void TearDown() override { eng::World::Get().Clear(); }

    /// One frame with these pointer events.
    static void Frame(const std::vector<eng::InputEvent>& events = {}) {
        eng::Input::BeginFrame(events);
        eng::Engine::Get().Step(1.0f / 60);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    static void Tap(eng::Vec2 p) {
        Frame({eng::InputEvent::PointerDown(p)});
        Frame({eng::InputEvent::PointerUp(p)});
    }
    /// Press at `from`, move to `to` in `steps` frames, release there.
    static void Drag(eng::Vec2 from, eng::Vec2 to, int steps = 6) {
        Frame({eng::InputEvent::PointerDown(from)});
        for (int i = 1; i <= steps; ++i)
            Frame({eng::InputEvent::PointerMove(eng::Vec2::Lerp(from, to, float(i) / steps), true)});
        Frame({eng::InputEvent::PointerUp(to)});
    }

    /// A child with a rect transform: centre anchors, `size`, at `pos` from the parent's centre.
    static eng::GameObject* Box(const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
        auto* o = eng::GameObject::New(name, parent);
        auto* rt = o->AddComponent<eng::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
    static eng::Image* Panel(const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
        return Box(name, parent, pos, size)->AddComponent<eng::Image>();
    }
    /// Screen point of a canvas-centre offset (canvas at scale 1: 540, 960 is the centre).
    static eng::Vec2 At(float x, float y) { return {540 + x, 960 + y}; }

    eng::Canvas* canvas = nullptr;
};
