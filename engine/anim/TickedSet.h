#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace eng {

/// Components ticked once per frame after Update (PostUpdate, at `order`), in the order they
/// joined. Members that are destroyed drop out; inactive or disabled ones are skipped.
template <class T> class TickedSet {
public:
    TickedSet(int order, std::function<void(T&)> tick) : order_(order), tick_(std::move(tick)) {}

    void Add(T* member) {
        if (!hooked_) {
            hooked_ = true;
            Engine::Get().AddHook(
                Engine::Phase::PostUpdate, [this] { TickAll(); }, order_);
        }
        members_.push_back(Ref<T>(member));
    }

private:
    void TickAll() {
        auto list = members_; // ticks may enable or destroy members
        for (auto& r : list)
            if (T* m = r.Get(); m && m->IsActiveAndEnabled())
                tick_(*m);
        std::erase_if(members_, [](const Ref<T>& r) { return !r; });
    }

    int order_;
    std::function<void(T&)> tick_;
    std::vector<Ref<T>> members_;
    bool hooked_ = false;
};

} // namespace eng
