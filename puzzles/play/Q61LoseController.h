#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <string>

namespace eng {
class Collider2D;
}

/// The lose area of the prepare-and-play levels (a trigger): tells the level the name of whatever
/// enters it, while isCheckCollision holds.
class Q61LoseController : public eng::Component {
public:
    bool isCheckCollision = true;
    std::function<void(const std::string&)> checkCollisionCallback;

    void SetCollisionCallback(std::function<void(const std::string&)> callback) {
        checkCollisionCallback = std::move(callback);
    }
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    static void Reflect(eng::Fields<Q61LoseController>& f);
};
