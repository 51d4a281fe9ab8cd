// The scene walk that feeds the GL pass: what is drawn and what is skipped, composites and figures
// expanded into instances, particles, world labels, the light, fog and culling; every mesh name the
// content uses drawn, and a theme's busiest frame within its draw calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderModel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/CharacterPose.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/RendererScene.h"
#include "platform/time/Time.h"
#include "platform/ui/WorldText.h"

namespace platform::sdl {
namespace {

// Builds small scenes in a real Engine, runs SceneCollector over them and inspects the resulting
// SceneFrame: mesh batches, particles, glyphs, view and the culled count. A test adds objects,
// calls Collect and only then reads the frame, which is filled afresh on each call and does not
// add up. Objects stay in the scene for the whole test, so those that should not count in a later
// Collect are switched off. The engine's own frame loop is not run; where time matters, a test
// sets it by hand. All positions are chosen against the one camera set up here.
class RendererSceneTest : public testing::Test {
protected:
    RendererSceneTest() {
        atlas.OpenFiles("", "");
        GameObject* cam = engine.scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetLocalPosition({0, 5, -10});
        // A positive pitch looks down. From a height of 5 at 20 degrees, the line of sight meets
        // the ground about 13.7 units ahead, near z = 3.7, and +Z is forward.
        cam->transform().SetLocalEulerAngles({20, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color::FromHex(0x7ec8f0);
        // Far beyond the most distant object placed here (z = 120), so the far plane does not
        // decide what is drawn; fog and the sides of the view do.
        camera->farClip = 500;
    }
    // The object is named after its mesh, which the crowd test uses to find its figures again. The
    // position is local, so under a parent it moves with that parent.
    GameObject* Add(const char* mesh, glm::vec3 at, Transform* parent = nullptr, Color colour = {1, 0, 0, 1}) {
        GameObject* go = engine.scene().CreateObject(mesh, parent);
        go->transform().SetLocalPosition(at);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->mesh = mesh;
        Material m;
        m.color = colour;
        mr->materials = {m};
        return go;
    }
    // Opaque batches fill the first kMeshCount slots and see-through ones the next, so a glass box
    // and a solid box are counted apart.
    size_t Count(MeshId mesh, bool transparent = false) const {
        return frame.meshes.batches()[(transparent ? kMeshCount : 0) + static_cast<int>(mesh)].instances.size();
    }
    // The aspect is 0.5625, a portrait screen: the view is narrow from side to side, which matters
    // for the objects placed off to the side.
    void Collect() { collector.Collect(engine, 540.0f / 960.0f, atlas, frame); }

    Engine engine;
    Camera* camera = nullptr;
    FontAtlas atlas{256};
    SceneCollector collector;
    SceneFrame frame;
};

TEST_F(RendererSceneTest, DrawsWhatIsVisibleAndSkipsWhatIsHidden) {
    Add("box", {0, 0, 10});
    Add("box", {1, 0, 10})->SetActive(false);
    GameObject* parent = engine.scene().CreateObject("parent");
    Add("box", {2, 0, 10}, &parent->transform());
    parent->SetActive(false);  // a child of an inactive object
    Add("box", {3, 0, 10})->GetComponent<MeshRenderer>()->SetEnabled(false);
    Add("box", {0, 0, -40});   // behind the camera
    Add("box", {300, 0, 10});  // far off to the side
    Collect();
    EXPECT_EQ(Count(MeshId::Box), 1u);
    // Of the six boxes, one is drawn and three are switched off in different ways. Only the two
    // that are active but out of view count as culled.
    EXPECT_EQ(frame.culled, 2);
    EXPECT_TRUE(frame.view.hasCamera);
    EXPECT_EQ(frame.view.clearColor, camera->backgroundColor);
    EXPECT_NEAR(frame.view.eye.y, 5.0f, 1e-5f);
}

TEST_F(RendererSceneTest, WhatTheFogHidesIsNotDrawnWhenTheFogIsTheSky) {
    engine.render().fog = true;
    engine.render().fogStart = 20;
    engine.render().fogEnd = 60;
    // Skipping is allowed only because the fog matches the camera's background: the box at z = 100
    // is about 110 units away, well past the fog's end at 60, and would look just like the sky.
    engine.render().fogColor = camera->backgroundColor;
    Add("box", {0, 0, 30});
    Add("box", {0, 0, 100});
    Collect();
    EXPECT_EQ(Count(MeshId::Box), 1u);
    EXPECT_TRUE(frame.view.fog);
    EXPECT_FLOAT_EQ(frame.view.fogEnd, 60.0f);

    // A fog of another colour paints the far box in that colour, so it must still be drawn.
    engine.render().fogColor = {0.5f, 0.5f, 0.5f, 1};
    Collect();
    EXPECT_EQ(Count(MeshId::Box), 2u);
}

TEST_F(RendererSceneTest, CompositesBecomeTheirMeshesAndFarOnesTheirCoarseCuts) {
    Add("tree", {3, 0, 10});
    // The same tree about 70 units from the camera instead of about 20, so the two fall on either
    // side of the switch to the coarse cut.
    Add("tree", {3, 0, 60});
    Add("gate", {0, 1.5f, 12});
    Add("door", {-3, 2, 12});
    Add("sphere", {0, 1, 5});
    GameObject* card = engine.scene().CreateObject("card");
    card->transform().SetLocalPosition({0, 1, 6});
    card->AddComponent<SpriteRenderer>()->color = {0, 1, 0, 1};
    {
        LogCapture log;
        Add("teapot", {1, 1, 8});
        Collect();
        // The second Collect shows that the complaint is remembered by name, and that the counts
        // below belong to one frame and are not doubled.
        Collect();
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one line per unknown mesh name, not per frame";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "teapot"));
    }
    EXPECT_EQ(Count(MeshId::Tree), 1u);
    EXPECT_EQ(Count(MeshId::TreeLow), 1u);
    EXPECT_EQ(Count(MeshId::GateFrame), 1u);
    // This box is one of the gate's two parts, while the opaque box below stands in for the
    // teapot. Looking at one half of the batches at a time keeps them apart.
    EXPECT_EQ(Count(MeshId::Box, true), 1u) << "the gate's see-through panel";
    EXPECT_EQ(Count(MeshId::Door), 1u);
    EXPECT_EQ(Count(MeshId::Sphere), 1u);
    EXPECT_EQ(Count(MeshId::Box), 1u) << "the unknown mesh, drawn as a box";
    EXPECT_EQ(Count(MeshId::Quad), 1u) << "the sprite, as a tinted card";
}

TEST_F(RendererSceneTest, FiguresArePosedFromTheNearestAnimatorThatIsDriven) {
    Engine& e = engine;
    GameObject* squad = e.scene().CreateObject("Player");
    squad->transform().SetLocalPosition({0, 0, 5});
    Animator* driven = squad->AddComponent<Animator>();
    GameObject* member = Add("character", {0, 0, 0}, &squad->transform(), Color::FromHex(0x3f8cff));
    Animator* own = member->AddComponent<Animator>();
    // No parameter has been set on the member's animator yet, and that is what makes it give way.
    // With no other animator to turn to, it is used all the same.
    EXPECT_EQ(PosingAnimator(own, driven), driven) << "an empty animator defers to the squad's";
    EXPECT_EQ(PosingAnimator(own, nullptr), own);
    EXPECT_EQ(PosingAnimator(nullptr, driven), driven);
    // Setting a single parameter is enough to make an animator count as driven.
    own->SetBool("Dead", true);
    EXPECT_EQ(PosingAnimator(own, driven), own) << "one the game drives itself is its own";

    Collect();
    // Body and head, four limbs and a gun, and a ground shadow.
    EXPECT_EQ(Count(MeshId::Capsule), 1u);
    EXPECT_EQ(Count(MeshId::Sphere), 1u);
    // Four limbs and the gun are all boxes, hence five in a single batch.
    EXPECT_EQ(Count(MeshId::Box), 5u);
    EXPECT_EQ(Count(MeshId::Disc, true), 1u);

    // Limbs follow the figure's object: all parts within reach of it.
    for (const MeshInstance& inst : frame.meshes.batches()[static_cast<int>(MeshId::Box)].instances) {
        const glm::vec3 at(inst.row0[3], inst.row1[3], inst.row2[3]);
        // The squad stands at z = 5 and the member at its local origin. If the parent's transform
        // were left out, the parts would be about 5 units away and fail this check.
        EXPECT_LT(glm::length(at - glm::vec3(0, 0.7f, 5)), 1.0f);
    }
}

TEST_F(RendererSceneTest, AKilledFigureReadsDeadFromTheFrameItDies) {
    // Two enemies side by side; one is killed. Its colours darken in the very frame the kill lands
    // and keep darkening while it falls; the living one keeps its colours.
    const Color red{0.9f, 0.2f, 0.2f, 1};
    GameObject* alive = Add("enemy", {-1, 0, 5}, nullptr, red);
    GameObject* killed = Add("enemy", {1, 0, 5}, nullptr, red);
    alive->AddComponent<Animator>()->SetBool("Move", true);
    Animator* dying = killed->AddComponent<Animator>();
    dying->SetBool("Move", true);
    // The body is the one capsule of each figure; tell them apart by where they stand.
    auto bodyBrightness = [&](float x) {
        for (const MeshInstance& inst : frame.meshes.batches()[static_cast<int>(MeshId::Capsule)].instances)
            if ((inst.row0[3] > 0.0f) == (x > 0.0f))  // on the same side of the road as x
                return inst.color[0] + inst.color[1] + inst.color[2];
        ADD_FAILURE() << "no body near x=" << x;
        // Reached only after the failure is recorded; the value just lets the lambda return.
        return 0.0f;
    };
    engine.time().time = 1.0f;
    Collect();
    const float before = bodyBrightness(1), living = bodyBrightness(-1);
    // Same material and both alive, so the two bodies must match before one of them can serve as
    // the reference for the other.
    EXPECT_FLOAT_EQ(before, living);

    dying->SetBool("Dead", true);
    // Only 0.02 seconds after the first sample, so a slow fade starting from the living colour
    // would not be dark enough yet.
    engine.time().time = 1.02f;
    Collect();
    const float atOnce = bodyBrightness(1);
    EXPECT_LT(atOnce, 0.85f * before) << "dark in the frame it died";
    EXPECT_FLOAT_EQ(bodyBrightness(-1), living);

    // A later moment of the same fall, 0.48 seconds after the previous sample, with no further
    // change to the animator.
    engine.time().time = 1.5f;
    Collect();
    EXPECT_LT(bodyBrightness(1), atOnce) << "and darker as it falls";
}

// Shared by the drawing test and the culling test, so a name added here is covered by both.
constexpr const char* kNewNames[] = {
    "character_soldier", "character_ninja", "character_robot", "character_knight", "character_wizard",
    "character_pirate",  "boss_ogre",       "boss_golem",      "boss_yeti",        "boss_demon",
    "boss_lava",         "flyer_bee",       "flyer_drone",     "flyer_ghost",      "flyer_bat",
    "flyer_phoenix",     "bush",            "cactus",          "rock",             "pine_snow",
    "snowman",           "crystal",         "mushroom",        "tree_dead",        "lava_rock",
    "mountain",          "flag",            "coin",            "giftbox"};

TEST_F(RendererSceneTest, EveryNewMeshNameIsDrawnWithoutComplaint) {
    LogCapture log;
    for (const char* name : kNewNames) {
        GameObject* go = Add(name, {0, 1, 12});
        Collect();
        EXPECT_GT(frame.meshes.instanceCount(), 0) << name;
        EXPECT_EQ(frame.culled, 0) << name;
        // Each object is switched off before the next is added. Otherwise an earlier mesh would
        // keep the instance count above zero and hide a name that draws nothing.
        go->SetActive(false);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "no \"unknown mesh\" line";
}

TEST_F(RendererSceneTest, NewMeshesAreCulledByTheirOwnBounds) {
    for (const char* name : kNewNames) {
        GameObject* go = Add(name, {0, 1, -40});  // behind the camera
        Collect();
        EXPECT_EQ(frame.meshes.instanceCount(), 0) << name;
        // Exactly one, even for a gift box with two parts or a figure with many: objects are
        // culled whole, not part by part.
        EXPECT_EQ(frame.culled, 1) << name;
        go->SetActive(false);
    }
    // A mountain scaled up to the horizon: its origin is outside the view but its flank is in it.
    GameObject* mountain = Add("mountain", {45, 0, 80});
    // The mesh is at most 1 wide and about 0.7 high, so this makes it up to 60 wide and about 28
    // high. Standing at x = 45 it reaches in to roughly x = 15, while at x = 120 below it gets no
    // closer than about x = 90.
    mountain->transform().SetLocalScale({60, 40, 60});
    Collect();
    EXPECT_EQ(Count(MeshId::Mountain), 1u);
    EXPECT_EQ(Count(MeshId::MountainCap), 1u);
    mountain->transform().SetLocalPosition({120, 0, 80});
    Collect();
    EXPECT_EQ(Count(MeshId::Mountain), 0u);
    // The mountain and its cap leave together and count once.
    EXPECT_EQ(frame.culled, 1);
}

TEST_F(RendererSceneTest, CompositesSwitchToTheirCoarseCutFarAway) {
    Add("bush", {2, 0, 10});
    Add("bush", {2, 0, 60});
    Add("coin", {-2, 1, 10});
    Add("coin", {-2, 1, 60});
    Add("rock", {0, 0, 60});
    // The near pair is some 20 units from the camera and the far pair about 70, so the test fixes
    // only that the switch lies somewhere between.
    Collect();
    EXPECT_EQ(Count(MeshId::Bush), 1u);
    EXPECT_EQ(Count(MeshId::BushLow), 1u);
    EXPECT_EQ(Count(MeshId::Coin), 1u);
    EXPECT_EQ(Count(MeshId::CoinLow), 1u);
    EXPECT_EQ(Count(MeshId::Rock), 1u) << "no coarse cut: the same mesh";
}

TEST_F(RendererSceneTest, AGiftBoxTakesItsRibbonFromTheSecondMaterial) {
    GameObject* gift = Add("giftbox", {0, 0, 8}, nullptr, {0.2f, 0.4f, 1.0f, 1});
    Collect();
    ASSERT_EQ(Count(MeshId::Giftbox), 1u);
    ASSERT_EQ(Count(MeshId::GiftRibbon), 1u);
    // Returns a copy from the current frame, so it has to be called again after each Collect. The
    // batch must not be empty, which the asserts above make sure of.
    const auto ribbon = [&] { return frame.meshes.batches()[static_cast<int>(MeshId::GiftRibbon)].instances[0]; };
    EXPECT_FLOAT_EQ(ribbon().color[0], 1.0f) << "white by default";
    Material gold;
    gold.color = {1.0f, 0.8f, 0.1f, 1.0f};
    // The material list is read again on every Collect, so adding to it is all that is needed to
    // recolour the ribbon.
    gift->GetComponent<MeshRenderer>()->materials.push_back(gold);
    Collect();
    EXPECT_FLOAT_EQ(ribbon().color[2], 0.1f);
    // The box still has the blue of the first material, so the second one reaches the ribbon only.
    EXPECT_FLOAT_EQ(frame.meshes.batches()[static_cast<int>(MeshId::Giftbox)].instances[0].color[2], 1.0f);
}

TEST_F(RendererSceneTest, LavaGlowsByItselfAndFlyersCastNoShadow) {
    Add("boss_lava", {0, 0, 14}, nullptr, Color::FromHex(0x3a2c2a));
    Add("flyer_bat", {2, 2, 8});
    Collect();
    float glow = 0.0f;
    // Looks for the strongest red emission in all batches, as the glowing parts may be of any
    // mesh. Add sets only a colour on the material, so the glow has to come from the figure
    // itself.
    for (const InstanceBatch& b : frame.meshes.batches())
        for (const MeshInstance& inst : b.instances) glow = std::max(glow, inst.emission[0]);
    EXPECT_GT(glow, 0.3f) << "its lava glows though the material has no emission";
    EXPECT_EQ(Count(MeshId::Disc, true), 1u) << "the boss's shadow only";
}

// A crowd costs no more draws than one of its members, and the busiest frame of each theme (squad,
// enemies, a boss, flying enemies, its scenery, coins, gates) leaves room within 30 draw calls for the
// particles, the world labels and the UI.
TEST_F(RendererSceneTest, ACrowdAndAThemesBusiestFrameStayWithinTheDrawCalls) {
    GameObject* one = Add("character_knight", {0, 0, 4});
    Collect();
    // The baseline: how many meshes, opaque and see-through, a single knight is made of.
    const int single = frame.meshes.nonEmptyBatchCount();
    one->SetActive(false);
    // Rows of five, using whole-number division for the depth: i = 7 gives x = 0 and z = 3 + 1 =
    // 4.
    for (int i = 0; i < 20; ++i) Add("character_knight", {(i % 5) - 2.0f, 0, 3.0f + i / 5});
    Collect();
    // Equal and not merely close, because colour and placement belong to each instance and only
    // the mesh and its transparency open a new batch.
    EXPECT_EQ(frame.meshes.nonEmptyBatchCount(), single);
    // Clears away the whole crowd by name, or its batches would be counted again in every theme
    // below.
    for (GameObject* root : engine.scene().RootObjects())
        if (root->name == "character_knight") root->SetActive(false);

    const struct {
        const char* boss;
        const char* flyer;
        const char* scenery[3];
    } themes[] = {{"boss_ogre", "flyer_bee", {"tree", "bush", "mushroom"}},
                  {"boss_golem", "flyer_drone", {"cactus", "rock", "flag"}},
                  {"boss_yeti", "flyer_ghost", {"pine_snow", "snowman", "crystal"}},
                  {"boss_demon", "flyer_bat", {"tree_dead", "rock", "crystal"}},
                  {"boss_lava", "flyer_phoenix", {"lava_rock", "rock", "tree_dead"}}};
    const char* squad[] = {"character", "character_soldier", "character_ninja", "character_robot",
                           "character_knight", "character_wizard", "character_pirate"};
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.boss);
        // Everything in a theme hangs from this object, so one SetActive(false) at the end removes
        // it all before the next theme.
        GameObject* level = engine.scene().CreateObject("level");
        Transform* at = &level->transform();
        // Three of each of the seven figures, in three rows: i = 8 is a soldier at x = -1.2, z =
        // 2.6.
        for (int i = 0; i < 21; ++i) Add(squad[i % 7], {(i % 7) * 0.6f - 1.8f, 0, 2.0f + (i / 7) * 0.6f}, at);
        // Alternates between z = 14 and z = 34, so near and distant enemies are in the frame
        // together.
        for (int i = 0; i < 6; ++i) Add("enemy", {i - 2.5f, 0, 14.0f + (i % 2) * 20.0f}, at);
        Add(theme.boss, {0, 0, 20}, at);
        for (int i = 0; i < 3; ++i) Add(theme.flyer, {i * 2.0f - 2.0f, 2.5f, 9.0f + i * 12.0f}, at);
        // Ten pieces of each kind, on alternating sides from z = 5 to z = 92. The depth matters: a
        // kind with a coarse cut can then need two batches, one near and one far.
        for (int i = 0; i < 30; ++i) Add(theme.scenery[i % 3], {(i % 2 ? 6.0f : -6.0f), 0, 5.0f + i * 3.0f}, at);
        for (int i = 0; i < 2; ++i)
            Add("mountain", {i ? 40.0f : -40.0f, 0, 120}, at)->transform().SetLocalScale({60, 40, 60});
        for (int i = 0; i < 6; ++i) Add("coin", {i - 2.5f, 1, 30}, at);
        Add("gate", {-1.5f, 1.5f, 16}, at);
        Add("giftbox", {2, 0, 12}, at);
        Add("box", {0, -0.5f, 40}, at)->transform().SetLocalScale({8, 1, 100});  // the road
        Collect();
        // 26 of the 30 draw calls, which leaves four for everything that is not a mesh.
        EXPECT_LE(frame.meshes.nonEmptyBatchCount(), 26);
        level->SetActive(false);
    }
}

TEST_F(RendererSceneTest, ParticlesLightAndLabels) {
    GameObject* fx = engine.scene().CreateObject("fx");
    fx->transform().SetLocalPosition({0, 1, 8});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Keeps the system from starting by itself, so the six particles counted below are those of
    // Emit.
    ps->playOnAwake = false;
    ps->startColor = {1, 0.5f, 0, 1};
    ps->Emit(6);

    GameObject* sun = engine.scene().CreateObject("sun");
    sun->transform().SetLocalEulerAngles({90, 0, 0});  // straight down
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.5f;

    GameObject* label = engine.scene().CreateObject("label");
    label->transform().SetLocalPosition({0, 2, 10});
    auto* text = label->AddComponent<WorldText>();
    text->text = "12";
    text->characterSize = 1.0f;
    // At this font size one characterSize unit equals one world unit per em, which the axis length
    // below checks.
    text->fontSize = 64;

    GameObject* shrunk = engine.scene().CreateObject("shrunk");
    shrunk->transform().SetLocalPosition({0, 2, 10});
    // A label scaled to nothing must give no glyphs at all, rather than glyphs of zero size.
    shrunk->transform().SetLocalScale(glm::vec3(0.0f));
    shrunk->AddComponent<WorldText>()->text = "99";

    Collect();
    ASSERT_EQ(frame.particles.size(), 6u);
    EXPECT_FLOAT_EQ(frame.particles[0].color[1], 0.5f);
    EXPECT_GT(frame.particles[0].size, 0.0f);

    EXPECT_TRUE(frame.view.hasLight);
    EXPECT_NEAR(frame.view.lightDirection.y, -1.0f, 1e-4f);
    // Intensity is already multiplied into the colour: a full red channel at 0.5 gives 0.5.
    EXPECT_NEAR(frame.view.lightColor.x, 0.5f, 1e-5f);

    ASSERT_EQ(frame.glyphs.size(), 2u) << "two digits; the shrunk label draws nothing";
    const WorldGlyphInstance& g = frame.glyphs[0];
    const glm::vec3 axisX(g.axisX[0], g.axisX[1], g.axisX[2]);
    const glm::vec3 axisY(g.axisY[0], g.axisY[1], g.axisY[2]);
    // The dot product of two unit vectors is 1 only when they point the same way; mirrored text
    // would give -1.
    EXPECT_NEAR(glm::dot(glm::normalize(axisX), frame.view.right), 1.0f, 1e-4f) << "faces the camera";
    EXPECT_NEAR(glm::dot(glm::normalize(axisY), frame.view.up), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(axisY), 1.0f, 1e-4f) << "characterSize units per em at font size 64";
    // The first glyph starts left of the label's origin and the last one ends right of it, so the
    // text straddles the position instead of starting there.
    EXPECT_LT(frame.glyphs[0].rect[0], 0.0f) << "centred on the label's position";
    EXPECT_GT(frame.glyphs[1].rect[2], 0.0f);
    EXPECT_FLOAT_EQ(g.origin[2], 10.0f);
}

TEST_F(RendererSceneTest, TheCoinPopupAtItsLargestStaysBelowACharactersHeight) {
    // The shipped popup: its label's size and the scale it grows to.
    std::ifstream in("assets/templates/effects/TextBonus.json");
    ASSERT_TRUE(in) << "run from the repository root";
    const nlohmann::json doc = nlohmann::json::parse(in);
    // Points into doc, which has to stay alive and unchanged while the label's values are read
    // below.
    const nlohmann::json* label = nullptr;
    float grown = 0.0f;
    for (const nlohmann::json& c : doc["objects"][0]["components"]) {
        if (c["type"] == "WorldText") label = &c;
        if (c["type"] == "TextBonus")
            for (const auto& v : c["scaleFactor"]) grown = std::max(grown, v.get<float>());
    }
    // Both asserts guard what follows: without a WorldText entry the pointer would be null, and a
    // scale of zero would draw no glyphs.
    ASSERT_NE(label, nullptr);
    ASSERT_GT(grown, 0.0f);

    GameObject* popup = engine.scene().CreateObject("TextBonus");
    popup->transform().SetLocalPosition({0, 2, 8});
    popup->transform().SetLocalScale(glm::vec3(grown));
    auto* text = popup->AddComponent<WorldText>();
    text->text = "+120";
    text->characterSize = (*label)["characterSize"];
    text->fontSize = (*label)["fontSize"];
    text->faceCamera = true;
    Collect();
    ASSERT_EQ(frame.glyphs.size(), 4u);
    float bottom = 1e9f, top = -1e9f, perEm = 0.0f;
    for (const WorldGlyphInstance& g : frame.glyphs) {
        // Glyph rectangles are in ems, so the lowest bottom and highest top give the text's height
        // in ems. Multiplied by perEm it becomes world units: 0.7 em at 1.2 units per em would be
        // 0.84.
        bottom = std::min(bottom, g.rect[1]);
        top = std::max(top, g.rect[3]);
        // Every glyph belongs to the same label, so they share one scale and it does not matter
        // which of them is kept.
        perEm = glm::length(glm::vec3(g.axisY[0], g.axisY[1], g.axisY[2]));
    }
    // The bounding sphere's centre is taken as half the height of a figure that stands on its
    // origin, so doubling it gives the full height.
    const float character = 2.0f * FigureBounds(FigureKind::Character).centre.y;
    ASSERT_GT(character, 1.0f);
    EXPECT_LT((top - bottom) * perEm, character) << "the digits";
    // Stricter than the check on the digits, as a full em is usually taller than the digits in it.
    EXPECT_LT(perEm, character) << "the whole line";
    EXPECT_GT((top - bottom) * perEm, 0.25f) << "still readable";
}

TEST_F(RendererSceneTest, WithoutACameraNothingIsPlacedInTheWorld) {
    // Only the component is switched off; its object stays active. That alone has to be enough to
    // leave the scene without a view.
    camera->SetEnabled(false);
    Add("box", {0, 0, 10});
    WorldText* label = engine.scene().CreateObject("label")->AddComponent<WorldText>();
    label->text.assign(1, '5');
    Collect();
    EXPECT_FALSE(frame.view.hasCamera);
    // The box stands where other tests see it drawn, so the missing camera is the only reason it
    // is absent.
    EXPECT_EQ(frame.meshes.instanceCount(), 0);
    EXPECT_TRUE(frame.glyphs.empty());
}

}  // namespace
}  // namespace platform::sdl
