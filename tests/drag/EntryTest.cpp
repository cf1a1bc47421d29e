/*
 * Checks that pairing records written in a template's JSON become live references once the
 * template is instantiated. A holder component exposes one list per kind of record, the template
 * fills the lists by object name, and the test follows each reference back to the object or
 * component it reached. A second template, whose record asks for a component its object lacks,
 * must already be refused when parsed.
 */
#include "DragTestUtil.h"

#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "puzzles/drag/ChickenEntry.h"
#include "puzzles/drag/ChickenSeatEntry.h"
#include "puzzles/drag/DragEntry.h"
#include "puzzles/drag/ScaleEntry.h"
#include "puzzles/drag/WeaponSeatEntry.h"

using namespace eng;

namespace {
/// Holds one list of each record, as a level's fields do.
class EntryHolder : public Component {
public:
    std::vector<DragEntry> drags;
    std::vector<ChickenEntry> chickens;
    std::vector<ChickenSeatEntry> seats;
    std::vector<ScaleEntry> hats;
    std::vector<WeaponSeatEntry> weapons;
    // These strings are the keys the template's JSON uses, so renaming one means changing both
    // places.
    static void Reflect(Fields<EntryHolder>& f) {
        f.Add("drags", &EntryHolder::drags);
        f.Add("chickens", &EntryHolder::chickens);
        f.Add("seats", &EntryHolder::seats);
        f.Add("hats", &EntryHolder::hats);
        f.Add("weapons", &EntryHolder::weapons);
    }
};
ML_REGISTER_COMPONENT(EntryHolder);
} // namespace

class EntryTest : public DragWorldTest {};

TEST_F(EntryTest, RecordsPairPiecesWithTheirTargetsFromATemplate) {
    // Hen is named once for its component and once as a plain object, so the type of the record's
    // field decides what a name resolves to. Seat has no components and is named only as an
    // object.
    auto t = Template::Parse(R"({"name": "Level", "components": [{"type": "EntryHolder",
        "drags": [{"dragObject": "Chick", "checkPoint": "Nest"}],
        "chickens": [{"index": 2, "drag": "Chick", "pointCheck": "Nest"}],
        "seats": [{"seatOn": "Hen", "seatOff": "Seat"}],
        "hats": [{"hat": "Seat", "scaleTo": 0.75}],
        "weapons": [{"seat": "Seat", "tickV": "Hen"}]}],
      "children": [
        {"name": "Chick", "components": [{"type": "BoxCollider2D"}, {"type": "DragObject"}]},
        {"name": "Nest", "components": [{"type": "BoxCollider2D", "isTrigger": true}]},
        {"name": "Hen", "components": [{"type": "SkeletonAnimation"}]},
        {"name": "Seat"}]})",
                             "Level.json");
    ASSERT_TRUE(t);
    GameObject* level = t->Instantiate();
    auto* h = level->GetComponent<EntryHolder>();
    ASSERT_EQ(h->drags.size(), 1u);
    EXPECT_EQ(h->drags[0].dragObject->gameObject->name, "Chick");
    EXPECT_EQ(h->drags[0].checkPoint->gameObject->name, "Nest");
    EXPECT_EQ(h->chickens[0].index, 2);
    // Two records naming Chick must share the one DragObject of this instance, not get one each.
    EXPECT_EQ(h->chickens[0].drag.Get(), h->drags[0].dragObject.Get());
    EXPECT_EQ(h->seats[0].seatOn->gameObject->name, "Hen");
    EXPECT_EQ(h->seats[0].seatOff->name, "Seat");
    // 0.75 is exact in binary, so plain equality holds.
    EXPECT_EQ(h->hats[0].scaleTo, 0.75f);
    EXPECT_EQ(h->weapons[0].tickV->name, "Hen");

    // A check point must be a collider.
    EXPECT_FALSE(Template::Parse(R"({"name": "L", "components": [{"type": "EntryHolder",
        "drags": [{"dragObject": "C", "checkPoint": "C"}]}],
        "children": [{"name": "C", "components": [{"type": "DragObject"}]}]})",
                                 "Bad.json"));
}
