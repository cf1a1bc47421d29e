/*
 * Joins a draggable piece, a line drawer and a floating balloon in one small play area. Start
 * hands callbacks to the drag object and the drawer and sets the balloon moving. A release leads
 * to Dropped, which tests the piece against the nest and, on a hit, slides it in and then
 * celebrates.
 */
#include "puzzles/play/PhysicsSandbox.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragObject.h"
#include "puzzles/play/LinesDrawer.h"
#include "services/GameAudioMgr.h"

ML_REGISTER_COMPONENT(PhysicsSandbox);

namespace {
// Stays silent when no audio manager exists, so callers need no check of their own.
void Play(AudioType type) {
    if (GameAudioMgr* audio = GameAudioMgr::GetInstance())
        audio->PlaySound(type);
}
} // namespace

void PhysicsSandbox::Reflect(eng::Fields<PhysicsSandbox>& f) {
    f.Add("piece", &PhysicsSandbox::piece);
    f.Add("nest", &PhysicsSandbox::nest);
    f.Add("nestLook", &PhysicsSandbox::nestLook);
    f.Add("sparkle", &PhysicsSandbox::sparkle);
    f.Add("chicken", &PhysicsSandbox::chicken);
    f.Add("drawer", &PhysicsSandbox::drawer);
    f.Add("balloon", &PhysicsSandbox::balloon);
}

void PhysicsSandbox::Start() {
    // The callbacks may run after this component is gone, so they hold a Ref and test it instead
    // of capturing this.
    eng::Ref<PhysicsSandbox> self(this);
    if (DragObject* p = piece.Get()) {
        p->SetDragCallback(
            [self] {
                Play(AudioType::Pubble);
                // The press that grabbed the chick also started a stroke: a drag is not a drawing.
                PhysicsSandbox* s = self.Get();
                if (Line* stroke = s && s->drawer ? s->drawer->CurrentLine() : nullptr)
                    eng::Destroy(stroke->gameObject);
            },
            [self] {
                if (PhysicsSandbox* s = self.Get())
                    s->Dropped();
            },
            [self](const std::string&, bool inside) {
                PhysicsSandbox* s = self.Get();
                // The nest turns green while the piece is over it and goes back to a sandy tone
                // when it is not.
                if (eng::SpriteRenderer* look = s ? s->nestLook.Get() : nullptr)
                    look->color =
                        inside ? eng::Color{0.55f, 0.85f, 0.45f, 0.9f} : eng::Color{0.95f, 0.8f, 0.5f, 0.9f};
            });
    }
    if (LinesDrawer* d = drawer.Get())
        d->SetDrawCallback(nullptr, [] { Play(AudioType::Draw); });
    if (eng::GameObject* b = balloon.Get()) {
        // The swing starts from the balloon's own height: from y = 2 it rises to 2.6 in 1.2
        // seconds, comes back in the same time and repeats without end.
        float y = b->transform.Position().y;
        eng::Tweener::MoveY(b, y + 0.6f, 1.2f)
            ->SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
}

void PhysicsSandbox::Dropped() {
    DragObject* p = piece.Get();
    eng::Collider2D* target = nest.Get();
    // A piece released outside the nest is left alone here and can be dragged again.
    if (!p || !target || !BoxCheck::Overlap(p->gameObject->GetComponent<eng::Collider2D>(), target))
        return;
    // Dragging is switched off before the slide, or the piece could be grabbed again while the
    // tween is moving it.
    p->SetEnabled(false);
    Play(AudioType::TrueAnswer);
    eng::Ref<PhysicsSandbox> self(this);
    // The rest waits for the slide to finish, so sparkle and win sound come when the piece is in
    // the nest, 0.3 seconds later.
    eng::Tweener::Move(p->gameObject, target->transform().Position().xy(), 0.3f)->OnComplete([self] {
        PhysicsSandbox* s = self.Get();
        if (!s)
            return;
        if (eng::ParticleSystem* fx = s->sparkle.Get())
            fx->Play();
        if (eng::SkeletonAnimation* c = s->chicken.Get()) {
            // The win animation plays once, and the queued idle then loops, so the chicken does
            // not freeze on the last frame.
            c->state().SetAnimation(0, "win", false);
            c->state().AddAnimation(0, "idle", true, 0);
        }
        Play(AudioType::Win);
    });
}
