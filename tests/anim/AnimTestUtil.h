#pragma once

#include "../core/CoreTestUtil.h"

#include "engine/anim/PropertyBindings.h"
#include "engine/anim/Tweener.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// A colour holder standing in for whatever draws an object.
class Tint : public eng::Component {
public:
    eng::Color color = eng::Color::White();
    std::string sprite;
};

/// Core fixture plus no tweens left over from an earlier test, and Tint reachable as a colour and
/// a sprite.
class AnimTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        eng::Tweener::KillAll();
        static bool bound = [] {
            eng::PropertyBindings::AddColorFinder(
                [](eng::GameObject* o) -> std::optional<eng::PropertyBindings::ColorAccess> {
                    auto* t = o->GetComponent<Tint>();
                    if (!t)
                        return std::nullopt;
                    return eng::PropertyBindings::ColorAccess{[t] { return t->color; },
                                                              [t](eng::Color c) { t->color = c; }};
                });
            eng::PropertyBindings::AddSpriteSetter([](eng::GameObject* o, const std::string& text) {
                auto* t = o->GetComponent<Tint>();
                if (t)
                    t->sprite = text;
                return t != nullptr;
            });
            return true;
        }();
        (void)bound;
    }
    void TearDown() override {
        eng::Tweener::KillAll();
        CoreTest::TearDown();
    }
    /// Frames of 1/8 s: a binary fraction, so sums of frame times are exact.
    static void Run(int frames, float dt = 0.125f) { Frames(frames, dt); }
};
