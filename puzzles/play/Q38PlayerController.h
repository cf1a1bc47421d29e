#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <string>

/// The rolling player of the path levels: reports solid collisions (enter true) and trigger
/// contacts (enter false) by the other object's name; drawn lines ("Line(Clone)") are never
/// reported, and nothing is once the component is disabled.
class Q38PlayerController : public eng::Component {
public:
    std::function<void(const std::string& name, bool enter)> collisionCallback;

    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    static void Reflect(eng::Fields<Q38PlayerController>& f);

private:
    void Report(const eng::GameObject* other, bool enter);
};
