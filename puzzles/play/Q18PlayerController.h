#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <string>

/// The falling player of the platform levels: tells its level the name of every object whose
/// collider enters its trigger.
class Q18PlayerController : public eng::Component {
public:
    std::function<void(const std::string& name)> triggerCallback;

    void OnTriggerEnter2D(eng::Collider2D* other) override;
    static void Reflect(eng::Fields<Q18PlayerController>& f);
};
