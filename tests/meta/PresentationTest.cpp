// Presentation animations: pop-ups, slide-ins, pulses, sways, rising scenery, spinners, a sliding icon and
// the coin that flies to the counter.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/UIManager.h"
#include "meta/AnimationType.h"
#include "meta/BonusAnimations.h"
#include "meta/CoinCollecting.h"
#include "meta/Collectable_UI.h"
#include "meta/PickUpUIMove.h"
#include "meta/PopUpAnimations.h"
#include "meta/PositionAnimation.h"
#include "meta/RotationAnimation.h"
#include "meta/Rotator.h"
#include "meta/UpAnimation.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using platform::Ease;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

// Shared base for the tests below. Run steps the engine with a chosen frame time, for tests whose
// expected values depend on it. The inherited Frames starts objects and lets destruction settle,
// and the scenery and coin checks count on its frame time being 1/60 s.
class PresentationTest : public testing::GameFixture {
protected:
    // CreateObject takes a transform, so a null parent has to be caught here before it is
    // dereferenced.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return engine->scene().CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    float Now() { return engine->time().time; }
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) engine->RunFrame(dt);
    }
};

// What a tween from `from` to `to` shows `elapsed` seconds after it was asked for: nothing during its delay,
// then its curve over each run (played backwards on the odd runs of a ping-pong), the last run's end once
// a finite tween is over.
struct TweenSpec {
    glm::vec3 from, to;
    float duration;
    Ease ease;
    float delay = 0.0f;
    bool endlessPingPong = false;

    // Ping-pong example with a 0.75 s run and no delay: at 0.9 s, runs is 1.2, so this is run 1,
    // an odd one, 0.2 of the way in, and the curve is read at 0.8. At exactly 0.75 s local is 0
    // and the curve is read at 1, so the two directions meet without a jump.
    glm::vec3 At(float elapsed) const {
        const float e = elapsed - delay;
        if (e < 0.0f) return from;
        // The small allowance treats a sum of frame times that rounds to just under the duration
        // as finished. The end value comes from the curve rather than from `to`, because a curve
        // such as Punch need not end at 1.
        if (!endlessPingPong && e + 1e-4f >= duration) return glm::mix(from, to, platform::EaseValue(ease, 1.0f));
        const double runs = static_cast<double>(e) / duration;
        const double run = std::floor(runs);
        const float local = static_cast<float>(runs - run);
        const bool backwards = endlessPingPong && static_cast<int64_t>(run) % 2 == 1;
        return glm::mix(from, to, platform::EaseValue(ease, backwards ? 1.0f - local : local));
    }
};

// Takes the shorter way round the circle: 359.9 against 0.1 differs by 359.8, which remainder
// folds to -0.2, giving a gap of 0.2. A plain difference would fail wherever a sway near zero
// reads as an angle just below 360.
float AngleGap(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

// Every tweened animation: its property follows the expected target, duration, curve, delay and loops
// frame by frame, and only the looping ones are still running long after.
TEST_F(PresentationTest, EachTweenedAnimationHasItsTargetDurationCurveAndLoops) {
    enum class Read { Scale, LocalPosition, WorldEuler };
    struct Case {
        const char* name;
        // Builds the object (started), then asks for the animation; returns the animated object.
        std::function<GameObject*()> begin;
        Read read;
        TweenSpec spec;
        bool startedByStart = false;  // the tween was asked for by Start, in the frame that built it
    };
    // The frame run here lets the component start and bring the scale to 0 before the case asks
    // for its tween. The expected open therefore begins at zero scale.
    auto popup = [this](Ease ease) {
        GameObject* go = Make("Earning Cont");
        go->AddComponent<PopUpAnimations>()->ease = ease;
        Frames(1);
        EXPECT_EQ(go->transform().localScale(), glm::vec3(0.0f)) << "invisible from the scene start";
        return go;
    };
    // Start puts the object at onStart, so both the come and the out cases are expected to begin
    // at (0, 900, 0). The two directions have different times and curves, so mixing up their
    // fields would show.
    auto slider = [this] {
        GameObject* go = Make("WinTittle");
        auto* a = go->AddComponent<PositionAnimation>();
        a->onStart = {0, 900};
        a->positionCome = {0, 260};
        a->timeCome = 0.6f;
        a->easeCome = Ease::OutBack;
        a->positionOut = {-300, 40};
        a->timeOut = 0.4f;
        a->easeOut = Ease::InQuad;
        Frames(1);
        EXPECT_EQ(go->transform().localPosition(), glm::vec3(0, 900, 0)) << "placed at onStart when the scene starts";
        return go;
    };
    const std::vector<Case> cases = {
        {"PopupOpen",
         [&] {
             GameObject* go = popup(Ease::InOutCubic);
             go->GetComponent<PopUpAnimations>()->PopupOpen();
             return go;
         },
         Read::Scale, {glm::vec3(0), {1, 1, 0}, 0.8f, Ease::InOutCubic}},
        {"PopupClose",
         [&] {
             // The popup is built with InOutCubic, yet the close is expected to run InBack for 1
             // s: closing does not follow the ease field. The scale is set by hand so that the
             // close starts from the open size without playing the open first.
             GameObject* go = popup(Ease::InOutCubic);
             go->transform().SetLocalScale({1, 1, 0});
             go->GetComponent<PopUpAnimations>()->PopupClose();
             return go;
         },
         Read::Scale, {{1, 1, 0}, glm::vec3(0), 1.0f, Ease::InBack}},
        {"PositionCome",
         [&] {
             GameObject* go = slider();
             go->GetComponent<PositionAnimation>()->PositionCome();
             return go;
         },
         Read::LocalPosition, {{0, 900, 0}, {0, 260, 0}, 0.6f, Ease::OutBack}},
        {"PositionOut",
         [&] {
             GameObject* go = slider();
             go->GetComponent<PositionAnimation>()->PositionOut();
             return go;
         },
         Read::LocalPosition, {{0, 900, 0}, {-300, 40, 0}, 0.4f, Ease::InQuad}},
        {"ContinueBtn",
         [&] {
             // Continuing animates the scale, not the position: nothing changes for 1.5 s, then 2
             // s runs go back and forth without end. The target has z = 0, so the z scale moves
             // between 1 and 0 along the same curve.
             GameObject* go = slider();
             go->GetComponent<PositionAnimation>()->ContinueBtn();
             return go;
         },
         Read::Scale, {glm::vec3(1), {1.05f, 1.05f, 0}, 2.0f, Ease::Punch, 1.5f, true}},
        {"BonusAnimations.PopupOpen",
         [this] {
             GameObject* go = Make("Bonus");
             auto* b = go->AddComponent<BonusAnimations>();
             // The expected tween goes to 2 in 1 s with Punch whatever these three fields hold, so
             // they are given clearly different values. If the popup began to read them, the
             // comparison would fail.
             b->sizePopup = {5, 5};
             b->time = 3.0f;
             b->ease = Ease::Linear;
             Frames(1);
             // An odd starting size makes the reset to (1, 1, 0) visible; starting from the
             // default scale would hide most of it.
             go->transform().SetLocalScale(glm::vec3(3));
             b->PopupOpen();
             EXPECT_EQ(go->transform().localScale(), glm::vec3(1, 1, 0)) << "set to full size at once";
             return go;
         },
         Read::Scale, {{1, 1, 0}, {2, 2, 0}, 1.0f, Ease::Punch}},
        {"AnimationType",
         [this] {
             // The component sits on one object and turns another, so the case returns the badge,
             // which is the object whose rotation and tween are checked. No frame is run here,
             // because the tween is requested when the component starts.
             GameObject* badge = Make("Badge");
             auto* a = Make("Sway")->AddComponent<AnimationType>();
             a->uiobject = badge;
             a->rotationAngle = {0, 0, 30};
             // Despite its name, this value is expected as the length of one sway, with no wait
             // before it; the spec has 0.75 as its duration and 0 as its delay.
             a->delay = 0.75f;
             return badge;
         },
         Read::WorldEuler, {glm::vec3(0), {0, 0, 30}, 0.75f, platform::kDefaultEase, 0.0f, true}, true},
    };
    // 1/64 is exact in binary, which keeps rounding small when many frame times are added up.
    constexpr float kDt = 1.0f / 64.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float asked = Now();
        GameObject* go = c.begin();
        // A builder that runs a frame moves the clock on before asking for its tween, so the time
        // is taken after it returns. A tween requested by Start counts from before its first
        // frame, and after that frame it is expected to show one frame of progress.
        const float t0 = c.startedByStart ? asked : Now();
        const auto value = [&] {
            switch (c.read) {
                case Read::Scale: return go->transform().localScale();
                case Read::LocalPosition: return go->transform().localPosition();
                case Read::WorldEuler: return go->transform().eulerAngles();
            }
            return glm::vec3(0);
        };
        // Three durations show a loop going out, back and out again, and show a finished tween
        // holding its end value. The ContinueBtn case gives 1.5 + 6 + 0.25 = 7.75 s, or 496
        // frames.
        const float span = c.spec.delay + 3.0f * c.spec.duration + 0.25f;
        if (c.startedByStart) engine->RunFrame(kDt);
        for (int frame = 0; Now() - t0 < span; ++frame) {
            const glm::vec3 expected = c.spec.At(Now() - t0);
            const glm::vec3 v = value();
            for (int axis = 0; axis < 3; ++axis) {
                const float gap = c.read == Read::WorldEuler ? AngleGap(v[axis], expected[axis])
                                                             : std::abs(v[axis] - expected[axis]);
                const float range = std::abs(c.spec.to[axis] - c.spec.from[axis]);
                // The tolerance grows with the distance covered, since float error does too. The
                // 640 unit slide is allowed 0.065, while a scale change of 1 is allowed 0.0011.
                EXPECT_LT(gap, 1e-3f + 1e-4f * range)
                    << "frame " << frame << " axis " << axis << ": " << v[axis] << " vs " << expected[axis];
            }
            engine->RunFrame(kDt);
        }
        EXPECT_EQ(engine->tweens().IsTweening(go), c.spec.endlessPingPong) << "only the loops run for ever";
        // Runs 800 frames of 0.125 s, 100 s in all, far beyond the longest finite tween; coarse
        // steps keep this cheap.
        Run(static_cast<int>(100.0f / kDt / 8), 8 * kDt);
        EXPECT_EQ(engine->tweens().IsTweening(go), c.spec.endlessPingPong);
        engine->scene().Destroy(go->transform().root()->gameObject());
        // The swaying component lives on its own root object, so destroying the badge's root
        // leaves it behind. It is removed here so that it does not carry over into a later case.
        for (auto* sway : engine->scene().FindObjectsOfType<AnimationType>())
            engine->scene().Destroy(sway->gameObject());
        Frames(1);
    }
}

// The close asked for while the panel is still opening takes over from the scale it has reached and ends at
// 0; the open never completes.
TEST_F(PresentationTest, PopupClosedWhileOpeningEndsClosed) {
    GameObject* panel = Make("SetingPopup");
    panel->AddComponent<PopUpAnimations>()->ease = Ease::OutBack;
    Frames(1);
    panel->GetComponent<PopUpAnimations>()->PopupOpen();
    Run(25, 1.0f / 50.0f);  // 0.5 s of the 0.8 s open
    const float reached = panel->transform().localScale().x;
    EXPECT_GT(reached, 0.5f);
    // The bound lies above 1 because OutBack overshoots its target before settling, and 0.5 s into
    // a 0.8 s open the scale may already have passed 1.
    EXPECT_LT(reached, 1.2f);
    panel->GetComponent<PopUpAnimations>()->PopupClose();
    engine->RunFrame(1.0f / 50.0f);
    EXPECT_NEAR(panel->transform().localScale().x, reached, 0.05f) << "no jump back to 0 or on to 1";
    Run(14, 1.0f / 50.0f);  // the moment the open would have ended at 1
    EXPECT_GT(std::abs(panel->transform().localScale().x - 1.0f), 0.01f);
    // With the 15 frames already run since the close was requested, this makes 50 frames of 1/50
    // s, the full second the close takes.
    Run(35, 1.0f / 50.0f);
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(0.0f));
    EXPECT_FALSE(engine->tweens().IsTweening(panel));
}

class UpAnimationTest : public PresentationTest {
protected:
    // The tree stands at the origin, so a player placed on one axis is as far away as that
    // coordinate says. The range and curve are left to the tests; the 5 unit height and the half
    // second are relied on by their expected values.
    UpAnimation* Scenery(float dropRange, Ease ease) {
        GameObject* go = Make("Tree");
        auto* up = go->AddComponent<UpAnimation>();
        up->onY = 5.0f;
        up->time = 0.5f;
        up->ease = ease;
        up->dropRange = dropRange;
        return up;
    }
    float Y(const UpAnimation* up) { return up->transform()->position().y; }
};

// An object under another name does not count as the player, and with none found the distance
// stays infinite. The huge range rules out distance from the squad as the reason for standing
// still.
TEST_F(UpAnimationTest, WithoutAPlayerNothingMoves) {
    Make("Squad");
    UpAnimation* up = Scenery(1000.0f, Ease::Linear);
    Frames(60);
    EXPECT_EQ(Y(up), 0.0f);
    EXPECT_FALSE(engine->tweens().IsTweening(up->gameObject()));
    EXPECT_TRUE(std::isinf(up->distanceToTarget));
}

// Within dropRange (the range itself included) the scenery rises to onY over `time` along its curve;
// beyond it, it sinks to -15 in 0.1 s on a straight line. Each frame's tween runs one frame before the next
// takes over, so the second frame shows exactly one frame of the curve.
TEST_F(UpAnimationTest, RisesWithinDropRangeAndSinksBeyondIt) {
    struct Case {
        float playerHeight;
        bool rises;
    };
    constexpr float kDt = 1.0f / 60.0f;
    // The second and third cases stand on either side of the limit of 10. A sinking tree is at -15
    // x (1/60) / 0.1 = -2.5 after its first tweened frame, while a rising one has read the curve
    // at 1/30.
    for (const Case c : {Case{3.0f, true}, Case{10.0f, true}, Case{10.001f, false}, Case{40.0f, false}}) {
        SCOPED_TRACE("player at distance " + std::to_string(c.playerHeight));
        GameObject* player = Make("Player");
        player->transform().SetPosition({0, c.playerHeight, 0});
        UpAnimation* up = Scenery(10.0f, Ease::OutCubic);
        Frames(2);
        EXPECT_FLOAT_EQ(up->distanceToTarget, c.playerHeight) << "measured before this frame's move";
        if (c.rises)
            EXPECT_NEAR(Y(up), 5.0f * platform::EaseValue(Ease::OutCubic, kDt / 0.5f), 1e-5f);
        else
            EXPECT_NEAR(Y(up), -15.0f * kDt / 0.1f, 1e-4f);
        Frames(180);
        EXPECT_NEAR(Y(up), c.rises ? 5.0f : -15.0f, c.rises ? 0.05f : 1e-3f);
        // A new tween is requested frame after frame, so a count above one would mean that the
        // replaced tweens pile up.
        EXPECT_EQ(engine->tweens().ActiveCount(), 1u) << "one live tween per animated object";
        engine->scene().Destroy(player);
        engine->scene().Destroy(up->gameObject());
        Frames(1);
    }
}

TEST_F(UpAnimationTest, FollowsTheSquadAcrossTheRange) {
    GameObject* player = Make("Player");
    // The distance includes height, so the rise itself moves the tree away: at its full height of
    // 5 it is sqrt(64 + 25), about 9.43, from the player and still within 10. Starting the player
    // at 9 would put the raised tree out of range.
    player->transform().SetPosition({0, 0, -8});
    UpAnimation* up = Scenery(10.0f, Ease::Linear);
    Frames(180);
    // Restarting the tween per frame closes a share of the remaining gap instead of arriving on
    // time. With this linear half second, a frame covers 1/30 of what is left, so 180 frames leave
    // about 0.011 of the 5 units, which the tolerance allows.
    EXPECT_NEAR(Y(up), 5.0f, 0.05f);
    player->transform().SetPosition({0, 0, 30});  // the squad has passed
    Frames(60);
    EXPECT_NEAR(Y(up), -15.0f, 1e-3f);
    engine->scene().Destroy(player);
    // The last sinking tween lasts 0.1 s and would overwrite a height set by hand, so it has to
    // run out first.
    Frames(10);  // the last tween ends
    up->transform()->SetPosition({0, 2, 0});
    Frames(30);
    EXPECT_EQ(Y(up), 2.0f) << "once the squad is gone nothing restarts";
    EXPECT_FALSE(engine->tweens().IsTweening(up->gameObject()));
}

// Speed x frame time of 1 or more lands on the corner in one frame; less covers that share of the way.
TEST_F(PresentationTest, PickUpUIMoveLandsOrApproaches) {
    struct Case {
        float speed;
        float share;  // of the way covered by the first frame
    };
    // At this frame time a speed of 64 gives a product of exactly 1, the edge between landing and
    // approaching. Larger products are held to 1 and negative ones to 0; a speed of 32 goes
    // halfway, to (-175, 55).
    constexpr float kDt = 1.0f / 64.0f;
    for (const Case c : {Case{64.0f, 1.0f}, Case{200.0f, 1.0f}, Case{63.0f, 63.0f / 64.0f}, Case{32.0f, 0.5f},
                         Case{0.0f, 0.0f}, Case{-10.0f, 0.0f}}) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        GameObject* icon = Make("Pickup");
        icon->AddComponent<platform::RectTransform>();
        icon->transform().SetLocalPosition({100, -50, 7});
        auto* move = icon->AddComponent<PickUpUIMove>();
        move->Speed = c.speed;
        engine->RunFrame(kDt);
        // The test sets the speed alone, so this checks the default target that the later
        // expectations are built on.
        EXPECT_EQ(move->targetPosition, glm::vec2(-450, 160));
        const glm::vec2 start(100, -50), target(-450, 160);
        const glm::vec2 p(icon->transform().localPosition());
        if (c.share == 1.0f) {
            EXPECT_EQ(p, target);
        } else {
            EXPECT_NEAR(p.x, start.x + (target.x - start.x) * c.share, 1e-3f);
            EXPECT_NEAR(p.y, start.y + (target.y - start.y) * c.share, 1e-3f);
            EXPECT_NE(p, target);
        }
        EXPECT_EQ(move->currentPosition, p);
        EXPECT_EQ(icon->transform().localPosition().z, 7.0f);
        engine->RunFrame(kDt);
        const glm::vec2 q(icon->transform().localPosition());
        // Equality is allowed because an icon that has landed, or has zero or negative speed,
        // stays where it is.
        EXPECT_LE(glm::distance(q, target), glm::distance(p, target)) << "never moves away";
        engine->scene().Destroy(icon);
        Frames(1);
    }
}

TEST_F(PresentationTest, PickUpUIMoveWithoutItsRectIsReported) {
    LogCapture log;
    GameObject* go = Make("Loose Icon");
    go->AddComponent<PickUpUIMove>();
    Frames(3);
    // Three frames with one error show that the report is not repeated per frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PickUpUIMove on \"Loose Icon\": no RectTransform"));
    EXPECT_EQ(go->transform().localPosition(), glm::vec3(0));
}

// RotationAnimation turns about its own Y axis only while the run is live; Rotator turns on every screen.
// Both turn about the object's own axes: the objects are tipped over first.
TEST_F(PresentationTest, SpinnersTurnAboutTheirOwnAxes) {
    // Tipping by 90 degrees separates the object's own axes from the world's. Turns about the own
    // axes are then expected as a product on the right of this rotation.
    const glm::quat tipped = platform::QuatFromEuler({90, 0, 0});
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    auto same = [](const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; };
    for (GameState state : {GameState::MENU, GameState::GAME, GameState::LEVELCOMPLETE, GameState::GAMEOVER,
                            GameState::SETTINGS, GameState::GIFT}) {
        SCOPED_TRACE("state " + std::to_string(static_cast<int>(state)));
        UIManager::gameState = state;
        GameObject* coin = Make("Coin");
        coin->transform().SetLocalRotation(tipped);
        coin->AddComponent<RotationAnimation>()->rotation = 90.0f;
        GameObject* fan = Make("Fan");
        fan->transform().SetLocalRotation(tipped);
        fan->AddComponent<Rotator>()->rotationSpeed = {0, 0, -60};
        Run(32, 1.0f / 64.0f);  // half a second
        const float coinTurn = state == GameState::GAME ? 45.0f : 0.0f;
        EXPECT_TRUE(same(coin->transform().localRotation(), tipped * platform::QuatFromEuler({0, coinTurn, 0})))
            << "coin";
        EXPECT_TRUE(same(fan->transform().localRotation(), tipped * platform::QuatFromEuler({0, 0, -30}))) << "fan";
        engine->scene().Destroy(coin);
        engine->scene().Destroy(fan);
        Frames(1);
    }
}

class FlyingCoinTest : public PresentationTest {
protected:
    // Builds the camera, the counter on its canvas and the collector with its coin template, then
    // runs a frame before working out the goal, so that the tests start from a settled scene.
    void SetUp() override {
        PresentationTest::SetUp();
        GameObject* camObject = Make("Main Camera");
        camObject->tag = "MainCamera";
        cam = camObject->AddComponent<platform::Camera>();
        cam->orthographic = true;
        GameObject* canvas = Make("Canvas");
        canvas->AddComponent<platform::Canvas>();
        counter = Make("CoinCounter", canvas);
        counter->AddComponent<platform::RectTransform>()->sizeDelta = {60, 60};
        counter->transform().SetLocalPosition({135, 240, 0});
        ASSERT_NE(engine->assets().AddDocument("templates/FlyingCoin.json", R"({"objects": [{"name": "Coin"}]})"),
                  nullptr);
        collector = Make("Collector");
        coins = collector->AddComponent<CoinCollecting>();
        coins->time = 3.0f;
        coins->target = counter;
        coins->coin.name = "FlyingCoin";
        coins->coin.doc = engine->assets().Template("FlyingCoin");
        Frames(1);
        // Where the counter is seen, brought into the world at the camera's own z.
        const platform::Rect r = counter->GetComponent<platform::RectTransform>()->ScreenRect();
        goal = cam->ScreenToWorldPoint(glm::vec3((r.min + r.max) * 0.5f, cam->transform()->position().z));
    }
    // The flying coin is the collector's first child. A coin marked for destruction is still
    // returned until it is removed, which lets the tests look at it in between.
    GameObject* Coin() {
        const platform::Transform& t = collector->transform();
        return t.childCount() ? t.GetChild(0)->gameObject() : nullptr;
    }

    platform::Camera* cam = nullptr;
    GameObject* counter = nullptr;
    GameObject* collector = nullptr;
    CoinCollecting* coins = nullptr;
    glm::vec3 goal{0.0f};
};

// Each frame the coin covers time x frame time of the remaining way to the counter and vanishes the frame
// it starts within 0.5 units.
TEST_F(FlyingCoinTest, CoinFliesToTheCounterAndVanishesWithinHalfAUnit) {
    // The view is 5 units high above its centre, so halfway up is 2.5, and the counter's offset of
    // 135 against 240 makes x 2.5 x 135 / 240 = 1.40625.
    EXPECT_NEAR(goal.x, 1.40625f, 1e-4f);  // three quarters across, three quarters up an orthographic view
    EXPECT_NEAR(goal.y, 2.5f, 1e-4f);
    constexpr float kDt = 1.0f / 60.0f;
    coins->StartCoinMove(goal + glm::vec3(4, 0, 0));
    ASSERT_NE(Coin(), nullptr);
    // The share is 3 x 1/60 = 0.05, so the coin stands 3.8 units away as soon as the call returns.
    EXPECT_NEAR(Coin()->transform().position().x - goal.x, 4.0f * (1.0f - 3.0f * kDt), 1e-4f)
        << "the first step is taken at once";
    int frames = 0;
    while (Coin() && frames < 200) {
        // The distance is read before the frame because the arrival check comes ahead of the step:
        // the coin is still there after the step that brings it within 0.5 and goes a frame later.
        // From 4 units that takes about 41 frames, so the limit of 200 just stops a coin that
        // fails to arrive.
        const float before = Coin()->transform().position().x - goal.x;
        engine->RunFrame(kDt);
        ++frames;
        if (before <= 0.5f) {
            EXPECT_EQ(Coin(), nullptr) << "gone at " << before;
        } else {
            ASSERT_NE(Coin(), nullptr) << "gone early at " << before;
            EXPECT_NEAR(Coin()->transform().position().x - goal.x, before * (1.0f - 3.0f * kDt), 1e-4f);
            EXPECT_NEAR(Coin()->transform().position().y, goal.y, 1e-4f);
        }
    }
    EXPECT_EQ(Coin(), nullptr);
    EXPECT_EQ(engine->scheduler().RoutineCount(), 0u);
}

TEST_F(FlyingCoinTest, ExactlyHalfAUnitAwayCountsAsArrived) {
    struct Case {
        float offset;
        bool arrived;
    };
    for (const Case c : {Case{0.5f, true}, Case{0.50001f, false}}) {
        SCOPED_TRACE(c.offset);
        const glm::vec3 start = goal + glm::vec3(0, c.offset, 0);
        // Adding the offset to the goal could round across the limit, so the test first confirms
        // that both starts fall on the intended side.
        ASSERT_EQ(glm::distance(start, goal) <= 0.5f, c.arrived) << "the fixture's own arithmetic";
        coins->StartCoinMove(start);
        ASSERT_NE(Coin(), nullptr);
        // The arrival check runs inside StartCoinMove, so a close coin is already marked for
        // destruction when the call returns.
        EXPECT_EQ(Coin()->destroying(), c.arrived);
        EXPECT_EQ(Coin()->transform().position() == start, c.arrived) << "an arrived coin takes no step";
        for (int i = 0; Coin() && i < 100; ++i) Frames(1);
        EXPECT_EQ(Coin(), nullptr);
    }
}

TEST_F(FlyingCoinTest, ACoinWithoutATargetVanishes) {
    // Six units away, the coin is still nearly 5 from the goal after its first step and three
    // frames, so arrival cannot explain why it vanishes later.
    coins->StartCoinMove(goal + glm::vec3(0, 0, 6));
    Frames(3);
    ASSERT_NE(Coin(), nullptr);
    engine->scene().Destroy(counter);
    Frames(2);
    EXPECT_EQ(Coin(), nullptr);
    EXPECT_EQ(engine->scheduler().RoutineCount(), 0u);
}

// The image is spawned under the canvas group's object with its pivot on the pixel where the world object
// is seen, on the canvas itself and on a moved, enlarged panel.
TEST_F(PresentationTest, CollectableImageSpawnsUnderTheCanvasAtTheScreenPoint) {
    GameObject* camObject = Make("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform().SetPosition({0, 3, -10});
    auto* cam = camObject->AddComponent<platform::Camera>();
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::CanvasGroup>();
    GameObject* panel = Make("Panel", canvas);
    panel->AddComponent<platform::RectTransform>()->sizeDelta = {300, 300};
    panel->AddComponent<platform::CanvasGroup>();
    panel->transform().SetLocalPosition({50, -30, 0});
    panel->transform().SetLocalScale({2, 2, 1});
    // The template has a position of its own, (300, 300), which would show in the result if the
    // spawner did not place the image itself.
    ASSERT_NE(engine->assets().AddDocument("templates/UICoin.json", R"({"objects": [{"name": "UICoin",
        "transform": {"position": [300, 300, 0]},
        "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"}]}]})"),
              nullptr);
    GameObject* spot = Make("Crate");
    spot->transform().SetPosition({1, 2, 4});
    const glm::vec2 seen(cam->WorldToScreenPoint(spot->transform().position()));

    for (GameObject* parent : {canvas, panel}) {
        SCOPED_TRACE(parent->name);
        GameObject* spawner = Make("Spawner");
        auto* ui = spawner->AddComponent<Collectable_UI>();
        ui->canvas = parent->GetComponent<platform::CanvasGroup>();
        ui->coinSpwan.name = "UICoin";
        ui->coinSpwan.doc = engine->assets().Template("UICoin");
        Frames(1);
        // Capturing starts after the set-up frame, so the coordinates looked for below come from
        // the spawn.
        LogCapture log;
        ui->CoinSpawner(spot);
        GameObject* image = ui->newCollectionUIImage.Get();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->transform().parent(), &parent->transform());
        const platform::Rect r = image->GetComponent<platform::RectTransform>()->ScreenRect();
        const glm::vec2 centre = (r.min + r.max) * 0.5f;
        EXPECT_NEAR(centre.x, seen.x, 1e-2f);
        EXPECT_NEAR(centre.y, seen.y, 1e-2f);
        // The image takes on its parent's scale: the 40 unit width becomes 80 under the doubled
        // panel.
        EXPECT_NEAR(r.max.x - r.min.x, 40.0f * parent->transform().localScale().x, 1e-3f);
        EXPECT_EQ(ui->WorldToScreen, seen);
        EXPECT_EQ(ui->startingpos, seen);
        char line[64];
        std::snprintf(line, sizeof line, "(%.1f, %.1f)", seen.x, seen.y);
        EXPECT_TRUE(log.Contains(LogLevel::Info, line)) << line;
        Frames(10);
        const platform::Rect later = image->GetComponent<platform::RectTransform>()->ScreenRect();
        EXPECT_EQ(later.min, r.min) << "nothing moves it afterwards";
    }
}

// Scenes name these types; each loads by its name with its fields.
TEST_F(PresentationTest, EveryTypeLoadsByName) {
    // The type names are lookup keys and must match the registered spelling letter for letter, odd
    // ones included. The check is that the document is accepted; no object is created from it
    // here.
    const char* doc = R"({"objects": [{"name": "All", "components": [
      {"type": "EnvironmentManger", "sideEnvironment": []}, {"type": "FinishPlatForm", "changeAfter": 4},
      {"type": "BackgroundAndFog", "camColors": []}, {"type": "ChangRoadMaterial", "materialTypes": []},
      {"type": "GradiandColors", "gradiant": [], "gredColors": []},
      {"type": "ProgresBarColor", "Images": [], "colors": []},
      {"type": "PopUpAnimations", "ease": "OutBack"}, {"type": "PositionAnimation", "onStart": [0, 1]},
      {"type": "BonusAnimations", "sizePopup": [2, 2], "time": 1, "ease": "Punch"},
      {"type": "UpAnimation", "onY": 1, "time": 0.5, "ease": "Linear", "dropRange": 20},
      {"type": "Rotator", "rotationSpeed": [0, 90, 0]}, {"type": "RotationAnimation", "rotation": 45},
      {"type": "AnimationType", "rotationAngle": [0, 0, 10], "delay": 2},
      {"type": "PickUpUIMove", "TargetPositionLeft": -400, "TargetPositionTop": 100, "Speed": 2},
      {"type": "CoinCollecting", "time": 2}, {"type": "Collectable_UI", "speed": 3},
      {"type": "DropAnimation"}, {"type": "UIAnimator"}]}]})";
    EXPECT_NE(engine->assets().AddDocument("templates/AllPresentation.json", doc), nullptr)
        << engine->assets().lastError();
}

}  // namespace
}  // namespace game
