/*
 * Runs the template and scene loaders on JSON files that the tests write themselves, then checks
 * the objects that come out or the errors that are logged. Piece carries one field for each kind
 * of value under test, and its Awake records what had been filled in by then. The resource cache
 * and the error log are shared state, so tests that rewrite a file under the same name clear the
 * cache first. Scene changes take effect over frames, so those tests step Frames() between a load
 * and its checks.
 */
#include "CoreTestUtil.h"

#include "engine/core/JsonPrefetch.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

using namespace eng;

namespace {
enum class Mood { Calm = 0, Happy = 1, Angry = 2 };

// Not a component, but its own Reflect lets a vector of it be read from an array of JSON objects.
// Error paths reach inside the elements, as in /components/0/entries/0/id.
struct Entry {
    int id = 0;
    Ref<GameObject> obj;
    static void Reflect(Fields<Entry>& f) {
        f.Add("id", &Entry::id);
        f.Add("obj", &Entry::obj);
    }
};

class Piece : public Component {
public:
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    Vec2 home;
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> steps;
    Ref<GameObject> target;
    Ref<Piece> buddy;
    std::vector<Entry> entries;
    std::shared_ptr<Template> prefab;
    // Minus one is neither the default of count nor a value loaded here, so it marks an Awake that
    // has not run.
    int awakeSawCount = -1;
    bool awakeSawTarget = false;
    // Takes a snapshot, because looking at the fields after Instantiate could not tell whether
    // they were set before or after Awake. Set too late, they would leave 0 and false here.
    void Awake() override {
        awakeSawCount = count;
        awakeSawTarget = static_cast<bool>(target);
    }
    static void Reflect(Fields<Piece>& f) {
        f.Add("count", &Piece::count);
        f.Add("speed", &Piece::speed);
        f.Add("on", &Piece::on);
        f.Add("label", &Piece::label);
        f.Add("home", &Piece::home);
        f.Add("tint", &Piece::tint);
        f.Add("mood", &Piece::mood);
        f.Add("steps", &Piece::steps);
        f.Add("target", &Piece::target);
        f.Add("buddy", &Piece::buddy);
        f.Add("entries", &Piece::entries);
        f.Add("prefab", &Piece::prefab);
    }
};

/// A derived class inherits its base's fields.
class BigPiece : public Piece {
public:
    int size = 0;
    static void Reflect(Fields<BigPiece>& f) {
        // Brings in the keys of Piece. Without it, "count" or "target" on a BigPiece node would
        // not be among its fields.
        f.Inherit<Piece>();
        f.Add("size", &BigPiece::size);
    }
};
ML_REGISTER_COMPONENT(Piece);
ML_REGISTER_COMPONENT(BigPiece, Piece);
} // namespace

// Stands outside the unnamed namespace because a specialization of eng::EnumNames has to be
// declared in a namespace that encloses eng.
template <> struct eng::EnumNames<Mood> {
    static constexpr std::pair<const char*, Mood> names[] = {
        {"Calm", Mood::Calm}, {"Happy", Mood::Happy}, {"Angry", Mood::Angry}};
};

class TemplateTest : public CoreTest {};

TEST_F(TemplateTest, FieldsReferencesAndNestingAreAppliedBeforeAwake) {
    // Star has its own reference and scale, so the copy nested below can show that "Tip" is found
    // under the copy and that overriding the position leaves the scale at 0.5.
    WriteAsset("pool/Star.json", R"({"name": "Star", "scale": 0.5,
        "components": [{"type": "Piece", "count": 7, "target": "Tip"}],
        "children": [{"name": "Tip", "position": [0, 1]}]})");
    // References are paths from the root: "A/B" goes down two levels and "." is the root itself.
    // "S" names an object, but buddy is a Ref<Piece>, so it resolves to the Piece on that object.
    // The targets are children of the object whose component points at them, so they must exist
    // before the references can be resolved, and both steps must come before Awake.
    WriteAsset("puzzlora/Level 3.json", R"({
      "name": "Level 3", "position": [1, 2],
      "components": [{"type": "BigPiece", "count": -3, "speed": 1.5, "on": true, "label": "hi",
        "home": [4, 5], "tint": "#ff000080", "mood": "Happy", "steps": [1, 2, 3], "size": 9,
        "target": "A/B", "buddy": "S", "prefab": "pool/Star",
        "entries": [{"id": 1, "obj": "A"}, {"id": 2, "obj": "."}]}],
      "children": [
        {"name": "A", "layer": "Player", "children": [{"name": "B", "active": false, "rotation": 30}]},
        {"template": "pool/Star", "name": "S", "position": [3, 3]}
      ]})");
    auto t = Resources::LoadTemplate("puzzlora/Level 3");
    ASSERT_TRUE(t);
    GameObject* root = t->Instantiate();
    auto* p = root->GetComponent<BigPiece>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->awakeSawCount, -3); // negative numbers are numbers too
    EXPECT_TRUE(p->awakeSawTarget);
    EXPECT_EQ(p->speed, 1.5f);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->home, (Vec2{4, 5}));
    // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, about 0.502 of 255.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->mood, Mood::Happy);
    EXPECT_EQ(p->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->size, 9);
    EXPECT_EQ(p->target.Get(), root->FindChild("A/B"));
    // B is inactive, yet both the reference and FindChild still reach it.
    EXPECT_FALSE(root->FindChild("A/B")->ActiveSelf());
    EXPECT_EQ(root->FindChild("A")->layer, Layers::Find("Player"));
    ASSERT_EQ(p->entries.size(), 2u);
    EXPECT_EQ(p->entries[1].obj.Get(), root);
    // Equal pointers mean that the field and this call share one cached template.
    EXPECT_EQ(p->prefab, Resources::LoadTemplate("pool/Star"));

    // The nested template keeps its own references, relative to its root, and takes overrides.
    GameObject* s = root->FindChild("S");
    ASSERT_TRUE(s);
    EXPECT_EQ(p->buddy.Get(), s->GetComponent<Piece>());
    EXPECT_EQ(s->GetComponent<Piece>()->target.Get(), s->FindChild("Tip"));
    EXPECT_EQ(s->transform.localPosition, (Vec3{3, 3, 0}));
    EXPECT_EQ(s->transform.localScale, (Vec2{0.5f, 0.5f}));

    // A second instance is independent.
    GameObject* again = t->Instantiate(root);
    EXPECT_NE(again->GetComponent<Piece>()->target.Get(), p->target.Get());
    EXPECT_EQ(again->Parent(), root);
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(TemplateTest, BadInputIsReportedWithFileAndJsonPathAndCreatesNothing) {
    struct Case {
        const char* json;
        const char* expect; // a piece of the error line
    };
    // Numbers in the expected paths are array indexes from zero, so
    // /children/0/children/0/position is the position of the first grandchild. The text is written
    // to bad.json, which is why a child with the template "bad" nests itself.
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})", "bad.json: /components/0/type: unknown component type"},
        {R"({"components": [{"type": "Piece", "cnt": 1}]})", "bad.json: /components/0/cnt: unknown field"},
        {R"({"components": [{"type": "Piece", "count": "x"}]})", "/components/0/count: expected an integer"},
        {R"({"components": [{"type": "Piece", "count": 1.5}]})", "/components/0/count: expected an integer"},
        {R"({"components": [{"type": "Piece", "mood": "Sad"}]})", "/components/0/mood: unknown value"},
        {R"({"components": [{"type": "Piece", "target": "X/Y"}]})",
         "/components/0/target: no object at path"},
        {R"({"children": [{"name": "a"}], "components": [{"type": "Piece", "buddy": "a"}]})",
         "/components/0/buddy: object \"a\" has no component"},
        {R"({"children": [{"children": [{"position": [1]}]}]})", "/children/0/children/0/position: expected"},
        {R"({"children": [{"template": "bad"}]})", "nests itself"},
        {R"({"children": [{"template": "missing/one"}]})", "cannot load template \"missing/one\""},
        {R"({"colour": 1})", "bad.json: /colour: unknown key"},
        {R"({"components": [{"type": "Piece", "tint": [1, 2]}]})",
         "/components/0/tint: expected an array of 3 to 4"},
        {R"({"components": [{"type": "Piece", "entries": [{"id": "one"}]}]})", "/components/0/entries/0/id"},
        {R"([1, 2])", "a template is one object node"},
        {R"({"name": )", "bad.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case overwrites the same file, so the cache is emptied to have the new text read,
        // and the log is emptied so that a match can come only from this case.
        Resources::ClearCache();
        Log::ClearErrors();
        WriteAsset("bad.json", c.json);
        // Counted before the load, so that root objects left behind by a template that failed
        // halfway would show up as a difference.
        size_t roots = World::Get().Roots().size();
        EXPECT_EQ(Resources::LoadTemplate("bad"), nullptr);
        EXPECT_EQ(World::Get().Roots().size(), roots);
        ASSERT_FALSE(Log::Errors().empty());
        // One mistake may log several lines, so a match in any of them will do.
        bool found = false;
        for (auto& e : Log::Errors())
            found = found || e.find(c.expect) != std::string::npos;
        EXPECT_TRUE(found) << "first error: " << Log::Errors().front();
    }
}

TEST_F(TemplateTest, RandomBytesNeverCrashTheLoader) {
    std::string base =
        R"({"name":"a","components":[{"type":"Piece","count":1,"steps":[1,2]}],"children":[{"name":"b"}]})";
    // The fixed seed makes each run damage the text in the same way, so a crash can be repeated.
    uint32_t seed = 12345;
    for (int i = 0; i < 400; ++i) {
        std::string s = base;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // Overwrites one byte in place, so the length stays the same. The whole seed picks the
            // position and bits 8 to 14 give the value, which keeps it within 0 to 127.
            s[seed % s.size()] = static_cast<char>((seed >> 8) & 0x7f);
        }
        Resources::ClearCache();
        WriteAsset("fuzz.json", s);
        // Some damaged texts still load, for example when only a letter inside a name changed.
        // Those are instantiated too, so that building the objects is tested along with parsing.
        if (auto t = Resources::LoadTemplate("fuzz"))
            Destroy(t->Instantiate());
    }
    Frames(1);
    // No result is compared: getting this far without a crash is the test.
    SUCCEED();
}

TEST_F(TemplateTest, ScenesLoadAsyncHoldAtNinetyPercentAndKeepSurvivors) {
    WriteAsset("scenes/A.json", R"({"objects": [{"name": "OnlyA"}]})");
    WriteAsset("scenes/B.json", R"({"objects": [{"name": "OnlyB"}, {"name": "LevelManager"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("A"));
    Frames(1);
    ASSERT_TRUE(GameObject::Find("OnlyA"));
    // The keeper comes from no scene file and must outlive the change to scene B, while OnlyA must
    // not.
    GameObject::New("keeper")->DontDestroyOnLoad();
    Frames(1);
    EXPECT_FALSE(SceneManager::IsLoading());

    auto op = SceneManager::LoadSceneAsync("B");
    // While this is false the load waits at 0.9 with scene A still in place, however many frames
    // pass.
    op->allowSceneActivation = false;
    Frames(3);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(SceneManager::IsLoading()); // held back
    EXPECT_TRUE(GameObject::Find("OnlyA"));
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(SceneManager::IsLoading()); // its first frame is still to come
    Frames(1);
    EXPECT_FALSE(SceneManager::IsLoading());
    EXPECT_EQ(GameObject::Find("OnlyA"), nullptr);
    EXPECT_TRUE(GameObject::Find("OnlyB"));
    EXPECT_TRUE(GameObject::Find("keeper"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");

    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
    WriteAsset("scenes/Broken.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    // The scene file exists but holds an unknown component type, so the failure is read from the
    // operation after a frame. Scene B has to remain.
    auto bad = SceneManager::LoadSceneAsync("Broken");
    Frames(1);
    EXPECT_TRUE(bad->failed);
    EXPECT_TRUE(GameObject::Find("OnlyB"));
}

TEST_F(TemplateTest, UnusedAssetsAreReleasedButHeldOnesStay) {
    WriteAsset("a.json", R"({"name": "a"})");
    WriteAsset("b.json", R"({"name": "b"})");
    auto held = Resources::LoadTemplate("a");
    // The result is dropped at once, which leaves no holder outside the cache, whereas `held`
    // keeps "a" in use through the unload.
    Resources::LoadTemplate("b");
    EXPECT_EQ(Resources::CachedCount(), 2u);
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedCount(), 1u);
    // The same pointer shows that "a" stayed cached and was not loaded anew.
    EXPECT_EQ(Resources::LoadTemplate("a"), held);
}

TEST_F(TemplateTest, ScenesReadAheadLoadAsReadNowAndBrokenFilesAreStillReported) {
    WriteAsset("scenes/Main.json", R"({"objects": [{"template": "panels/Outer"}, {"name": "Plain"}]})");
    WriteAsset("panels/Outer.json", R"({"name": "Outer", "children": [{"template": "panels/Inner"}]})");
    WriteAsset("panels/Inner.json", R"({"name": "Inner", "components": [{"type": "Piece", "count": 4}]})");
    WriteAsset("scenes/Broken.json", R"({"objects": [{"template": "panels/Bad"}]})");
    WriteAsset("panels/Bad.json", R"({"name": )");

    // Names just the scene files; the panels are reached through the template references inside
    // them, two levels deep for Inner.
    JsonPrefetch::Start({"scenes/Main.json", "scenes/Broken.json"});
    EXPECT_FALSE(JsonPrefetch::Take("panels/Unknown.json")); // never asked for: no wait, read as usual
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    Frames(1);
    GameObject* inner = GameObject::Find("Outer/Inner");
    ASSERT_TRUE(inner);
    ASSERT_TRUE(inner->GetComponent<Piece>());
    EXPECT_EQ(inner->GetComponent<Piece>()->count, 4);
    EXPECT_TRUE(GameObject::Find("Plain"));
    EXPECT_TRUE(Log::Errors().empty());
    // Each file is handed out once: the next load reads the file itself.
    EXPECT_FALSE(JsonPrefetch::Take("scenes/Main.json"));

    // The scene file itself is valid JSON and the fault lies in the panel it nests, so the error
    // must name the panel's file.
    SceneManager::LoadScene("Broken");
    Frames(1);
    EXPECT_FALSE(GameObject::Find("Bad"));
    bool reported = false;
    for (auto& e : Log::Errors())
        reported = reported || e.find("panels/Bad.json: not valid JSON") != std::string::npos;
    EXPECT_TRUE(reported);
    // Read-ahead is started and stopped through static calls, so it is ended here and not left
    // running for the next test.
    JsonPrefetch::Stop();
}
