#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Reflection.h"
#include "puzzles/drag/Q26DragEntry.h"

#include <string>
#include <vector>

/// Every piece onto its own target, which lights up; a drop anywhere else leaves the piece where it
/// was let go.
class Level26 : public LevelMapBase {
public:
    std::vector<Q26DragEntry> dragObjs;
    /// Name of the dragged piece's own target while the piece touches it; "" otherwise.
    std::string currentCollision;
    int currentDragIndex = -1;
    int correctCount = 0;

    void Start() override;
    static void Reflect(eng::Fields<Level26>& f);

    /// Colour the target's sprite renderer takes when its piece is in.
    static constexpr eng::Color kLitColor{0.7019608f, 0.972549f, 1.0f, 1.0f};

protected:
    void CheckLevelCondition() override;

private:
    void StartDrag(int index);
    void EndDrag(int index);
    void OnTriggerCollision(const std::string& name, bool enter);
};
