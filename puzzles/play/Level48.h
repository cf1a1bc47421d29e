#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <vector>

class AnimSP;
class Q10TouchController;

/// Answers count only once the picture has been opened (relay 3) and closed again (relay 4).
/// Relay roles: 0 right answer, 1, 2 and any above 4 wrong answers, 3 opens the picture, 4 is the
/// opened picture. An answer shows its mark, then wins or loses; before the picture was seen it
/// only flashes the warning.
class Level48 : public LevelMapBase {
public:
    std::vector<eng::Ref<Q10TouchController>> touchObjs;
    /// Mark per answer index, reporting its animation's end.
    std::vector<eng::Ref<AnimSP>> resultObjs;
    eng::Ref<eng::GameObject> picture;
    /// Transparent until it flashes.
    eng::Ref<eng::GameObject> warningObj;
    bool foundPicture = false;

    void Start() override;
    /// Every relay but the one at `index` (-1: none excepted) is enabled or disabled.
    void EnableTouches(bool enable, int index);
    static void Reflect(eng::Fields<Level48>& f);

private:
    void OnTouch(int index);
};
