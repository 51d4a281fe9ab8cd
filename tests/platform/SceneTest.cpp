// The scene model: object fields, the component lifecycle and its order, activation of subtrees and the
// look-ups (Find, FindWithTag, FindObjectsOfType, GetComponentInChildren).
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Checks component lifecycle, activation and scene look-ups by driving a real engine and comparing
// what its components logged. Probes append their callbacks to the one shared list held here. A
// test typically builds objects, runs a frame, and calls Take, which reads and empties the list,
// so an expectation covers only what happened since the previous Take. The look-up tests compare
// returned pointers instead. Because the list is static it outlives a single test, and the fixture
// has to clear it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Records every lifecycle call as "object:Callback"; hooks let a test act from inside a callback.
class Probe : public Component {
public:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        Record("Update");
        // The call is recorded before the hook runs, so events the hook causes follow this one in
        // the log, as in "spawner:Update", "new:Awake". The check is needed because calling an
        // empty std::function throws.
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override {
        Record("FixedUpdate");
        if (onFixedUpdate) onFixedUpdate(*this);
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    // Both are empty unless a test sets them. The probe passes itself in, so a hook can reach its
    // object, engine and scene without capturing them.
    std::function<void(Probe&)> onUpdate, onFixedUpdate;

private:
    // The prefix is the object's name, not the component's, so two probes on one object log
    // identical lines.
    void Record(const char* what) { Events().push_back(name() + ":" + what); }
};

// These two have no data and override nothing; they differ only in type, which is what the
// look-ups by type need to tell apart.
struct Marker : Component {};
struct OtherMarker : Component {};

class SceneTest : public testing::Test {
protected:
    SceneTest() { Events().clear(); }
    // The engine member is destroyed after this body runs, so whatever probes log during its
    // teardown lands after this clear. The constructor's clear keeps that out of the next test.
    ~SceneTest() override { Events().clear(); }

    // Lifecycle events since the last call.
    std::vector<std::string> Take() { return std::exchange(Events(), {}); }
    // Frames of zero length run no fixed steps, so only the tests about FixedUpdate see it.
    void Frame(float dt = 0.0f) { engine.RunFrame(dt); }
    // A null parent makes a top-level object. Under active ancestors the probe has logged Awake
    // and OnEnable by the time this returns, so tests that don't care about them call Take first.
    Probe* ProbeOn(const std::string& name, Transform* parent = nullptr) {
        return scene.CreateObject(name, parent)->AddComponent<Probe>();
    }

    Engine engine;
    // Refers into engine, so it must stay declared after it: members are initialised in
    // declaration order.
    Scene& scene = engine.scene();
};

TEST_F(SceneTest, ObjectFieldsAndDefaults) {
    GameObject* go = scene.CreateObject("Enemy");
    EXPECT_EQ(go->name, "Enemy");
    EXPECT_EQ(go->tag, "Untagged");
    EXPECT_EQ(go->layer, 0);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_FALSE(go->dontDestroyOnLoad);
    go->tag = "Boss";
    go->layer = 9;
    EXPECT_TRUE(go->CompareTag("Boss"));
    EXPECT_FALSE(go->CompareTag("boss"));
    // Going from the transform to its object and back must end at the same transform, hence the
    // comparison of addresses.
    EXPECT_EQ(&go->transform().gameObject()->transform(), &go->transform());
    EXPECT_EQ(&go->scene(), &scene);
    EXPECT_EQ(scene.ObjectCount(), 1u);

    auto* m = go->AddComponent<Marker>();
    EXPECT_EQ(m->gameObject(), go);
    EXPECT_EQ(m->transform(), &go->transform());
    EXPECT_EQ(&m->engine(), &engine);
    EXPECT_EQ(m->name(), "Enemy");
    EXPECT_EQ(go->GetComponent<Marker>(), m);
    EXPECT_EQ(go->GetComponent<OtherMarker>(), nullptr);
}

TEST_F(SceneTest, LifecycleOrderFromCreationToDestruction) {
    ProbeOn("a");
    ProbeOn("b");
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"));

    Frame();
    // Pending Starts all run before the first Update; the two are not interleaved per component.
    EXPECT_THAT(Take(), ElementsAre("a:Start", "b:Start", "a:Update", "b:Update"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a:Update", "b:Update"));

    scene.Destroy(scene.Find("a"));
    EXPECT_THAT(Take(), IsEmpty());  // deferred
    Frame();
    // The doomed object gets no Update in this frame, and its OnDisable and OnDestroy come after
    // the Updates of the others.
    EXPECT_THAT(Take(), ElementsAre("b:Update", "a:OnDisable", "a:OnDestroy"));
}

TEST_F(SceneTest, UpdateRunsInCreationOrderAcrossObjects) {
    GameObject* first = scene.CreateObject("first");
    ProbeOn("second");
    first->AddComponent<Probe>();  // created after second's probe: updates after it
    ProbeOn("third", &first->transform());
    Take();
    Frame();
    // The order follows the creation of the components, not of their objects: "first" is the older
    // object, but its probe was added after the one on "second".
    EXPECT_THAT(Take(), ElementsAre("second:Start", "first:Start", "third:Start", "second:Update", "first:Update",
                                    "third:Update"));
}

TEST_F(SceneTest, FixedUpdateRunsBeforeUpdateAndOnlyAfterStart) {
    ProbeOn("p");
    Take();
    Frame(0.02f);
    EXPECT_THAT(Take(), ElementsAre("p:Start", "p:FixedUpdate", "p:Update"));
    // The previous 0.02 s frame was enough for one fixed step; this one adds too little for
    // another, so only Update runs.
    Frame(0.01f);
    EXPECT_THAT(Take(), ElementsAre("p:Update"));
}

TEST_F(SceneTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    Probe* parent = ProbeOn("parent");
    Probe* child = ProbeOn("child", parent->transform());
    GameObject* off = scene.CreateObject("off", child->transform());
    // Switched off before its probe is added, so that probe has no Awake yet and stays silent
    // through the parent's changes below.
    off->SetActive(false);
    Probe* offChild = off->AddComponent<Probe>();
    Frame();
    Take();

    parent->gameObject()->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("parent:OnDisable", "child:OnDisable"));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // activeSelf is the object's own flag and is untouched by the parent; activeInHierarchy also
    // depends on the ancestors.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    EXPECT_FALSE(child->isActiveAndEnabled());
    Frame();
    EXPECT_THAT(Take(), IsEmpty());  // no Update while inactive

    parent->gameObject()->SetActive(false);  // already inactive: nothing
    parent->gameObject()->SetActive(true);
    // "off" is missing here because its own flag is still false, even though its ancestors are
    // active again.
    EXPECT_THAT(Take(), ElementsAre("parent:OnEnable", "child:OnEnable"));
    EXPECT_FALSE(offChild->gameObject()->activeInHierarchy());
    Frame();
    EXPECT_THAT(Take(), ElementsAre("parent:Update", "child:Update"));  // Start runs only once

    // The object that was inactive all along wakes up only now, and starts before its first Update.
    offChild->gameObject()->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("off:Awake", "off:OnEnable"));
    Frame();
    // Waking late does not move a component to the back of the Start pass only: "off" starts
    // before anyone updates, yet updates last, in its place by creation.
    EXPECT_THAT(Take(), ElementsAre("off:Start", "parent:Update", "child:Update", "off:Update"));
}

TEST_F(SceneTest, ReparentingUnderAnInactiveObjectDisables) {
    GameObject* hidden = scene.CreateObject("hidden");
    hidden->SetActive(false);
    Probe* p = ProbeOn("p");
    Frame();
    Take();
    // Moving an object re-evaluates its activity against the new ancestors at once, with no frame
    // needed in between.
    p->transform()->SetParent(&hidden->transform());
    EXPECT_THAT(Take(), ElementsAre("p:OnDisable"));
    EXPECT_EQ(scene.Find("p"), nullptr);
    p->transform()->SetParent(nullptr);
    EXPECT_THAT(Take(), ElementsAre("p:OnEnable"));
}

TEST_F(SceneTest, ComponentOnAnInactiveObjectWaitsForActivation) {
    GameObject* go = scene.CreateObject("sleeper");
    go->SetActive(false);
    go->AddComponent<Probe>();
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
    go->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("sleeper:Awake", "sleeper:OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("sleeper:Start", "sleeper:Update"));
}

TEST_F(SceneTest, DisabledComponentSkipsUpdateAndStartsOnlyOnceEnabled) {
    Probe* p = ProbeOn("p");
    p->SetEnabled(false);
    // The first two events were logged while ProbeOn ran, before SetEnabled could take effect.
    EXPECT_THAT(Take(), ElementsAre("p:Awake", "p:OnEnable", "p:OnDisable"));
    Frame();
    EXPECT_THAT(Take(), IsEmpty());  // no Start while disabled
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Probe>(true), p);

    p->SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("p:OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("p:Start", "p:Update"));
    p->SetEnabled(false);
    p->SetEnabled(true);
    Frame();
    // Start is not repeated after the component has been disabled and enabled again.
    EXPECT_THAT(Take(), ElementsAre("p:OnDisable", "p:OnEnable", "p:Update"));
}

// What an earlier component's Update does to a later one decides, within the same frame, whether the
// later one's Update still runs, and whether it runs in the next frame.
TEST_F(SceneTest, ChangesMadeDuringUpdateApplyToLaterComponentsOfTheSameFrame) {
    struct Case {
        const char* what;
        std::function<void(Scene&, GameObject& parent, Probe& target)> act;
        // Whether "target:Update" is expected in the frame where act runs, and in the one after
        // it.
        bool updatesThisFrame, updatesNextFrame;
    };
    const Case cases[] = {
        {"nothing", [](Scene&, GameObject&, Probe&) {}, true, true},
        {"disable", [](Scene&, GameObject&, Probe& t) { t.SetEnabled(false); }, false, false},
        {"disable and enable again",
         [](Scene&, GameObject&, Probe& t) {
             // Both calls happen before the target's turn, so only the state at that turn counts
             // and no Update is lost.
             t.SetEnabled(false);
             t.SetEnabled(true);
         },
         true, true},
        {"deactivate its parent", [](Scene&, GameObject& p, Probe&) { p.SetActive(false); }, false, false},
        {"destroy the component", [](Scene& s, GameObject&, Probe& t) { s.Destroy(&t); }, false, false},
        {"destroy its parent", [](Scene& s, GameObject& p, Probe&) { s.Destroy(&p); }, false, false},
        // Taken out of the doomed parent before the end of the frame, it survives and keeps updating.
        {"destroy its parent, then take it out",
         [](Scene& s, GameObject& p, Probe& t) {
             s.Destroy(&p);
             t.transform()->SetParent(nullptr, true);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be created before the target: Update follows creation order, so the action then
        // lands ahead of the target's turn in the same frame.
        Probe* actor = ProbeOn("actor");
        GameObject* parent = scene.CreateObject("parent");
        Probe* target = ProbeOn("target", &parent->transform());
        // Uses up the Start calls, so that the two frames below differ only by the action.
        Frame();
        Take();
        actor->onUpdate = [this, &c, parent, target](Probe& self) {
            c.act(scene, *parent, *target);
            self.onUpdate = nullptr;  // last: this ends the closure running here
        };
        Frame();
        const std::vector<std::string> frame = Take();
        // Counts one event instead of comparing the whole log, since the cases also produce
        // different OnDisable and OnDestroy events.
        EXPECT_EQ(std::count(frame.begin(), frame.end(), "target:Update"), c.updatesThisFrame ? 1 : 0);
        Frame();
        const std::vector<std::string> next = Take();
        EXPECT_EQ(std::count(next.begin(), next.end(), "target:Update"), c.updatesNextFrame ? 1 : 0);
        // Removes this case's objects so that the next one starts from its own three; the Take
        // after it drops whatever the removal logged.
        scene.ClearAll();
        Take();
    }
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    Probe* spawner = ProbeOn("spawner");
    ProbeOn("later");
    Frame();
    Take();
    Handle<GameObject> spawned;
    spawner->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        GameObject* go = self.engine().scene().CreateObject("new");
        go->AddComponent<Probe>();
        spawned = go;
    };
    Frame();
    // Awake and OnEnable run inside the spawner's Update, but the new probe is left out of the
    // Updates already under way.
    EXPECT_THAT(Take(), ElementsAre("spawner:Update", "new:Awake", "new:OnEnable", "later:Update"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("new:Start", "spawner:Update", "later:Update", "new:Update"));
    EXPECT_TRUE(spawned);
}

TEST_F(SceneTest, ComponentAddedBetweenFramesGetsAwakeAtOnceAndStartBeforeItsFirstUpdate) {
    ProbeOn("old");
    Frame();
    Take();
    scene.Find("old")->AddComponent<Probe>();
    EXPECT_THAT(Take(), ElementsAre("old:Awake", "old:OnEnable"));
    Frame();
    // The single Start belongs to the new probe; the two Updates are one from each probe on the
    // object.
    EXPECT_THAT(Take(), ElementsAre("old:Start", "old:Update", "old:Update"));
}

TEST_F(SceneTest, ComponentCreatedDuringAFixedStepStartsBeforeThatFramesUpdate) {
    Probe* p = ProbeOn("physics");
    Frame(0.0f);
    Take();
    p->onFixedUpdate = [](Probe& self) {
        self.onFixedUpdate = nullptr;
        self.engine().scene().CreateObject("hit")->AddComponent<Probe>();
    };
    Frame(Time::kFixedDeltaTime);
    // Starts are also handled between the fixed steps and Update, so "hit" starts and updates in
    // the frame that created it, unlike a component added during Update.
    EXPECT_THAT(Take(), ElementsAre("physics:FixedUpdate", "hit:Awake", "hit:OnEnable", "hit:Start",
                                    "physics:Update", "hit:Update"));
}

TEST_F(SceneTest, FindMatchesExactNamesOfActiveObjectsOnly) {
    GameObject* player = scene.CreateObject("Player");
    GameObject* hiddenParent = scene.CreateObject("Menu");
    GameObject* button = scene.CreateObject("Button", &hiddenParent->transform());
    GameObject* off = scene.CreateObject("Off");
    off->SetActive(false);
    hiddenParent->SetActive(false);

    EXPECT_EQ(scene.Find("Player"), player);
    EXPECT_EQ(scene.Find("Play"), nullptr);
    EXPECT_EQ(scene.Find("player"), nullptr);
    EXPECT_EQ(scene.Find("Off"), nullptr);
    EXPECT_EQ(scene.Find("Button"), nullptr);  // active itself, but its parent is not
    hiddenParent->SetActive(true);
    EXPECT_EQ(scene.Find("Button"), button);

    // With two of the same name, the first created wins.
    GameObject* second = scene.CreateObject("Player");
    EXPECT_EQ(scene.Find("Player"), player);
    // Inactive objects are passed over, so the name now resolves to the second "Player".
    player->SetActive(false);
    EXPECT_EQ(scene.Find("Player"), second);
}

TEST_F(SceneTest, FindWithTag) {
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    GameObject* c = scene.CreateObject("c");
    a->tag = "Enemy";
    b->tag = "Player";
    c->tag = "Enemy";
    EXPECT_EQ(scene.FindWithTag("Player"), b);
    EXPECT_EQ(scene.FindWithTag("Enemy"), a);
    EXPECT_THAT(scene.FindGameObjectsWithTag("Enemy"), ElementsAre(a, c));
    a->SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Enemy"), c);
    EXPECT_EQ(scene.FindWithTag("Nobody"), nullptr);
}

TEST_F(SceneTest, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    GameObject* c = scene.CreateObject("c");
    auto* ma = a->AddComponent<Marker>();
    auto* mb = b->AddComponent<Marker>();
    auto* mc = c->AddComponent<Marker>();
    auto* o = b->AddComponent<OtherMarker>();
    // Two different ways to be left out: mb is enabled on an inactive object, while mc is disabled
    // on an active one.
    b->SetActive(false);
    mc->SetEnabled(false);

    EXPECT_EQ(scene.FindObjectOfType<Marker>(), ma);
    EXPECT_THAT(scene.FindObjectsOfType<Marker>(), ElementsAre(ma));
    EXPECT_THAT(scene.FindObjectsOfType<Marker>(true), ElementsAre(ma, mb, mc));
    EXPECT_EQ(scene.FindObjectOfType<OtherMarker>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<OtherMarker>(true), o);
    // Base-class look-up finds every component.
    EXPECT_EQ(scene.FindObjectsOfType<Component>(true).size(), 4u);

    scene.Destroy(ma);
    // No frame has run since Destroy, so the component is hidden from look-ups immediately. The
    // other two Markers are still excluded as inactive or disabled.
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);  // being destroyed: not found any more
}

TEST_F(SceneTest, GetComponentInChildrenIsDepthFirstWithTheObjectItselfFirst) {
    // root
    //   first
    //     mid
    //       grand (Marker)
    //   second (Marker)
    GameObject* root = scene.CreateObject("root");
    GameObject* first = scene.CreateObject("first", &root->transform());
    GameObject* second = scene.CreateObject("second", &root->transform());
    GameObject* mid = scene.CreateObject("mid", &first->transform());
    GameObject* grand = scene.CreateObject("grand", &mid->transform());
    auto* fromSecond = second->AddComponent<Marker>();
    auto* fromGrand = grand->AddComponent<Marker>();

    // The branch under "first" is searched to its end before "second", so the Marker three levels
    // down beats the one directly below the root.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), fromGrand);
    EXPECT_EQ(second->GetComponentInChildren<Marker>(), fromSecond);
    EXPECT_EQ(first->GetComponentInChildren<OtherMarker>(), nullptr);

    std::vector<Marker*> all;
    root->GetComponentsInChildren(all);
    EXPECT_THAT(all, ElementsAre(fromGrand, fromSecond));

    // The object itself comes first.
    auto* own = root->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), own);
    scene.Destroy(own);
    // The destroyed Marker is skipped at once, without waiting for the end of the frame.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), fromGrand);

    // Inactive branches count only when asked for.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), fromSecond);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), fromGrand);

    // The upward search begins with the object itself, and finds the Marker here although "mid" is
    // inactive.
    EXPECT_EQ(grand->GetComponentInParent<Marker>(), fromGrand);
    // The search never goes down to "grand", and the root's own Marker is already being destroyed.
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(fromGrand->GetComponentInChildren<Marker>(), nullptr);  // inactive in the hierarchy
}

TEST_F(SceneTest, RootObjectsListsTopLevelObjectsInCreationOrder) {
    GameObject* a = scene.CreateObject("a");
    scene.CreateObject("a1", &a->transform());
    GameObject* b = scene.CreateObject("b");
    EXPECT_THAT(scene.RootObjects(), ElementsAre(a, b));
    // The child "a1" is absent from the roots but still counts as an object.
    EXPECT_EQ(scene.ObjectCount(), 3u);
}

}  // namespace
}  // namespace platform
