/*
 * Runs toasts as small timed sequences. showToast sets the text, makes it transparent and queues a
 * Sequence; Update passes each one to Step, which moves it through fade-in, hold and fade-out and
 * reports when it has ended. All sequences draw on the same text and backing image, so their alpha
 * changes land on shared objects.
 */
#include "ui/ToastMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

ML_REGISTER_COMPONENT(ToastMessage);

namespace {
constexpr float kFade = 0.5f;
}

void ToastMessage::Reflect(eng::Fields<ToastMessage>& f) {
    f.Add("toast", &ToastMessage::toast);
    f.Add("txt", &ToastMessage::txt);
}

void ToastMessage::showToast(const std::string& key, int duration) {
    if (eng::GameObject* root = toast.Get()) {
        root->SetActive(true);
        // The backing's own opacity is read only while no sequence runs; in the middle of a fade
        // the image holds a reduced alpha, which would then be taken for the full one.
        if (auto* pill = root->GetComponent<eng::Image>(); pill && running_.empty())
            pillAlpha_ = pill->color.a;
    }
    if (auto* loc = gameObject->GetComponentInChildren<eng::Localize>(true))
        loc->SetTerm(key);
    Sequence s;
    s.duration = static_cast<float>(duration);
    if (eng::Text* t = txt.Get()) {
        s.restore = t->color;
        t->SetEnabled(true);
        t->color = eng::Color{0, 0, 0, 0};
    }
    running_.push_back(s);
}

bool ToastMessage::Step(Sequence& s, float dt) {
    eng::Text* t = txt.Get();
    eng::GameObject* root = toast.Get();
    eng::Image* pill = root ? root->GetComponent<eng::Image>() : nullptr;
    auto setAlpha = [t, pill, this](float a) {
        // The last step of a fade can overshoot: 0.51 s of a 0.5 s fade gives 1.02.
        a = std::clamp(a, 0.0f, 1.0f);
        if (t)
            t->color = eng::Color{0, 0, 0, a};
        // The backing shape fades with the words, so it never shows empty.
        if (pill)
            pill->color.a = pillAlpha_ * a;
    };
    // One phase advances per call and leftover time is not carried into the next. At 0.1 s a
    // frame, the first step sets alpha to 0.2 and the fifth to about 1.
    if (s.fadeIn < kFade) {
        s.fadeIn += dt;
        setAlpha(s.fadeIn / kFade);
        return true;
    }
    // A duration of zero or less skips the hold altogether.
    if (s.hold < s.duration) {
        s.hold += dt;
        return true;
    }
    if (s.fadeOut < kFade) {
        s.fadeOut += dt;
        setAlpha(1 - s.fadeOut / kFade);
        return true;
    }
    if (t) {
        t->SetEnabled(false);
        t->color = s.restore;
    }
    // The fade left the backing at zero alpha, so it is put back for the next toast to read;
    // hiding the root in the same call keeps it from flashing up.
    if (pill)
        pill->color.a = pillAlpha_;
    if (root)
        root->SetActive(false);
    return false;
}

void ToastMessage::Update() {
    // Real time: a toast shown over the pause panel (time scale 0) must still appear and end.
    float dt = eng::Time::unscaledDeltaTime;
    // Sequences started by a step are advanced from the next frame on.
    std::vector<Sequence> now;
    now.swap(running_);
    std::vector<Sequence> kept;
    for (Sequence& s : now)
        if (Step(s, dt))
            kept.push_back(s);
    for (Sequence& s : running_)
        kept.push_back(s);
    running_ = std::move(kept);
}
