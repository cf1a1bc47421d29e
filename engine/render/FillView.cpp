#include "engine/render/FillView.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(FillView);

namespace {
// A hair past the edge, so rounding never leaves a line of background.
constexpr float kOverlap = 0.02f;
} // namespace

void FillView::Reflect(Fields<FillView>& f) {
    f.Add("down", &FillView::down);
    f.Add("up", &FillView::up);
}

void FillView::Start() {
    if (Camera* cam = Camera::Main())
        Fit(cam->WorldView());
}

void FillView::LateUpdate() {
    Camera* cam = Camera::Main();
    if (!cam)
        return;
    Rect view = cam->WorldView();
    if (view.x != lastView_.x || view.y != lastView_.y || view.w != lastView_.w || view.h != lastView_.h)
        Fit(view);
}

void FillView::Fit(const Rect& view) {
    lastView_ = view;
    auto* r = gameObject->GetComponent<SpriteRenderer>();
    // A turned strip has no top and bottom to stretch.
    if (!r || transform().Rotation() != 0)
        return;
    if (!taken_) {
        taken_ = true;
        ownSize_ = r->DrawnSize();
    }
    float scale = std::fabs(transform().LossyScale().y);
    if (scale <= 0 || ownSize_.y <= 0)
        return;
    // Back to its own size and place, keeping whatever moved the object since.
    Vec3 at = transform().Position();
    transform().SetPosition(Vec3(at.x, at.y - shift_, at.z));
    shift_ = 0;
    r->size = ownSize_;
    Rect b = r->WorldBounds();
    float below = down ? std::max(0.0f, b.y - (view.y - kOverlap)) : 0;
    float above = up ? std::max(0.0f, view.y + view.h + kOverlap - (b.y + b.h)) : 0;
    if (below <= 0 && above <= 0)
        return;
    r->size = {ownSize_.x, ownSize_.y + (below + above) / scale};
    // The pivot stays where it is in the sprite, so the object moves by its share of the growth.
    float pivot = r->sprite ? r->sprite->pivot.y : 0.5f;
    shift_ = pivot * (below + above) - below;
    Vec3 world = transform().Position();
    transform().SetPosition(Vec3(world.x, world.y + shift_, world.z));
}

} // namespace eng
