#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

#include <vector>

namespace eng {
class BoxCollider2D;
class Collision2D;
class GameObject;
class Image;
class ParticleSystem;
} // namespace eng
class Q61DragController;
class Q61LoseController;

/// Slide the bouncing pad under the falling dog until the time runs out. The dogs hang still until
/// the first drag (a tap is not enough); from then on the pad kicks the first dog up at every
/// bounce, and anything that reaches the lose area loses. The root takes the drags: it needs a
/// collider over the play area.
class Level61 : public LevelMapBase,
                public eng::IBeginDragHandler,
                public eng::IDragHandler,
                public eng::IEndDragHandler {
public:
    eng::Ref<eng::GameObject> tutOb;
    eng::Ref<eng::GameObject> prepareImageTitle;
    /// Its parent object is the whole progress bar.
    eng::Ref<eng::Image> progressImg;
    eng::Ref<eng::BoxCollider2D> leftCollider;
    eng::Ref<eng::BoxCollider2D> rightCollider;
    /// Each with a 2D body; the first is the one the pad kicks.
    std::vector<eng::Ref<eng::GameObject>> dogObjects;
    eng::Ref<Q61DragController> tObject;
    eng::Ref<Q61LoseController> losecollider;
    eng::Ref<eng::ParticleSystem> winEffect;
    eng::Ref<eng::ParticleSystem> loseEffect;
    eng::Ref<eng::GameObject> xObj;
    /// Seconds of play.
    float timeCount = 10;
    eng::Vec3 diffPos;
    bool draged = false;
    bool isDragging = false;
    /// Largest offset of the pad from the centre, world units.
    float edgePoint = 0;
    float leftTime = 0;
    bool canDrag = false;

    void Start() override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

    void SwitchToPrepareMode();
    void SwitchToPlayMode();
    void SwitchToEndMode(bool isWin);

    static void Reflect(eng::Fields<Level61>& f);

private:
    void Tick();
    void OnPadHit(const eng::Collision2D& collision);
    eng::Vec3 PointerWorld(const eng::PointerEventData& e) const;

    /// Game time not yet taken off leftTime: the timer fires at most once a frame.
    float owed_ = 0;
};
