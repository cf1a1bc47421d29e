/*
 * Joins two dragged parts into a compass and turns the release of a drag into a circle. Start
 * hooks up the drag controllers; contact reports then merely record facts in makeComaState,
 * drawState and the paperCollision flags, and EndDrag acts on them when the piece is let go. The
 * parts and the compass share one list, so the fixed places 0, 1 and 2 decide what a contact
 * means. A perfect circle ends the level; a bad one lets play go on.
 */
#include "puzzles/play/Level43.h"

#include "engine/render/ParticleSystem.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/drag/DragLevelKit.h"
#include "services/AnimSP.h"

#include <algorithm>

ML_REGISTER_COMPONENT(Level43, LevelMapBase);

void Level43::Reflect(eng::Fields<Level43>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("pencilCompaObjs", &Level43::pencilCompaObjs);
    f.Add("makeEff", &Level43::makeEff);
    f.Add("badCircle", &Level43::badCircle);
    f.Add("perfectCircle", &Level43::perfectCircle);
    f.Add("dropArea", &Level43::dropArea);
}

void Level43::Start() {
    makeComaState = 0;
    drawState = 0;
    currentDragIndex = -1;
    for (size_t i = 0; i < pencilCompaObjs.size(); ++i) {
        pencilCompaObjs[i].paperCollision = false;
        if (Q9DragController* d = pencilCompaObjs[i].drag.Get()) {
            d->index = static_cast<int>(i);
            d->SetDragCallback(
                [this](int index) { StartDrag(index); }, [this](int index) { EndDrag(index); },
                [this](const std::string& name, bool entered) { CheckCollision(name, entered); });
        }
    }
}

// Gives null for an index outside the list and for an entry without a drag controller, so callers
// can pass 0, 1 or 2 without checking the size.
eng::GameObject* Level43::EntryObject(int index) const {
    if (index < 0 || index >= static_cast<int>(pencilCompaObjs.size()))
        return nullptr;
    Q9DragController* d = pencilCompaObjs[index].drag.Get();
    return d ? d->gameObject : nullptr;
}

void Level43::StartDrag(int index) {
    currentDragIndex = index;
}

void Level43::CheckCollision(const std::string& name, bool entered) {
    bool paper = name == "paper";
    bool dragging = currentDragIndex >= 0 && currentDragIndex < static_cast<int>(pencilCompaObjs.size());
    // Leaving any contact, not just the paper, clears drawState. makeComaState stays as it is, so
    // parts that have touched are still joined at the next release.
    if (!entered) {
        if (paper && dragging)
            pencilCompaObjs[currentDragIndex].paperCollision = false;
        drawState = 0;
        return;
    }
    if (!dragging)
        return;
    // Handled before the makeComaState test below, which would turn the compass away: that state
    // is 2 once it has been made.
    if (currentDragIndex == 2) {
        if (paper)
            drawState = 2;
        return;
    }
    if (makeComaState != 0)
        return;
    if (paper) {
        if (currentDragIndex == 0)
            drawState = 1;
        pencilCompaObjs[currentDragIndex].paperCollision = true;
        return;
    }
    for (int part : {0, 1})
        if (eng::GameObject* o = EntryObject(part); o && o->name == name)
            makeComaState = 1;
}

void Level43::EndDrag(int index) {
    if (gameState != GameState::Playing) {
        currentDragIndex = -1;
        return;
    }
    // Joining comes before drawing: a pencil that crossed the paper (drawState 1) and then met the
    // other part makes a compass, not a bad circle.
    if (makeComaState == 1) {
        makeComaState = 2;
        eng::GameObject* released = EntryObject(index);
        eng::GameObject* compass = EntryObject(2);
        if (released && compass) {
            eng::Vec3 at = released->transform.Position();
            at.z = compass->transform.Position().z;
            compass->transform.SetPosition(at);
            DragLevelKit::PlayAt(makeEff, at);
        }
        DragLevelKit::Show(EntryObject(0), false);
        DragLevelKit::Show(EntryObject(1), false);
        DragLevelKit::Show(compass, true);
        DragLevelKit::Sound(AudioType::Connect);
        // If either part was on the paper, drawState 2 lets the next release of the compass draw
        // without a fresh paper contact.
        if ((pencilCompaObjs.size() > 1 &&
             (pencilCompaObjs[0].paperCollision || pencilCompaObjs[1].paperCollision)))
            drawState = 2;
        KeepInside(2);
    } else if (drawState == 2) {
        DrawCircle(true);
    } else if (drawState == 1) {
        // Cleared so that another bad circle needs the pencil to enter the paper again.
        drawState = 0;
        DrawCircle(false);
    } else {
        KeepInside(index);
    }
    currentDragIndex = -1;
}

void Level43::DrawCircle(bool isPerfect) {
    DragLevelKit::Sound(AudioType::Draw);
    if (isPerfect) {
        eng::GameObject* compass = EntryObject(2);
        DragLevelKit::Show(compass, false);
        if (eng::GameObject* circle = perfectCircle.Get())
            if (AnimSP* anim = circle->GetComponent<AnimSP>()) {
                // Set before the circle is shown, so the action is in place when the animation
                // ends.
                eng::Ref<eng::GameObject> c(compass);
                anim->SetAction([c] { DragLevelKit::Show(c.Get(), true); });
            }
        DragLevelKit::Show(badCircle, false);
        DragLevelKit::Show(perfectCircle, true);
        LevelComplete(false, AudioType::Win);
        return;
    }
    DragLevelKit::Show(badCircle, false);
    eng::GameObject* pencil = EntryObject(0);
    DragLevelKit::Show(pencil, false);
    if (eng::GameObject* circle = badCircle.Get())
        if (AnimSP* anim = circle->GetComponent<AnimSP>()) {
            eng::Ref<eng::GameObject> p(pencil);
            anim->SetAction([p] { DragLevelKit::Show(p.Get(), true); });
        }
    DragLevelKit::Show(badCircle, true);
}

// Clamps the piece's position, not its outline: with b.x = -3 and b.w = 6, a piece at x 4.5 glides
// to 3 in 0.2 s. Inside the bounds std::clamp returns the value unchanged, so the exact comparison
// starts no tween.
void Level43::KeepInside(int index) {
    eng::SpriteRenderer* area = dropArea.Get();
    eng::GameObject* piece = EntryObject(index);
    if (!area || !piece)
        return;
    eng::Rect b = area->WorldBounds();
    eng::Vec3 at = piece->transform.Position();
    eng::Vec3 to = at;
    to.x = std::clamp(at.x, b.x, b.x + b.w);
    to.y = std::clamp(at.y, b.y, b.y + b.h);
    if (to.x != at.x || to.y != at.y)
        eng::Tweener::Move(piece, to, 0.2f);
}

void Level43::LevelComplete(bool forceShow, AudioType winSound) {
    LevelMapBase::LevelComplete(forceShow, winSound);
    for (Q43DragEntry& e : pencilCompaObjs)
        if (Q9DragController* d = e.drag.Get())
            d->EnableDrag(false);
}
