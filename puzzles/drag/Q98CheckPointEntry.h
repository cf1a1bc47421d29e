#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/TextMesh.h"

#include <cstdint>
#include <vector>

/// A bin of the sorting level. Its object is named by its position in the level's list ("0", "1",
/// ...): that name is how a thrown item tells which bin it touched.
struct Q98CheckPointEntry {
    eng::Ref<eng::Collider2D> checkPoint;
    /// Items thrown in rightly and wrongly, by index. State.
    std::vector<int32_t> trueIndex;
    std::vector<int32_t> falseIndex;
    /// The bin's counter, "n/2".
    eng::Ref<eng::TextMesh> text;
    /// Shown after a judgement: some item was wrong here, or every one was right.
    eng::Ref<eng::GameObject> xObj;
    eng::Ref<eng::GameObject> vObj;

    static void Reflect(eng::Fields<Q98CheckPointEntry>& f) {
        f.Add("checkPoint", &Q98CheckPointEntry::checkPoint);
        f.Add("text", &Q98CheckPointEntry::text);
        f.Add("xObj", &Q98CheckPointEntry::xObj);
        f.Add("vObj", &Q98CheckPointEntry::vObj);
    }
};
