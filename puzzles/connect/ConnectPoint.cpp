/*
 * Handles one dot's pointer events, its line and its link to a partner. The drag handlers move the
 * free end of the line and report to the level, which answers by calling ConnectToOther with a dot
 * or with null. ConnectToOther and Disconnect change connectedObject on both dots together.
 * SetCallback must run before index means anything to the level; callbacks left empty are skipped.
 */
#include "puzzles/connect/ConnectPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(ConnectPoint);

void ConnectPoint::Reflect(eng::Fields<ConnectPoint>& f) {
    f.Add("trueConnect", &ConnectPoint::trueConnect);
    f.Add("connectPoint", &ConnectPoint::connectPoint);
    f.Add("connectFrame", &ConnectPoint::connectFrame);
}

void ConnectPoint::SetCallback(int newIndex, IndexAction onStart, PositionAction onMove, PositionAction onEnd,
                               IndexAction onClick, Action onCheck) {
    index = newIndex;
    startDrag = std::move(onStart);
    onDraging = std::move(onMove);
    endDrag = std::move(onEnd);
    clickCallback = std::move(onClick);
    checkFinish = std::move(onCheck);
}

void ConnectPoint::Start() {
    eng::LineRenderer* r = Line();
    if (!r) {
        eng::Log::Warning("connect: point \"" + gameObject->name + "\" has no line renderer");
        return;
    }
    r->useWorldSpace = true;
    r->SetWidth(kLineWidth, kLineWidth);
    r->SetPositionCount(2);
    r->SetPosition(0, AnchorPosition());
    r->SetPosition(1, AnchorPosition());
    // A line of no length still draws its round caps: a dot on the anchor.
    r->SetEnabled(false);
}

eng::LineRenderer* ConnectPoint::Line() const {
    // Looked up on first use, and again for as long as none is found, so other methods can call
    // this before Start() has run. The const_cast only fills the cache.
    if (!line_ && gameObject)
        const_cast<ConnectPoint*>(this)->line_.Reset(gameObject->GetComponent<eng::LineRenderer>());
    return line_.Get();
}

eng::Vec3 ConnectPoint::AnchorPosition() const {
    eng::Vec3 p = connectPoint ? connectPoint->transform.Position() : transform().Position();
    return {p.x, p.y, 0};
}

eng::Vec3 ConnectPoint::LineEnd() const {
    eng::LineRenderer* r = Line();
    return r && r->positionCount() > 1 ? r->GetPosition(1) : AnchorPosition();
}

eng::Color ConnectPoint::LineColor() const {
    eng::LineRenderer* r = Line();
    return r ? r->startColor() : eng::Color::White();
}

void ConnectPoint::SetLineColor(eng::Color color) {
    if (eng::LineRenderer* r = Line())
        r->SetColors(color, color);
}

void ConnectPoint::SetLineEnd(eng::Vec3 world) {
    eng::LineRenderer* r = Line();
    if (!r)
        return;
    // The anchor may have moved with its card since the line was last drawn.
    eng::Vec3 from = AnchorPosition();
    r->SetPositionCount(2);
    r->SetPosition(0, from);
    r->SetPosition(1, world);
    // Back on its anchor the line is hidden, or its caps would leave a dot (red after a wrong pair).
    r->SetEnabled(eng::Vec3::Distance(from, world) > 1e-4f);
}

ConnectPoint* ConnectPoint::Partner() const {
    return connectedObject ? connectedObject->GetComponent<ConnectPoint>() : nullptr;
}

void ConnectPoint::ActiveFrameConnect(bool active, eng::Color color) {
    eng::GameObject* frame = connectFrame.Get();
    if (!frame)
        return;
    frame->SetActive(active);
    if (eng::SpriteRenderer* s = frame->GetComponent<eng::SpriteRenderer>())
        s->color = active ? color : eng::Color::White();
}

void ConnectPoint::ResetLine() {
    SetLineEnd(AnchorPosition());
}

void ConnectPoint::WrongConnect() {
    SetLineColor(kRed);
    ActiveFrameConnect(true, kRed);
}

void ConnectPoint::Disconnect() {
    // The partner is read before the own link is cleared, since Partner() goes through that link.
    if (ConnectPoint* q = Partner()) {
        q->ActiveFrameConnect(false, eng::Color::White());
        q->ResetLine();
        q->connectedObject.Reset();
    }
    connectedObject.Reset();
    ResetLine();
}

void ConnectPoint::ConnectToOther(ConnectPoint* other) {
    if (!other) {
        // For a dropped line the own frame is left as it is, so a selected dot still shows as
        // selected, and neither the sound nor the check runs.
        ResetLine();
        if (ConnectPoint* q = Partner()) {
            q->ActiveFrameConnect(false, eng::Color::White());
            q->ResetLine();
            q->connectedObject.Reset();
        }
        connectedObject.Reset();
        return;
    }
    if (other == this)
        return;
    DragLevelKit::Sound(AudioType::Connect);
    // Both dots leave their old pairs before the new link is set. With A-B and C-D joined, joining
    // A to D frees B and C; without this they would still name A and D as partners.
    Disconnect();
    other->Disconnect();
    SetLineColor(kGreen);
    other->ActiveFrameConnect(true, kGreen);
    // Only this dot draws the line; Disconnect() has just hidden the other one's, so a pair shows
    // one line.
    SetLineEnd(other->AnchorPosition());
    // Both links must stand before the check runs, because it counts partners.
    connectedObject.Reset(other->gameObject);
    other->connectedObject.Reset(gameObject);
    // A copy: the check may end the level and with it this point's callbacks.
    if (Action check = checkFinish)
        check();
}

bool ConnectPoint::ToWorld(eng::Vec2 screen, eng::Vec3& world) {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam)
        return false;
    eng::Vec3 p = cam->ScreenToWorldPoint(eng::Vec3(screen, 0));
    world = {p.x, p.y, 0};
    return true;
}

void ConnectPoint::OnBeginDrag(eng::PointerEventData&) {
    isDragging_ = true;
    SetLineColor(kGreen);
    if (startDrag)
        startDrag(index);
}

void ConnectPoint::OnDrag(eng::PointerEventData& e) {
    eng::Vec3 p;
    // The flag can also be cleared from outside through SetIsDragging; the rest of the gesture is
    // then ignored, with no endDrag call.
    if (!isDragging_ || !ToWorld(e.position, p))
        return;
    SetLineEnd(p);
    // Called through a copy, so the callback may replace or clear onDraging while it runs.
    if (PositionAction cb = onDraging)
        cb(p);
}

void ConnectPoint::OnEndDrag(eng::PointerEventData& e) {
    if (!isDragging_)
        return;
    // Cleared before the callback, which may join the dots and end the level.
    isDragging_ = false;
    eng::Vec3 p;
    // A drag called off by a panel ends on its own point: no join.
    if (e.cancelled || !ToWorld(e.position, p))
        p = AnchorPosition();
    if (PositionAction cb = endDrag)
        cb(p);
}

void ConnectPoint::OnPointerClick(eng::PointerEventData&) {
    if (IndexAction cb = clickCallback)
        cb(index);
}
