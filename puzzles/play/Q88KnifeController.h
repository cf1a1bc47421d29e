#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <functional>

/// A thrown knife: reports every collider of a drawn line ("Line(Clone)") that enters its trigger.
class Q88KnifeController : public eng::Component {
public:
    std::function<void(eng::Collider2D* collider)> triggerAction;

    void OnTriggerEnter2D(eng::Collider2D* other) override;
    static void Reflect(eng::Fields<Q88KnifeController>& f);
};
