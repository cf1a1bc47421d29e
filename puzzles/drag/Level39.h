#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"
#include "puzzles/drag/Q39PoolObject.h"

#include <string>
#include <vector>

namespace eng {
class Collider2D;
class GameObject;
class Image;
class ParticleSystem;
class SkeletonAnimation;
class Text;
} // namespace eng
class ObjectPoolingManager;
class Q39PlayerController;

/// Catch the coins: a drag anywhere slides the bag sideways within the screen; coins and bombs fall
/// from the pool, two generators side by side. A coin adds one, a bomb takes `falseReduce` away
/// (never below 0); `needCorrect` coins win.
class Level39 : public LevelMapBase,
                public eng::IBeginDragHandler,
                public eng::IDragHandler,
                public eng::IEndDragHandler {
public:
    /// At least two: the first two types each get a generator.
    std::vector<Q39PoolObject> poolPrefabs;
    eng::Ref<ObjectPoolingManager> poolObj;
    eng::Ref<Q39PlayerController> moneyBag;
    eng::Ref<eng::ParticleSystem> bomberEff;
    eng::Ref<eng::GameObject> tutObj;
    eng::Ref<eng::GameObject> scoreCanvas;
    eng::Ref<eng::Image> progressImg;
    /// The score: `preScore` directly followed by `correct` × `scorePerUnit`.
    eng::Ref<eng::Text> text;
    eng::Ref<eng::ParticleSystem> winEff;
    eng::Ref<eng::SkeletonAnimation> anim;
    eng::Ref<eng::Collider2D> draCollider;
    int32_t needCorrect = 10;
    int32_t falseReduce = 1;
    eng::Color progressColor;
    int32_t scorePerUnit = 1;
    std::string preScore;
    std::string winAnimName;
    /// The generators' pending waits (coins, bombs).
    int32_t timerCollectID = -1;
    int32_t timerBomberID = -1;
    int32_t correct = 0;
    bool isDragging = false;
    eng::Vec3 diffPos;
    /// Half the visible world width less one unit: the bag's range either side of the centre.
    float edgePoint = 0;
    /// The first drag has begun (the generators run).
    bool draged = false;

    void Start() override;
    void OnDestroy() override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    static void Reflect(eng::Fields<Level39>& f);

    /// What the bag caught.
    void CheckCollision(eng::Collider2D* collider);

private:
    /// Drops one object of the generator's type and waits 1 to 3 s for the next.
    void Generate(int generator);
    int32_t& GeneratorTimer(int generator) { return generator == 0 ? timerCollectID : timerBomberID; }
    void ShowScore();
};
