#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/Gradient.h"
#include "puzzles/play/LayerMask.h"
#include "puzzles/play/Line.h"

#include <functional>
#include <memory>

namespace eng {
class Camera;
class Template;
} // namespace eng

/// Turns the primary pointer into lines: a press starts a line (a copy of the line template named
/// "Line(Clone)" under this object), holding adds points, a release or an obstacle on a
/// `cantDrawOverLayer` layer ends it. A line of one point or none is thrown away; a kept one becomes
/// dynamic when `useRigidBody` and is announced through `endDraw` while CurrentLine still answers it.
/// No stroke begins while the game is paused (time scale 0).
class LinesDrawer : public eng::Component {
public:
    using Callback = std::function<void()>;

    std::shared_ptr<eng::Template> linePrefab;
    /// Layers over which no line may be drawn.
    LayerMask cantDrawOverLayer;
    /// Whether a finished line becomes a dynamic body (falls, is pushed) or stays kinematic.
    bool useRigidBody = false;
    /// Mass of every line's body.
    float mass = 1;
    /// The layer named "CantDrawOver" (-1 when missing), looked up at start.
    int cantDrawOverLayerIndex = -1;
    eng::Gradient lineColor;
    float linePointsMinDistance = 0.1f;
    /// World units.
    float lineWidth = 0.1f;
    eng::Ref<Line> currentLine;
    eng::Ref<eng::Camera> cam;
    /// Every frame in which a held pointer is over free space.
    Callback startDraw;
    /// A stroke was kept as a line.
    Callback endDraw;

    /// The line being drawn, or null.
    Line* CurrentLine() const { return currentLine.Get(); }
    void SetDrawCallback(Callback start, Callback end);

    void BeginDraw();
    void Draw();
    void EndDraw();
    /// Throws the stroke in progress away.
    void DropStroke();

    void Start() override;
    void Update() override;

    static void Reflect(eng::Fields<LinesDrawer>& f);
};
