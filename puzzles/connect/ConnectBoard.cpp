/*
 * Turns drags and taps into joins between points, working through references on the level's own
 * list and selection, so a board object can be built afresh for each call. StartDrag or a first
 * Click selects a point; EndDrag or a second Click in the other group hands the pair to
 * ConnectPoint::ConnectToOther, whose finish callback may lead back into Check().
 */
#include "puzzles/connect/ConnectBoard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "puzzles/connect/ConnectPoint.h"

#include <algorithm>

ConnectPoint* ConnectBoard::At(int index) const {
    if (index < 0 || index >= static_cast<int>(points.size()))
        return nullptr;
    return points[index].Get();
}

void ConnectBoard::Deselect() {
    if (ConnectPoint* p = At(selected))
        p->ActiveFrameConnect(false, eng::Color::White());
    selected = -1;
}

void ConnectBoard::Select(int index) {
    if (ConnectPoint* p = At(selected))
        p->ActiveFrameConnect(false, eng::Color::White());
    selected = index;
    if (ConnectPoint* p = At(index))
        p->ActiveFrameConnect(true, ConnectPoint::kGreen);
}

int ConnectBoard::HitOpposite(eng::Vec3 world) const {
    if (!At(selected))
        return -1;
    int count = static_cast<int>(points.size());
    // With split 4 and 8 points, selected 1 searches 4 to 7 and selected 5 searches 0 to 3. The
    // min keeps a split beyond the list in range.
    int begin = selected < split ? split : 0;
    int end = selected < split ? count : std::min(split, count);
    for (int i = begin; i < end; ++i) {
        ConnectPoint* p = At(i);
        eng::Collider2D* c = p ? p->gameObject->GetComponent<eng::Collider2D>() : nullptr;
        if (c && c->OverlapPoint(world.xy()))
            return i;
    }
    return -1;
}

void ConnectBoard::StartDrag(int index) {
    Select(index);
}

void ConnectBoard::EndDrag(eng::Vec3 world) {
    ConnectPoint* from = At(selected);
    if (!from)
        return;
    int hit = HitOpposite(world);
    if (hit < 0) {
        from->ConnectToOther(nullptr);
        return;
    }
    // Cleared before the join, because ConnectToOther may run the level's check and end the level.
    // Deselect() would not do here: it also hides the frame, which stays on after a join.
    selected = -1;
    from->ConnectToOther(At(hit));
}

void ConnectBoard::Click(int index) {
    ConnectPoint* tapped = At(index);
    if (!tapped)
        return;
    if (tapped->Partner())
        tapped->Disconnect();
    if (ConnectPoint* from = At(selected)) {
        if (selected == index)
            return;
        if (!SameGroup(selected, index)) {
            selected = -1;
            from->ConnectToOther(tapped);
            return;
        }
    }
    Select(index);
}

void ConnectBoard::DeselectOnEmptyTouch() {
    if (selected < 0 || !eng::Input::GetMouseButtonDown(0))
        return;
    eng::Camera* cam = eng::Camera::Main();
    if (!cam)
        return;
    unsigned mask = eng::Physics2D::kDefaultRaycastLayers;
    int stamp = eng::Layers::Find("StampObj");
    // Shifting by a negative count, or by 32 and more, is undefined for a 32-bit value, so any
    // other layer number leaves the mask as it is.
    if (stamp >= 0 && stamp < 32)
        mask &= ~(1u << stamp);
    eng::Ray ray = cam->ScreenPointToRay(eng::Input::MousePosition());
    if (!eng::Physics2D::GetRayIntersection(ray.origin, ray.direction, 1000, mask))
        Deselect();
}

void ConnectBoard::Close() {
    for (auto& ref : points) {
        if (ConnectPoint* p = ref.Get())
            p->SetEnabled(false);
    }
}

ConnectBoard::Result ConnectBoard::Check() const {
    // Links are symmetric, so one wrong pair lists both its indices. The count is of points, not
    // pairs; a null entry never counts and so keeps the board incomplete.
    Result r;
    int joined = 0;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        ConnectPoint* p = At(i);
        ConnectPoint* partner = p ? p->Partner() : nullptr;
        if (!partner)
            continue;
        ++joined;
        ConnectPoint* truth = p->trueConnect.Get();
        if (!truth || partner->index != truth->index)
            r.wrong.push_back(i);
    }
    r.complete = !points.empty() && joined == static_cast<int>(points.size());
    return r;
}
