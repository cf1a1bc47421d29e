/*
 * Shared helpers for drag levels, most of them thin wrappers that check for a missing target
 * before acting on it. The larger part is MakeRoom, which clears the spot a piece is about to lock
 * into. It walks up to the level's root, has Collect gather the other pieces, then tries spots
 * around the slot for each loose piece in the way and slides it to the best one. It reads the
 * placed piece's present position, so it is meant to run before that piece is tweened to its
 * target.
 */
#include "puzzles/drag/DragLevelKit.h"

#include "core/LevelMapBase.h"
#include "engine/anim/Tweener.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragPointer.h"
#include "services/GameAudioMgr.h"

#include <algorithm>

void DragLevelKit::Sound(AudioType type) {
    if (GameAudioMgr* audio = GameAudioMgr::GetInstance())
        audio->PlaySound(type);
}

float DragLevelKit::ClipLength(AudioType type) {
    GameAudioMgr* audio = GameAudioMgr::GetInstance();
    if (!audio)
        return 0;
    auto clip = audio->GetAudioByType(type);
    // A missing clip gives 0 just as a missing manager does, so a delay built on this length
    // shrinks to nothing instead of failing.
    return clip ? clip->Length() : 0;
}

void DragLevelKit::Play(const eng::Ref<eng::ParticleSystem>& effect) {
    if (eng::ParticleSystem* p = effect.Get()) {
        // The object is switched on before playing, so an effect that is kept inactive until
        // needed still shows.
        p->gameObject->SetActive(true);
        p->Play();
    }
}

void DragLevelKit::PlayAt(const eng::Ref<eng::ParticleSystem>& effect, eng::Vec3 world) {
    if (eng::ParticleSystem* p = effect.Get()) {
        // `world` is a copy, so replacing its z here leaves the caller's vector alone.
        world.z = p->transform().Position().z;
        p->transform().SetPosition(world);
        Play(effect);
    }
}

void DragLevelKit::Show(const eng::Ref<eng::GameObject>& obj, bool active) {
    Show(obj.Get(), active);
}

void DragLevelKit::Show(eng::GameObject* obj, bool active) {
    if (obj)
        obj->SetActive(active);
}

eng::Collider2D* DragLevelKit::ColliderOf(const eng::Component* c) {
    return c && c->gameObject ? c->gameObject->GetComponent<eng::Collider2D>() : nullptr;
}

const char* DragLevelKit::NameOf(const eng::Component* c) {
    // The pointer refers to the name held by the object itself. Use it at once or copy it, because
    // it dangles once the object is gone or renamed.
    return c && c->gameObject ? c->gameObject->name.c_str() : "";
}

namespace {
bool Covers(const eng::Bounds& a, const eng::Bounds& b) {
    // Strictly: pieces that only touch cover nothing.
    eng::Vec2 a0 = a.min(), a1 = a.max(), b0 = b.min(), b1 = b.max();
    return a0.x < b1.x && a1.x > b0.x && a0.y < b1.y && a1.y > b0.y;
}

bool Loose(const eng::GameObject* o) {
    if (!o->ActiveInHierarchy() || !o->GetComponent<eng::Collider2D>())
        return false;
    // A drag component is recognised by the IDragHandler interface, so this works for each kind of
    // drag class without naming one. Disabled handlers do not count, which is how a locked piece
    // drops out.
    for (auto& c : o->Components())
        if (dynamic_cast<eng::IDragHandler*>(c.get()) && c->IsActiveAndEnabled())
            return true;
    return false;
}

/// Any piece of the level, loose or already locked in place.
bool Piece(const eng::GameObject* o) {
    if (!o->ActiveInHierarchy() || !o->GetComponent<eng::Collider2D>())
        return false;
    for (auto& c : o->Components())
        if (dynamic_cast<eng::IDragHandler*>(c.get()))
            return true;
    return false;
}

void Collect(eng::GameObject* o, const eng::GameObject* skip, std::vector<eng::GameObject*>& loose,
             std::vector<eng::GameObject*>& pieces) {
    // Returning before the recursion leaves out the children of the placed piece as well, since
    // they travel with it.
    if (o == skip)
        return;
    if (Loose(o))
        loose.push_back(o);
    if (Piece(o))
        pieces.push_back(o);
    for (auto& child : o->Children())
        Collect(child.get(), skip, loose, pieces);
}

float OverlapArea(const eng::Bounds& a, const eng::Bounds& b) {
    eng::Vec2 a0 = a.min(), a1 = a.max(), b0 = b.min(), b1 = b.max();
    float w = std::min(a1.x, b1.x) - std::max(a0.x, b0.x), h = std::min(a1.y, b1.y) - std::max(a0.y, b0.y);
    // Both sides must be positive: two boxes apart on both axes give two negative numbers whose
    // product would look like a real area. Boxes spanning x 0..2 and 1..3 with the same y 0..1
    // give 1 * 1 = 1.
    return w > 0 && h > 0 ? w * h : 0;
}
} // namespace

void DragLevelKit::MakeRoom(const eng::Component* placed, eng::Vec3 at) {
    if (!placed || !placed->gameObject)
        return;
    eng::GameObject* piece = placed->gameObject;
    eng::Bounds slot = DragPointer::BoxOf(piece);
    // Shifted by the move of the transform, not set to `at`, so a collider that is off centre
    // keeps its offset. A piece at (1, 1) with its box centred on (1, 1.5), going to (4, 2), gets
    // a slot centred on (4, 2.5).
    slot.center += at.xy() - piece->transform.Position().xy();
    // The level the piece belongs to.
    eng::GameObject* root = piece;
    // Stops at the first object that carries a LevelMapBase, or at the topmost ancestor when none
    // does.
    while (root->Parent() && !root->GetComponent<LevelMapBase>())
        root = root->Parent();
    std::vector<eng::GameObject*> loose, pieces;
    Collect(root, piece, loose, pieces);
    // Where every other piece lies (or is going): a piece moved aside must not land on one.
    std::vector<std::pair<eng::GameObject*, eng::Bounds>> taken;
    for (eng::GameObject* o : pieces)
        taken.emplace_back(o, DragPointer::BoxOf(o));
    constexpr float kGap = 0.05f;
    for (eng::GameObject* o : loose) {
        eng::Bounds box = DragPointer::BoxOf(o);
        if (!Covers(slot, box))
            continue;
        // Out past each side of the slot, then a step further, kept in view: the spot that lies on the
        // fewest other pieces wins, then the shortest move.
        eng::Vec2 lo = slot.min(), hi = slot.max(), size = box.extents * 2;
        bool found = false;
        eng::Vec2 best;
        float bestCover = 0, bestDistance = 0;
        for (int step = 0; step < 3; ++step) {
            // The step widens by the piece's own size plus the gap. For a slot ending at x = 2 and
            // a piece 1 wide, the centres tried on the right are 2.55, 3.6 and 4.65.
            eng::Vec2 far = (size + eng::Vec2{kGap, kGap}) * float(step);
            const eng::Vec2 centres[] = {
                {lo.x - kGap - box.extents.x - far.x, box.center.y},
                {hi.x + kGap + box.extents.x + far.x, box.center.y},
                {box.center.x, lo.y - kGap - box.extents.y - far.y},
                {box.center.x, hi.y + kGap + box.extents.y + far.y},
            };
            for (eng::Vec2 c : centres) {
                eng::Bounds moved{c, box.extents};
                moved.center = DragPointer::KeepInPlay(moved);
                // Tested after KeepInPlay, because pulling a spot back into view can push it onto
                // the slot again.
                if (Covers(slot, moved))
                    continue;
                float cover = 0;
                for (auto& [other, b] : taken)
                    if (other != o)
                        cover += OverlapArea(moved, b);
                float distance = (moved.center - box.center).Length();
                constexpr float kSame = 1e-4f;
                // Covers within kSame of each other count as equal, so rounding noise does not
                // outweigh a shorter move. A clear spot 3 units away still beats one 1 unit away
                // that overlaps another piece by 0.2.
                if (!found || cover < bestCover - kSame ||
                    (cover < bestCover + kSame && distance < bestDistance)) {
                    best = moved.center;
                    bestCover = cover;
                    bestDistance = distance;
                }
                found = true;
            }
        }
        // Each of the twelve spots fell back onto the slot, so this piece stays where it is.
        if (!found)
            continue;
        // The tween has barely begun, so the transform still tells the old place. Recording the
        // destination keeps the loose pieces handled later from choosing the same spot.
        for (auto& [other, b] : taken)
            if (other == o)
                b.center = best;
        // The box's shift is applied to the transform, which need not sit at the box's centre; z
        // is kept.
        eng::Vec3 to = o->transform.Position();
        to.x += best.x - box.center.x;
        to.y += best.y - box.center.y;
        eng::Tweener::Move(o, to, 0.25f);
    }
}
