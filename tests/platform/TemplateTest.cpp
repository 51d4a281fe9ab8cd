// Spawning templates: the copy's pose (optionally under a parent), references inside the template bound to
// the copy's own objects, independence of copies, and the lifecycle of spawned objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Checks how a template document becomes live scene objects. The small components here serve as
// probes: their fields are filled from JSON through the Describe lists, and flags set in Awake and
// Start record when those callbacks ran. The fixture loads the squad template, the tests
// instantiate it at a given world pose, and then they inspect the resulting tree, its handles and
// its field values. Component types must be registered before a document that names them is used.
// Running an engine frame moves the lifecycle on, so the order of spawning, changing, destroying
// and running frames is part of what is tested.
class TplUnit : public Component {
public:
    int32_t hp = 0;
    Handle<GameObject> buddy;
    bool started = false;
    void Start() override { started = true; }
    static void Describe(FieldList<TplUnit>& f) { f.Add("hp", &TplUnit::hp).Add("buddy", &TplUnit::buddy); }
};

class TplSquad : public Component {
public:
    Handle<GameObject> leader;
    // Takes the same "@lead" string as the field above. The handle's type decides whether it binds
    // to the object itself or to the TplUnit on that object.
    Handle<TplUnit> leaderUnit;
    Handle<GameObject> gun;
    std::vector<Handle<GameObject>> members;
    // Not listed in Describe, so only Awake writes it. The value -1 means that Awake has not run,
    // or that it ran with leaderUnit still empty; 10 means the leader's hp was already loaded.
    int32_t hpSeenInAwake = -1;
    void Awake() override {
        // References and fields of the whole copy are in place before any Awake.
        if (leaderUnit) hpSeenInAwake = leaderUnit->hp;
    }
    static void Describe(FieldList<TplSquad>& f) {
        f.Add("leader", &TplSquad::leader)
            .Add("leaderUnit", &TplSquad::leaderUnit)
            .Add("gun", &TplSquad::gun)
            .Add("members", &TplSquad::members);
    }
};

// Spawns its bullet template once, from Update, the way game code does.
class TplGun : public Component {
public:
    TemplateRef bullet;
    Handle<GameObject> spawned;
    void Update() override {
        // A live handle in spawned is what limits this to one bullet across repeated updates. The
        // second test skips a gun with no template, so bullet.doc is not dereferenced for it.
        if (spawned || !bullet) return;
        spawned = engine().assets().Instantiate(*bullet.doc, engine().scene(), transform()->position(),
                                                transform()->rotation());
    }
    static void Describe(FieldList<TplGun>& f) { f.Add("bullet", &TplGun::bullet); }
};

// A record inside a component whose own default differs from the record's: a document that sets only
// part of it leaves the rest at the component's default.
struct TplLook {
    std::string mesh = "box";
    float size = 1.0f;
    static void Describe(FieldList<TplLook>& f) { f.Add("mesh", &TplLook::mesh).Add("size", &TplLook::size); }
};

class TplProp : public Component {
public:
    // A document that gives only {"mesh": "barrel"} must yield size 2.5 from this initialiser, not
    // the 1.0 a freshly built TplLook would have.
    TplLook look{"crate", 2.5f};
    std::vector<int32_t> counts;
    std::string label = "none";
    TemplateRef spawns;
    static void Describe(FieldList<TplProp>& f) {
        f.Add("look", &TplProp::look).Add("counts", &TplProp::counts).Add("label", &TplProp::label).Add(
            "spawns", &TplProp::spawns);
    }
};

// The lambda runs while the program's globals are initialised, so the type names are known before
// a fixture loads a document that uses them. The bool exists only to trigger that call.
const bool kRegistered = [] {
    TypeRegistry::Get().Register<TplProp>("TplProp");
    TypeRegistry::Get().Register<TplUnit>("TplUnit");
    TypeRegistry::Get().Register<TplSquad>("TplSquad");
    TypeRegistry::Get().Register<TplGun>("TplGun");
    return true;
}();

// "@lead" matches an explicit id, while "@Gun" matches an object that has only a name. Both are
// used by the root before the children that define them appear, so binding has to cope with
// forward references. The root's x of 100 makes it obvious if the template's own position leaks
// into a copy.
constexpr const char* kSquad = R"({"objects": [
  {"name": "Squad", "transform": {"position": [100, 0, 0]},
   "components": [{"type": "TplSquad", "leader": "@lead", "leaderUnit": "@lead", "gun": "@Gun",
                   "members": ["@lead", "@Gun"]}],
   "children": [
     {"name": "Leader", "id": "lead", "transform": {"position": [0, 0, 2]}, "components": [{"type": "TplUnit", "hp": 10}]},
     {"name": "Gun", "transform": {"position": [1, 0, 0], "rotation": [0, 90, 0]},
      "components": [{"type": "TplUnit", "hp": 3, "buddy": "@lead"}],
      "children": [{"name": "Muzzle", "transform": {"position": [0, 0, 1]}}]}
   ]}
]})";

void ExpectVecNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TemplateTest : public testing::Test {
protected:
    // gtest's ASSERT macros return from the enclosing function and cannot be used in a
    // constructor, so the load is checked with EXPECT.
    TemplateTest() {
        doc = engine.assets().AddDocument("templates/tpl_squad.json", kSquad);
        EXPECT_NE(doc, nullptr) << engine.assets().lastError();
    }
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    GameObject* Spawn(const glm::vec3& pos = glm::vec3(0), const glm::quat& rot = glm::quat(1, 0, 0, 0),
                      Transform* parent = nullptr) {
        return engine.assets().Instantiate(*doc, scene, pos, rot, parent);
    }
    // Find looks at direct children only, so Muzzle has to be looked up from Gun and not from the
    // squad's root. A missing child gives null.
    static GameObject* Child(GameObject* go, const char* name) {
        Transform* t = go->transform().Find(name);
        return t ? t->gameObject() : nullptr;
    }

    Engine engine;
    // Bound from engine, so engine must stay declared above it.
    Scene& scene = engine.scene();
    const TemplateDoc* doc = nullptr;
};

TEST_F(TemplateTest, CopyTakesTheGivenWorldPoseAndKeepsTheTemplatesInnerLayout) {
    GameObject* root = Spawn({5, 0, 3}, QuatFromEuler({0, 90, 0}));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "Squad");
    EXPECT_EQ(root->transform().parent(), nullptr);
    // Squad, Leader, Gun and Muzzle: the document itself adds nothing to the scene until it is
    // instantiated.
    EXPECT_EQ(scene.ObjectCount(), 4u);
    ExpectVecNear(root->transform().position(), {5, 0, 3});
    ExpectVecNear(root->transform().forward(), {1, 0, 0});
    GameObject* gun = Child(root, "Gun");
    ASSERT_NE(gun, nullptr);
    // Yaw 90 turns local +Z onto world +X and local +X onto world -Z. Leader's offset (0, 0, 2)
    // therefore gives 5 + 2 = 7 on x, and Gun's (1, 0, 0) gives 3 - 1 = 2 on z.
    ExpectVecNear(Child(root, "Leader")->transform().position(), {7, 0, 3});
    ExpectVecNear(gun->transform().position(), {5, 0, 2});
    // The spawn yaw of 90 and Gun's own 90 add up to 180, so it faces -Z and Muzzle, one unit
    // ahead, lands at z = 2 - 1 = 1.
    ExpectVecNear(gun->transform().forward(), {0, 0, -1});
    ExpectVecNear(Child(gun, "Muzzle")->transform().position(), {5, 0, 1});
}

TEST_F(TemplateTest, CopyUnderAParentTakesTheWorldPoseAsGiven) {
    GameObject* holder = scene.CreateObject("holder");
    holder->transform().SetPosition({10, 0, 0});
    holder->transform().SetEulerAngles({0, 90, 0});
    holder->transform().SetLocalScale(glm::vec3(2));

    // The pose passed in is a world pose even with a parent. Were it taken as local, the turned
    // and doubled holder would put the root somewhere else.
    GameObject* root = Spawn({5, 0, 3}, glm::quat(1, 0, 0, 0), &holder->transform());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform().parent(), &holder->transform());
    EXPECT_EQ(holder->transform().childCount(), 1);
    ExpectVecNear(root->transform().position(), {5, 0, 3});
    ExpectVecNear(root->transform().forward(), {0, 0, 1});
    // The inner layout scales with the parent.
    ExpectVecNear(Child(root, "Leader")->transform().position(), {5, 0, 7});
    // Destroying the holder takes the copy along.
    Handle<GameObject> h = root;
    scene.Destroy(holder);
    // The handle is checked only after a full frame, so the test does not depend on whether
    // destruction happens inside Destroy.
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(h);
}

TEST_F(TemplateTest, ReferencesPointAtTheCopysOwnObjects) {
    GameObject* first = Spawn();
    // Two copies are alive at once, so a reference bound to the wrong copy would fail the
    // comparison with that root's own children.
    GameObject* second = Spawn({0, 0, 10});
    for (GameObject* root : {first, second}) {
        auto* squad = root->GetComponent<TplSquad>();
        ASSERT_NE(squad, nullptr);
        GameObject* leader = Child(root, "Leader");
        GameObject* gun = Child(root, "Gun");
        EXPECT_EQ(squad->leader.Get(), leader);
        EXPECT_EQ(squad->leaderUnit.Get(), leader->GetComponent<TplUnit>());
        EXPECT_EQ(squad->gun.Get(), gun);
        ASSERT_EQ(squad->members.size(), 2u);
        EXPECT_EQ(squad->members[0].Get(), leader);
        EXPECT_EQ(squad->members[1].Get(), gun);
        EXPECT_EQ(gun->GetComponent<TplUnit>()->buddy.Get(), leader);
        EXPECT_EQ(squad->hpSeenInAwake, 10);
    }
    EXPECT_NE(first->GetComponent<TplSquad>()->leader.Get(), second->GetComponent<TplSquad>()->leader.Get());
}

TEST_F(TemplateTest, CopiesAreIndependent) {
    GameObject* first = Spawn();
    first->GetComponent<TplSquad>()->leaderUnit->hp = 99;
    Child(first, "Leader")->name = "Renamed";
    GameObject* second = Spawn();
    auto* secondSquad = second->GetComponent<TplSquad>();
    EXPECT_EQ(secondSquad->leaderUnit->hp, 10);  // from the document, not from the changed copy
    EXPECT_NE(Child(second, "Leader"), nullptr);

    // Taken before Destroy, since the raw pointer first must not be used afterwards.
    Handle<TplUnit> firstLeader = first->GetComponent<TplSquad>()->leaderUnit;
    scene.Destroy(first);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(firstLeader);
    EXPECT_TRUE(secondSquad->leaderUnit);
    EXPECT_TRUE(secondSquad->gun);
    EXPECT_EQ(scene.ObjectCount(), 4u);
}

// The first copy decodes the document; later ones take the decoded values. Every copy must come out
// the same, with nothing of an earlier copy's later changes in it.
TEST_F(TemplateTest, LaterCopiesTakeTheSameValuesAsTheFirst) {
    const TemplateDoc* prop = engine.assets().AddDocument("templates/tpl_prop.json", R"({"objects": [
      {"name": "Prop", "components": [{"type": "TplProp", "look": {"mesh": "barrel"}, "counts": [1, 2, 3],
                                       "label": "a label longer than a short string", "spawns": "tpl_squad"}]}]})");
    ASSERT_NE(prop, nullptr) << engine.assets().lastError();
    std::vector<TplProp*> copies;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = engine.assets().Instantiate(*prop, scene, glm::vec3(0), glm::quat(1, 0, 0, 0));
        ASSERT_NE(go, nullptr);
        copies.push_back(go->GetComponent<TplProp>());
        ASSERT_NE(copies.back(), nullptr);
        // Copies 2 and 3 are made after this change and copy 0 before it. A shared vector or
        // string would show up as the extra 4 or the new label in one of them.
        if (i == 1) {  // changed after it was made: the copies after it must not see this
            copies[1]->counts.push_back(4);
            copies[1]->label = "changed";
            copies[1]->look.size = 9.0f;
        }
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        const TplProp& p = *copies[i];
        EXPECT_EQ(p.look.mesh, "barrel");
        EXPECT_EQ(p.look.size, i == 1 ? 9.0f : 2.5f);  // the component's default, not the record's
        EXPECT_EQ(p.counts, i == 1 ? std::vector<int32_t>({1, 2, 3, 4}) : std::vector<int32_t>({1, 2, 3}));
        EXPECT_EQ(p.label, i == 1 ? "changed" : "a label longer than a short string");
        EXPECT_EQ(p.spawns.name, "tpl_squad");
        // The short name in the JSON resolves to the very document the fixture added as
        // templates/tpl_squad.json, compared here by pointer.
        EXPECT_EQ(p.spawns.doc, doc);
    }
}

TEST_F(TemplateTest, SpawnedObjectsWakeAtOnceAndStartNextFrame) {
    GameObject* root = Spawn();
    auto* leader = Child(root, "Leader")->GetComponent<TplUnit>();
    // No frame has run yet, so Awake must have happened inside the spawn call.
    EXPECT_EQ(root->GetComponent<TplSquad>()->hpSeenInAwake, 10);
    EXPECT_FALSE(leader->started);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(leader->started);
}

TEST_F(TemplateTest, SpawnUnderAnInactiveParentWaitsForActivation) {
    GameObject* pool = scene.CreateObject("pool");
    // Must come before the spawn: under an active parent the copy would wake at once.
    pool->SetActive(false);
    GameObject* root = Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0), &pool->transform());
    auto* squad = root->GetComponent<TplSquad>();
    EXPECT_FALSE(root->activeInHierarchy());
    EXPECT_EQ(squad->hpSeenInAwake, -1);  // no Awake yet
    EXPECT_EQ(squad->leader.Get(), Child(root, "Leader"));  // but references are bound
    // Activation wakes the copy synchronously, as no frame runs before the next check.
    pool->SetActive(true);
    EXPECT_EQ(squad->hpSeenInAwake, 10);
}

TEST_F(TemplateTest, SpawningFromUpdateThroughATemplateField) {
    ASSERT_NE(engine.assets().AddDocument("templates/tpl_bullet.json",
                                          R"({"objects": [{"name": "Bullet", "components": [{"type": "TplUnit", "hp": 1}]}]})"),
              nullptr);
    const TemplateDoc* turret = engine.assets().AddDocument(
        "templates/tpl_turret.json",
        R"({"objects": [{"name": "Turret", "transform": {"position": [0, 1, 0]},
                         "components": [{"type": "TplGun", "bullet": "tpl_bullet"}]}]})");
    ASSERT_NE(turret, nullptr) << engine.assets().lastError();
    // The given position replaces the turret template's own (0, 1, 0), and the bullet later
    // appears at this same point because the gun passes on its world pose.
    GameObject* t = engine.assets().Instantiate(*turret, scene, {3, 1, 0}, glm::quat(1, 0, 0, 0));
    auto* gun = t->GetComponent<TplGun>();
    engine.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(gun->spawned);
    ExpectVecNear(gun->spawned->transform().position(), {3, 1, 0});
    auto* bullet = gun->spawned->GetComponent<TplUnit>();
    EXPECT_EQ(bullet->hp, 1);
    // The bullet was created during this frame's Update, so its Start waits for the next frame.
    EXPECT_FALSE(bullet->started);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(bullet->started);
}

TEST_F(TemplateTest, ManyCopiesInARowStayConsistent) {
    std::vector<Handle<GameObject>> roots;
    for (int i = 0; i < 50; ++i) {
        roots.push_back(Spawn({float(i), 0, 0}));
        // Destroys an older copy while new ones keep coming: i = 0, 3, 6, 9 remove indices 0, 1,
        // 3, 4. Here i / 2 never repeats, so no copy is destroyed twice, and 33 of the 50 survive.
        if (i % 3 == 0) scene.Destroy(roots[i / 2].Get());
        engine.RunFrame(1.0f / 60.0f);
    }
    for (auto& h : roots) {
        if (!h) continue;
        auto* squad = h->GetComponent<TplSquad>();
        EXPECT_EQ(squad->leader.Get(), Child(h.Get(), "Leader"));
        // Also ties the leader to this root by its parent link, so a handle left pointing into
        // another copy would be caught.
        EXPECT_EQ(squad->leader->transform().parent(), &h->transform());
    }
}

}  // namespace
}  // namespace platform
