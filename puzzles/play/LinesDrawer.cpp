#include "puzzles/play/LinesDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

ML_REGISTER_COMPONENT(LinesDrawer);

namespace {
// A press on a button, a panel or the top bar belongs to them, and nothing reaches the level while
// an advert covers it: a tap with a small wobble there would otherwise leave a line in the level.
bool PressTakenByScreen() {
    eng::EventSystem& events = eng::EventSystem::Get();
    if (!events.enabledInput)
        return true;
    eng::GameObject* top = events.Pick(eng::Input::MousePosition());
    return top && top->GetComponent<eng::RectTransform>();
}
} // namespace

void LinesDrawer::Reflect(eng::Fields<LinesDrawer>& f) {
    f.Add("linePrefab", &LinesDrawer::linePrefab);
    f.Add("cantDrawOverLayer", &LinesDrawer::cantDrawOverLayer);
    f.Add("useRigidBody", &LinesDrawer::useRigidBody);
    f.Add("mass", &LinesDrawer::mass);
    f.Add("lineColor", &LinesDrawer::lineColor);
    f.Add("linePointsMinDistance", &LinesDrawer::linePointsMinDistance);
    f.Add("lineWidth", &LinesDrawer::lineWidth);
}

void LinesDrawer::SetDrawCallback(Callback start, Callback end) {
    startDraw = std::move(start);
    endDraw = std::move(end);
}

void LinesDrawer::Start() {
    cam = eng::Camera::Main();
    cantDrawOverLayerIndex = eng::Layers::Find("CantDrawOver");
}

void LinesDrawer::Update() {
    // While the game is paused its panels take the finger; a stroke behind them would stay in the
    // level with its physics stopped.
    // A stroke called off by a panel or advert opening over the level leaves no line.
    if (currentLine && eng::Input::PointerCancelled())
        DropStroke();
    if (eng::Input::GetMouseButtonDown(0) && eng::Time::timeScale > 0 && !PressTakenByScreen())
        BeginDraw();
    // A stroke held on while the pause panel opens waits under it instead of drawing on.
    if (currentLine && eng::Input::GetMouseButton(0) && eng::Time::timeScale > 0)
        Draw();
    if (eng::Input::GetMouseButtonUp(0))
        EndDraw();
}

void LinesDrawer::BeginDraw() {
    // A press whose release never arrived: settle that stroke before starting the next.
    if (currentLine)
        EndDraw();
    if (!linePrefab) {
        eng::Log::Error("LinesDrawer on ", gameObject->name, ": linePrefab is not set");
        return;
    }
    eng::GameObject* obj = linePrefab->Instantiate(gameObject);
    if (!obj)
        return;
    obj->name = "Line(Clone)";
    eng::Mat3 m = obj->transform.WorldMatrix();
    if (std::fabs(m.tx) + std::fabs(m.ty) + std::fabs(m.a - 1) + std::fabs(m.d - 1) + std::fabs(m.b) +
            std::fabs(m.c) >
        1e-4f) {
        static bool warned = false;
        if (!warned)
            eng::Log::Warning("LinesDrawer on ", gameObject->name,
                              ": lines are not at the world origin, they will not lie under the finger");
        warned = true;
    }
    Line* line = obj->GetComponent<Line>();
    if (!line) {
        eng::Log::Error("LinesDrawer: the line template ", linePrefab->File(), " has no Line");
        eng::Destroy(obj);
        return;
    }
    currentLine = line;
    line->UsePhysics(false);
    line->SetMass(mass);
    line->SetLineColor(lineColor);
    line->SetPointsMinDistance(linePointsMinDistance);
    line->SetLineWidth(lineWidth);
}

void LinesDrawer::Draw() {
    Line* line = currentLine.Get();
    if (!line)
        return;
    if (!cam)
        cam = eng::Camera::Main();
    eng::Camera* camera = cam.Get();
    if (!camera) {
        eng::Log::Warning("LinesDrawer: no camera, nothing drawn");
        return;
    }
    eng::Vec2 p = camera->ScreenToWorldPoint(eng::Vec3(eng::Input::MousePosition(), 0)).xy();
    if (eng::Physics2D::CircleCast(p, lineWidth / 3, eng::Vec2{0, 0}, 1, cantDrawOverLayer)) {
        EndDraw();
        return;
    }
    if (startDraw) {
        Callback cb = startDraw;
        cb();
    }
    // The callback may have ended drawing (a level that is over switches the drawer off).
    if (Line* still = currentLine.Get())
        still->AddPoint(p);
}

void LinesDrawer::DropStroke() {
    if (Line* line = currentLine.Get())
        eng::Destroy(line->gameObject);
    currentLine.Reset();
}

void LinesDrawer::EndDraw() {
    Line* line = currentLine.Get();
    if (!line) {
        currentLine.Reset();
        return;
    }
    if (line->pointsCount <= 1) {
        eng::Destroy(line->gameObject);
        currentLine.Reset();
        return;
    }
    line->UsePhysics(useRigidBody);
    if (endDraw) {
        Callback cb = endDraw;
        cb();
    }
    currentLine.Reset();
}
