/*
 * Sorts items into bins on contact, without waiting for a release. A contact books the dragged
 * item as right or wrong, switches its collider off and shrinks it away. leftDrag counts the items
 * still to be thrown and shrinking_ those still shrinking; the round is judged when both reach 0.
 * Wrong items then go home and raise leftDrag again, which makes another round possible.
 */
#include "puzzles/drag/Level98.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/Q9DragController.h"

#include <charconv>

ML_REGISTER_COMPONENT(Level98, LevelMapBase);

namespace {
/// The bin a name stands for, -1 when it is not a decimal number below `count`.
int BinOf(const std::string& name, size_t count) {
    // The whole name must be a number in range: with 3 bins "2" gives 2, while "3", "2a", "-1" and
    // an empty name give -1.
    int bin = -1;
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), bin);
    if (err != std::errc() || end != name.data() + name.size() || bin < 0 || bin >= static_cast<int>(count))
        return -1;
    return bin;
}
} // namespace

void Level98::Reflect(eng::Fields<Level98>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObjs", &Level98::dragObjs);
    f.Add("checkPoints", &Level98::checkPoints);
    f.Add("winEff", &Level98::winEff);
    f.Add("moveOriginIfFalse", &Level98::moveOriginIfFalse);
}

void Level98::Start() {
    currentDragIndex = -1;
    leftDrag = static_cast<int32_t>(dragObjs.size());
    shrinking_ = 0;
    for (Q98CheckPointEntry& bin : checkPoints) {
        // Emptied before the label is written, so the count starts at 0.
        bin.trueIndex.clear();
        bin.falseIndex.clear();
        ShowCount(bin);
    }
    for (size_t i = 0; i < dragObjs.size(); ++i) {
        if (Q9DragController* d = dragObjs[i].Get()) {
            d->index = static_cast<int>(i);
            d->SetDragCallback([this](int index) { StartDrag(index); }, nullptr,
                               [this](const std::string& name, bool enter) { OnCollision(name, enter); });
        }
    }
}

// Right and wrong items are counted together, so the label does not give away a mistake: one of
// each shows as 2.
void Level98::ShowCount(Q98CheckPointEntry& bin) {
    if (eng::TextMesh* t = bin.text.Get())
        t->text =
            std::to_string(bin.trueIndex.size() + bin.falseIndex.size()) + "/" + std::to_string(kPerBin);
}

void Level98::StartDrag(int index) {
    // Keeps its value after the release, since Start passes no callback for the end of a drag.
    currentDragIndex = index;
}

void Level98::OnCollision(const std::string& name, bool enter) {
    if (!enter || name.find("TrashObj") != std::string::npos || gameState != GameState::Playing)
        return;
    if (currentDragIndex < 0 || currentDragIndex >= static_cast<int>(dragObjs.size()))
        return;
    Q9DragController* d = dragObjs[currentDragIndex].Get();
    eng::Collider2D* own = DragLevelKit::ColliderOf(d);
    // A disabled collider means the item is already booked; a further contact must not count it
    // twice.
    if (!own || !own->enabled())
        return;
    int bin = BinOf(name, checkPoints.size());
    if (bin < 0)
        return; // the templates name every other thing an item can touch "TrashObj"
    own->SetEnabled(false);
    d->EnableAnimator(false);
    --leftDrag;
    // Items belong to bins in pairs by index: 0 and 1 to bin 0, 2 and 3 to bin 1, so item 5 is
    // right only in bin 2.
    Q98CheckPointEntry& e = checkPoints[bin];
    (bin == currentDragIndex / 2 ? e.trueIndex : e.falseIndex).push_back(currentDragIndex);
    ShowCount(e);
    DragLevelKit::Sound(AudioType::Connect);
    ++shrinking_;
    eng::Tweener::Scale(d->gameObject, eng::Vec2{0, 0}, 0.2f)->OnComplete([this] {
        // Two throws close together both end with nothing left to throw: only the later one
        // judges, or the second judgement would find the wrong items already taken out and win.
        if (--shrinking_ == 0 && leftDrag == 0)
            CheckLevelCondition();
    });
}

void Level98::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    if (gameState != GameState::Playing)
        return;
    bool won = true;
    for (Q98CheckPointEntry& bin : checkPoints) {
        // One wrong item is enough for the wrong mark, even beside a right one; an empty bin shows
        // neither.
        if (!bin.falseIndex.empty()) {
            won = false;
            DragLevelKit::Show(bin.xObj);
            for (int32_t item : bin.falseIndex) {
                Q9DragController* d = item >= 0 && item < static_cast<int32_t>(dragObjs.size())
                                          ? dragObjs[item].Get()
                                          : nullptr;
                if (!d)
                    continue;
                eng::Ref<Q9DragController> piece(d);
                // The item can be thrown again only after landing. Two wrong items raise leftDrag
                // from 0 to 2 once both are home.
                d->MoveToOriginal(true, [this, piece] {
                    if (eng::Collider2D* c = DragLevelKit::ColliderOf(piece.Get()))
                        c->SetEnabled(true);
                    ++leftDrag;
                });
            }
            // Only the wrong items leave the bin. The right ones stay booked, so a bin with one of
            // each drops from 2 to 1 on its label.
            bin.falseIndex.clear();
        } else if (!bin.trueIndex.empty()) {
            DragLevelKit::Show(bin.vObj);
        }
        ShowCount(bin);
    }
    if (won)
        LevelComplete(false, AudioType::Win);
}
