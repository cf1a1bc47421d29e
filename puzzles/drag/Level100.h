#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "puzzles/drag/Q100CheckPointEntry.h"
#include "puzzles/drag/Q100DragEntry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// True and false answer pieces: a slot takes only a piece carrying the answer it wants, then shows
/// that answer's icon and background. Won when every slot is filled. A piece a slot refuses stays
/// where it was let go.
class Level100 : public LevelMapBase {
public:
    /// Element 0 shows a false answer, element 1 a true one.
    std::vector<std::shared_ptr<eng::Sprite>> answerResultIcon;
    std::vector<std::shared_ptr<eng::Sprite>> answerResultBg;
    std::vector<Q100DragEntry> drags;
    /// Slot k is named "k".
    std::vector<Q100CheckPointEntry> checkPoints;
    /// Name of the latest thing a piece touched; "" after any leave.
    std::string currentCollider;
    /// Slots still empty.
    int32_t leftCount = 0;

    void Start() override;
    static void Reflect(eng::Fields<Level100>& f);

private:
    void OnEndDrag(int index);
    void OnTriggerAction(const std::string& name, bool enter);
    void Filled();
};
