// Deferred destruction and weak handles: what stays readable during the frame, what reads empty after it,
// and that every destroyed component hears OnDestroy exactly once.
#include "platform/scene/Object.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Log shared by the components and the tests. The unnamed namespace keeps it apart from functions
// of the same name in other test files.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Logs the two callbacks that end a component's life and counts its Updates. It does not log
// Awake, so the log is still empty after a test has built its objects.
class Mortal : public Component {
public:
    void OnDisable() override { Events().push_back(name() + ":OnDisable"); }
    void OnDestroy() override {
        // Logged before the hook runs, so anything the hook sets off appears later in the list
        // than its cause.
        Events().push_back(name() + ":OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    void Update() override { ++updates; }
    std::function<void(Mortal&)> onDestroy;
    int updates = 0;
};

// Logs nothing, so it can be added to an object without changing the expected event lists.
struct Tag : Component {};

class HandleTest : public testing::Test {
protected:
    HandleTest() { Events().clear(); }
    ~HandleTest() override { Events().clear(); }
    std::vector<std::string> Take() { return std::exchange(Events(), {}); }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        // A null parent makes a root object. The address is taken because GameObject::transform()
        // returns a reference while CreateObject expects a pointer.
        GameObject* go = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
        go->AddComponent<Mortal>();
        return go;
    }

    Engine engine;
    Scene& scene = engine.scene();
};

TEST_F(HandleTest, NullHandlesAndIds) {
    Handle<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_TRUE(empty.Id().IsNull());
    // A default ObjectId is the null id and resolves to nothing.
    EXPECT_EQ(Object::Resolve(ObjectId{}), nullptr);
    EXPECT_EQ(Object::Resolve(ObjectId{0xffffff, 7}), nullptr);  // an index past the table

    GameObject* go = scene.CreateObject("x");
    Handle<GameObject> h = go;
    EXPECT_FALSE(h.Id().IsNull());
    EXPECT_EQ(h.Get(), go);
    EXPECT_EQ(h->name, "x");
    EXPECT_TRUE(h == Handle<GameObject>(go));
    h.Reset();
    EXPECT_FALSE(h);
    EXPECT_EQ(Handle<GameObject>(nullptr).Get(), nullptr);
}

TEST_F(HandleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = Make("ship");
    go->transform().SetPosition({1, 2, 3});
    Mortal* m = go->GetComponent<Mortal>();
    Handle<GameObject> h = go;
    // The component gets a handle of its own, because it has its own id and has to go dead
    // together with its object.
    Handle<Mortal> hm = m;
    const size_t before = scene.ObjectCount();

    scene.Destroy(go);
    // Still there and readable for the rest of the frame.
    EXPECT_TRUE(h);
    EXPECT_TRUE(hm);
    EXPECT_TRUE(go->destroying());
    EXPECT_EQ(go->name, "ship");
    EXPECT_EQ(go->transform().position(), glm::vec3(1, 2, 3));
    // Destroy only marks the object. Its callbacks wait for the end of the frame.
    EXPECT_TRUE(Take().empty());

    Frame();
    EXPECT_FALSE(h);
    EXPECT_FALSE(hm);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), before - 1);
    EXPECT_THAT(Take(), ElementsAre("ship:OnDisable", "ship:OnDestroy"));
}

TEST_F(HandleTest, DestroyedThisFrameGetsNoMoreUpdates) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Frame();
    scene.Destroy(b);
    Frame();  // b is removed at the end of this frame, without its Update
    // One Update from each of the two frames: destroying b does not disturb the others.
    EXPECT_EQ(a->GetComponent<Mortal>()->updates, 2);
    EXPECT_EQ(scene.Find("b"), nullptr);
}

TEST_F(HandleTest, RecycledSlotDoesNotResurrectAnOldHandle) {
    GameObject* old = scene.CreateObject("old");
    Handle<GameObject> oldHandle = old;
    Handle<Component> oldComp = old->AddComponent<Tag>();
    // Copied now, because old points to freed memory after the frame.
    const ObjectId oldId = old->Id();
    scene.Destroy(old);
    Frame();

    // The freed slots are reused by the next objects.
    bool reused = false;
    std::vector<Handle<GameObject>> fresh;
    // Several objects are made because which free slot is handed out next is not fixed. A single
    // object might miss the old one.
    for (int i = 0; i < 8; ++i) {
        GameObject* go = scene.CreateObject("new");
        go->AddComponent<Tag>();
        fresh.push_back(go);
        // Reuse of either the object's or the component's index is enough. oldComp.Id() still
        // works here because the handle keeps the id itself, even when its target is gone.
        reused |= go->Id().index == oldId.index || go->GetComponent<Tag>()->Id().index == oldComp.Id().index;
    }
    ASSERT_TRUE(reused) << "the test needs a reused slot to mean anything";
    // The index now belongs to a live object, so comparing indices is not enough: the rest of the
    // id has to tell old and new apart.
    EXPECT_FALSE(oldHandle);
    EXPECT_FALSE(oldComp);
    for (auto& h : fresh) EXPECT_TRUE(h);
}

TEST_F(HandleTest, HandlesConvertToBaseTypes) {
    GameObject* go = scene.CreateObject("x");
    Handle<Mortal> m = go->AddComponent<Mortal>();
    Handle<Component> c = m;
    EXPECT_EQ(c.Get(), m.Get());
    scene.Destroy(m.Get());
    Frame();
    EXPECT_FALSE(c);
    // Converting a dead handle must give an empty one without reading the freed component.
    Handle<Component> afterDeath = m;
    EXPECT_FALSE(afterDeath);
}

TEST_F(HandleTest, DestroyingAParentDestroysItsSubtreeOnceEach) {
    GameObject* root = Make("root");
    GameObject* child = Make("child", root);
    GameObject* grand = Make("grand", child);
    Make("sibling");
    std::vector<Handle<GameObject>> handles = {root, child, grand};

    scene.Destroy(child);  // destroyed first on its own, then again with its parent
    scene.Destroy(root);
    scene.Destroy(grand);
    Frame();
    for (auto& h : handles) EXPECT_FALSE(h);
    // Each event is expected once although child and grand are doomed both by their own Destroy
    // and through root. The order is left open here, and a repeated event would still fail the
    // match.
    EXPECT_THAT(Take(), UnorderedElementsAre("root:OnDisable", "child:OnDisable", "grand:OnDisable", "root:OnDestroy",
                                             "child:OnDestroy", "grand:OnDestroy"));
    EXPECT_EQ(scene.ObjectCount(), 1u);
    EXPECT_NE(scene.Find("sibling"), nullptr);
}

TEST_F(HandleTest, EveryOnDisableOfASubtreeComesBeforeAnyOnDestroy) {
    GameObject* root = Make("root");
    Make("child", root);
    scene.Destroy(root);
    Frame();
    // The callbacks come in two passes over the whole subtree, grouped by phase and not by object.
    EXPECT_THAT(Take(), ElementsAre("root:OnDisable", "child:OnDisable", "root:OnDestroy", "child:OnDestroy"));
}

TEST_F(HandleTest, DestroyingAChildDropsTheParentsChildCountAtTheEndOfTheFrame) {
    GameObject* root = Make("root");
    GameObject* child = Make("child", root);
    scene.Destroy(child);
    // The child stays attached for the rest of the frame, so code that walks the hierarchy still
    // finds it.
    EXPECT_EQ(root->transform().childCount(), 1);
    Frame();
    EXPECT_EQ(root->transform().childCount(), 0);
    EXPECT_THAT(Take(), ElementsAre("child:OnDisable", "child:OnDestroy"));
}

TEST_F(HandleTest, DetachedChildSurvivesItsFormerParent) {
    GameObject* root = Make("root");
    GameObject* child = Make("child", root);
    child->transform().SetParent(nullptr);
    EXPECT_EQ(root->transform().childCount(), 0);  // at once, not at the end of the frame
    scene.Destroy(root);
    Frame();
    Handle<GameObject> h = child;
    // Destruction follows the hierarchy as it stands at the end of the frame, and child had
    // already left it.
    EXPECT_TRUE(h);
    EXPECT_EQ(child->transform().parent(), nullptr);
    EXPECT_THAT(Take(), ElementsAre("root:OnDisable", "root:OnDestroy"));
}

TEST_F(HandleTest, DestroyingFromInsideOnDestroyIsHonouredInTheSameFrame) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    GameObject* c = Make("c");
    Handle<GameObject> hb = b, hc = c;
    // a takes b with it, b takes c (a chain), and b also destroys a again (already going: harmless).
    a->GetComponent<Mortal>()->onDestroy = [&](Mortal& self) { self.engine().scene().Destroy(hb.Get()); };
    b->GetComponent<Mortal>()->onDestroy = [&](Mortal& self) {
        self.engine().scene().Destroy(hc.Get());
        // Whether Find returns the dying object or null, Destroy accepts it: repeated and null
        // requests have no effect.
        self.engine().scene().Destroy(self.engine().scene().Find("a"));
    };
    scene.Destroy(a);
    Frame();
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hc);
    // Each object finishes both callbacks before the next one starts, because b is not requested
    // until a's OnDestroy runs, and c not until b's. Clean-up therefore has to go on until no new
    // requests are left, not make a single pass over the first list.
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy", "c:OnDisable",
                                    "c:OnDestroy"));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(HandleTest, CreatingFromInsideOnDestroyKeepsTheNewObject) {
    GameObject* a = Make("a");
    Handle<GameObject> spawned;
    // The new object is created while the clean-up is under way, so this pass must neither remove
    // it nor lose it.
    a->GetComponent<Mortal>()->onDestroy = [&](Mortal& self) { spawned = self.engine().scene().CreateObject("debris"); };
    scene.Destroy(a);
    Frame();
    ASSERT_TRUE(spawned);
    EXPECT_EQ(scene.Find("debris"), spawned.Get());
    Frame();
    EXPECT_TRUE(spawned);
}

TEST_F(HandleTest, ObjectsAndComponentsAddedToADyingObjectGoWithIt) {
    // Cleanup code that spawns under the object being destroyed, or adds a component to it, must not leave
    // anything pointing at freed memory. What is added to a doomed object never wakes up.
    GameObject* a = Make("a");
    Handle<GameObject> shard;
    Handle<Component> late;
    a->GetComponent<Mortal>()->onDestroy = [&](Mortal& self) {
        // The parent is the object whose OnDestroy is running, so the shard joins a subtree
        // already being removed and has to be removed with it.
        shard = self.engine().scene().CreateObject("shard", self.transform());
        shard->AddComponent<Mortal>();
        late = self.gameObject()->AddComponent<Tag>();
    };
    GameObject* b = Make("b");
    scene.Destroy(b);
    Handle<Component> added = b->AddComponent<Mortal>();  // after Destroy, in the same frame
    // b now carries two Mortals, and look-ups skip both because the object itself is doomed.
    EXPECT_EQ(b->GetComponent<Mortal>(), nullptr);
    scene.Destroy(a);
    Frame();
    EXPECT_FALSE(shard);
    EXPECT_FALSE(late);
    EXPECT_FALSE(added);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // Only the two original Mortals appear. The one on the shard and the one added to b never
    // woke, so they get no OnDisable or OnDestroy.
    EXPECT_THAT(Take(), ElementsAre("b:OnDisable", "b:OnDestroy", "a:OnDisable", "a:OnDestroy"));
}

TEST_F(HandleTest, WhatIsUnderADestroyedObjectAtTheEndOfTheFrameGoesWithIt) {
    GameObject* ship = Make("ship");
    GameObject* pilot = Make("pilot", ship);
    GameObject* cargo = Make("cargo");
    scene.Destroy(ship);
    // pilot was never passed to Destroy; it counts as doomed because its parent is.
    EXPECT_TRUE(pilot->destroying());
    // Same frame: the pilot bails out, the cargo is loaded.
    pilot->transform().SetParent(nullptr);
    cargo->transform().SetParent(&ship->transform());
    // Leaving the doomed parent lifts that state at once, and joining it, as cargo does, brings it
    // on just as quickly.
    EXPECT_FALSE(pilot->destroying());
    EXPECT_NE(pilot->GetComponent<Mortal>(), nullptr);
    EXPECT_TRUE(cargo->destroying());
    Handle<GameObject> hp = pilot, hc = cargo;
    Frame();
    EXPECT_TRUE(hp);
    EXPECT_FALSE(hc);
    // The rescue came before the frame ran, so pilot still gets its Update in it.
    EXPECT_EQ(pilot->GetComponent<Mortal>()->updates, 1);
    EXPECT_THAT(Take(), ElementsAre("ship:OnDisable", "cargo:OnDisable", "ship:OnDestroy", "cargo:OnDestroy"));

    // Destroyed on its own account, a child goes even when taken out of its doomed parent.
    GameObject* wreck = Make("wreck");
    GameObject* part = Make("part", wreck);
    Handle<GameObject> hpart = part;
    scene.Destroy(part);
    scene.Destroy(wreck);
    part->transform().SetParent(nullptr);
    // A Destroy aimed at the object itself stays in force after a move; only the state taken from
    // a parent goes away.
    EXPECT_TRUE(part->destroying());
    Frame();
    EXPECT_FALSE(hpart);
}

TEST_F(HandleTest, DestroyTwiceAndDestroyNullAreHarmless) {
    GameObject* go = Make("once");
    scene.Destroy(go);
    scene.Destroy(go);
    // The cast picks the overload, as a bare nullptr would fit both the GameObject and the
    // Component version.
    scene.Destroy(static_cast<GameObject*>(nullptr));
    scene.Destroy(static_cast<Component*>(nullptr));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("once:OnDisable", "once:OnDestroy"));
    Frame();
    // A second frame shows that the repeated request did not stay queued.
    EXPECT_TRUE(Take().empty());
}

TEST_F(HandleTest, ComponentDestroyedAloneLeavesItsObject) {
    GameObject* go = Make("host");
    auto* keep = go->AddComponent<Tag>();
    Mortal* m = go->GetComponent<Mortal>();
    Handle<Mortal> hm = m;
    Frame();
    scene.Destroy(m);
    scene.Destroy(m);
    EXPECT_EQ(go->GetComponent<Mortal>(), nullptr);  // being destroyed: look-ups skip it
    EXPECT_TRUE(hm);                                // still readable until the end of the frame
    Frame();
    EXPECT_FALSE(hm);
    EXPECT_THAT(Take(), ElementsAre("host:OnDisable", "host:OnDestroy"));
    // Only the Tag remains. The next line checks that it is the same instance, so the removal did
    // not rebuild the list with new components.
    EXPECT_EQ(go->components().size(), 1u);
    EXPECT_EQ(go->GetComponent<Tag>(), keep);
    EXPECT_EQ(scene.Find("host"), go);

    // The other components and new ones keep working.
    auto* again = go->AddComponent<Mortal>();
    Frame();
    EXPECT_EQ(again->updates, 1);
}

TEST_F(HandleTest, ObjectThatNeverWokeGetsNoOnDestroy) {
    GameObject* go = scene.CreateObject("asleep");
    // Has to come before AddComponent: on an active object the component would wake as soon as it
    // is added.
    go->SetActive(false);
    go->AddComponent<Mortal>();
    scene.Destroy(go);
    Frame();
    // Without a wake-up there is no OnDisable either, yet the object itself is still removed.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(HandleTest, ManyObjectsComeAndGoWithoutStaleHandles) {
    // Objects destroyed in arbitrary frames: after each frame exactly the live ones resolve.
    std::map<int, Handle<GameObject>> live, dead;
    int next = 0;
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < 7; ++i) {
            GameObject* go = Make("o" + std::to_string(next));
            // The child is not entered in live, so it has to be reached through its parent in the
            // final count.
            if (next % 3 == 1) Make("c" + std::to_string(next), go);  // some have a child
            live[next++] = go;
        }
        for (auto it = live.begin(); it != live.end();) {
            // For a given key the sum grows by 1 each frame, so it hits a multiple of 5 once in
            // any five frames in a row. Key 0 goes in the frame it was made, and key 1 in frame 3,
            // where 7 + 3 = 10. Lifetimes therefore vary and slots are freed in mixed order.
            if ((it->first * 7 + frame) % 5 == 0) {
                scene.Destroy(it->second.Get());
                dead[it->first] = it->second;
                // erase returns the next valid iterator, so this branch must not advance it again.
                it = live.erase(it);
            } else {
                ++it;
            }
        }
        Frame();
        for (auto& [i, h] : live) ASSERT_TRUE(h) << i;
        // dead is never emptied, so old handles are tested again after later objects have had the
        // chance to take over their slots.
        for (auto& [i, h] : dead) ASSERT_FALSE(h) << i;
    }
    Take();
    size_t expected = 0;
    // One for the object itself plus its child, if it has one. Children of destroyed parents must
    // be gone, or the scene would hold more than this.
    for (auto& [i, h] : live) expected += 1 + h->transform().childCount();
    EXPECT_EQ(scene.ObjectCount(), expected);
}

}  // namespace
}  // namespace platform
