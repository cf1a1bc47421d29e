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

void DragLevelKit::Sound(AudioType type) {
    if (GameAudioMgr* audio = GameAudioMgr::GetInstance())
        audio->PlaySound(type);
}

float DragLevelKit::ClipLength(AudioType type) {
    GameAudioMgr* audio = GameAudioMgr::GetInstance();
    if (!audio)
        return 0;
    auto clip = audio->GetAudioByType(type);
    return clip ? clip->Length() : 0;
}

void DragLevelKit::Play(const eng::Ref<eng::ParticleSystem>& effect) {
    if (eng::ParticleSystem* p = effect.Get()) {
        p->gameObject->SetActive(true);
        p->Play();
    }
}

void DragLevelKit::PlayAt(const eng::Ref<eng::ParticleSystem>& effect, eng::Vec3 world) {
    if (eng::ParticleSystem* p = effect.Get()) {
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
    for (auto& c : o->Components())
        if (dynamic_cast<eng::IDragHandler*>(c.get()) && c->IsActiveAndEnabled())
            return true;
    return false;
}

void Collect(eng::GameObject* o, const eng::GameObject* skip, std::vector<eng::GameObject*>& out) {
    if (o == skip)
        return;
    if (Loose(o))
        out.push_back(o);
    for (auto& child : o->Children())
        Collect(child.get(), skip, out);
}
} // namespace

void DragLevelKit::MakeRoom(const eng::Component* placed, eng::Vec3 at) {
    if (!placed || !placed->gameObject)
        return;
    eng::GameObject* piece = placed->gameObject;
    eng::Bounds slot = DragPointer::BoxOf(piece);
    slot.center += at.xy() - piece->transform.Position().xy();
    // The level the piece belongs to.
    eng::GameObject* root = piece;
    while (root->Parent() && !root->GetComponent<LevelMapBase>())
        root = root->Parent();
    std::vector<eng::GameObject*> loose;
    Collect(root, piece, loose);
    constexpr float kGap = 0.05f;
    for (eng::GameObject* o : loose) {
        eng::Bounds box = DragPointer::BoxOf(o);
        if (!Covers(slot, box))
            continue;
        // Out past each side of the slot, kept in view; the shortest move that frees it wins.
        eng::Vec2 lo = slot.min(), hi = slot.max();
        const eng::Vec2 centres[] = {
            {lo.x - kGap - box.extents.x, box.center.y},
            {hi.x + kGap + box.extents.x, box.center.y},
            {box.center.x, lo.y - kGap - box.extents.y},
            {box.center.x, hi.y + kGap + box.extents.y},
        };
        bool found = false;
        eng::Vec2 best;
        for (eng::Vec2 c : centres) {
            eng::Bounds moved{c, box.extents};
            moved.center = DragPointer::KeepInPlay(moved);
            if (Covers(slot, moved))
                continue;
            if (!found || (moved.center - box.center).Length() < (best - box.center).Length())
                best = moved.center;
            found = true;
        }
        if (!found)
            continue;
        eng::Vec3 to = o->transform.Position();
        to.x += best.x - box.center.x;
        to.y += best.y - box.center.y;
        eng::Tweener::Move(o, to, 0.25f);
    }
}
