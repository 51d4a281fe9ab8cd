// The render model: camera projections, main-camera choice, particle systems over time, animator
// parameters, primitive mesh data and the render components read from a scene document.
#include "platform/render/RenderModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"  // the engine configuration holds these by unique_ptr
#include "platform/data/AssetLibrary.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/settings/SettingsStore.h"

namespace platform {
namespace {

// A fresh engine, and so a fresh scene, is built for each test, which keeps cameras made in one
// test out of the main-camera lookup of the next. Components are added through the scene, and time
// moves on only when a test runs frames.
class RenderTest : public ::testing::Test {
protected:
    // The body runs after the engine member is constructed and before the test, so the render
    // types are registered by the time a scene document names them. It runs again for each test of
    // the fixture in the same process.
    RenderTest() { RegisterRenderTypes(); }
    Camera* MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
        GameObject* go = engine.scene().CreateObject(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    }
    // Steps are a fixed 0.1 s, so the expected times below follow from the frame count: Frames(4)
    // moves the engine on by 0.4 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(0.1f);
    }
    Engine engine;
};

// The tolerance applies to each axis on its own, not to the distance between the points. The
// checks are non-fatal, so one call can report up to three failing axes, each labelled with what.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Points are given relative to the camera, turned into world space with the camera's own pose, and
// projected. Depth and round trip can then be checked against the offset alone, whatever the
// position and rotation of the case.
TEST_F(RenderTest, CameraMapsWorldToScreenAndBack) {
    Camera* cam = MakeCamera("Main Camera");
    struct Case {
        const char* what;
        glm::vec3 position, euler;
        bool orthographic;
    };
    const Case cases[] = {
        {"at the origin", {0, 0, 0}, {0, 0, 0}, false},
        {"behind and above the squad, looking down", {0, 8, -10}, {30, 0, 0}, false},
        {"turned and rolled", {3, -2, 5}, {10, 75, 20}, false},
        {"orthographic", {1, 2, 3}, {0, 45, 0}, true},
    };
    // Offsets in camera space: x right, y up, z forward. All have a positive z, so they lie in
    // front of the camera, and that z is the depth expected back from the projection.
    const glm::vec3 points[] = {{0, 0, 10}, {2.5f, -1, 30}, {-4, 6, 12}};
    for (const Case& c : cases) {
        cam->transform()->SetPosition(c.position);
        cam->transform()->SetEulerAngles(c.euler);
        cam->orthographic = c.orthographic;
        for (glm::vec3 offset : points) {
            // Rotate first, then translate. With the second case, the offset {0, 0, 10} is tilted
            // 30 degrees about x before the camera position {0, 8, -10} is added, and its depth
            // along the view is still 10.
            const glm::vec3 world = c.position + cam->transform()->rotation() * offset;
            const glm::vec3 screen = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, offset.z, 1e-3f) << c.what << ": z is the depth along the view";
            // The unprojection needs the depth in screen.z as well as the pixel position, because
            // one pixel covers a whole line of world points.
            ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f, c.what);
        }
        // Straight ahead is the middle of the screen.
        const glm::vec3 ahead = cam->WorldToScreenPoint(c.position + cam->transform()->forward() * 7.0f);
        // The screen here is 540 by 960, so its middle is {270, 480}; the third component is the 7
        // units travelled along the view.
        ExpectNear(ahead, {270, 480, 7}, 1e-3f, c.what);
        const Ray ray = cam->ScreenPointToRay({270, 480});
        ExpectNear(ray.direction, cam->transform()->forward(), 1e-4f, c.what);
    }

    // Perspective: a point right of and above the view axis lands right of and above the centre, and the
    // top edge of the view at depth d is d * tan(fov / 2) up.
    cam->orthographic = false;
    // The loop leaves the camera at the pose of its last case, {1, 2, 3} turned by 45 degrees.
    // Going back to the origin lets the points below be written directly in camera space.
    cam->transform()->SetPosition({0, 0, 0});
    cam->transform()->SetEulerAngles({0, 0, 0});
    // The angle is half of a 60 degree vertical field of view, so at depth 10 the view reaches
    // about 5.77 units up.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    ExpectNear(cam->WorldToScreenPoint({0, top, 10}), {270, 960, 10}, 1e-2f, "top edge");
    // The horizontal half-extent is the vertical one times the aspect ratio: 5.77 * 540 / 960 is
    // about 3.25 units at depth 10, which lands on x = 540.
    ExpectNear(cam->WorldToScreenPoint({top * 540.0f / 960.0f, 0, 10}), {540, 480, 10}, 1e-2f, "right edge");
    // At depth 0 a plain perspective divide would be a division by zero.
    EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint({1, 1, 0}).x)) << "a point in the camera plane stays finite";

    // The matrices a GL renderer uses agree with the same projection.
    const glm::vec4 clip = cam->ProjectionMatrix() * cam->ViewMatrix() * glm::vec4(2, 1, 10, 1);
    // Dividing by w gives -1..1 on both axes, which is moved to 0..1 and then scaled to pixels.
    // For x = 2 at depth 10 that is 2 / 3.25 = 0.616, then 0.808, then about 436 pixels. The depth
    // 10 is filled in by hand, so only x and y are really compared.
    const glm::vec3 viaMatrices((glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(540, 960), 10);
    ExpectNear(viaMatrices, cam->WorldToScreenPoint({2, 1, 10}), 1e-2f, "matrices");
}

// Cameras are taken out of the running one by one, by three different means: disabling the
// component, deactivating its object and destroying the object. Among untagged cameras the one
// created first is chosen.
TEST_F(RenderTest, MainCameraPrefersTheTaggedOneAndSkipsDisabledCameras) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), first);
    Camera* tagged = MakeCamera("Tagged", "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    engine.scene().Destroy(second->gameObject());
    // Destruction is deferred, so a frame has to pass before the camera is gone. The other two
    // still exist, but one is disabled and the other sits on an inactive object, so there is
    // nothing to fall back on.
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The numbers are chosen so that each count follows from burst, rate and lifetime alone. The same
// system is then reused for looping, stopping and the particle cap, so the order of the blocks
// matters.
TEST_F(RenderTest, ParticleSystemPlaysForItsDurationThenItsParticlesDie) {
    GameObject* go = engine.scene().CreateObject("Explosion");
    go->transform().SetPosition({0, 1, 0});
    auto* ps = go->AddComponent<ParticleSystem>();  // plays on activation by default
    ps->duration = 0.5f;
    ps->startLifetime = 0.3f;
    ps->emissionRate = 20;
    ps->burstCount = 5;
    ps->startSpeed = 2;
    // The component has been playing since it was added, with its default values. Clearing and
    // playing again makes the burst and the clock start from the values set above.
    ps->StopAndClear();
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particles().size(), 5u) << "the burst comes out at once";

    Frames(2);  // 0.2 s: 4 more from the rate
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 0.2f, 1e-4f);
    // 5 from the burst plus 0.2 s * 20 per second = 9. None has died yet, since the lifetime is
    // 0.3 s.
    EXPECT_EQ(ps->particles().size(), 9u);
    for (const Particle& p : ps->particles()) {
        EXPECT_LE(glm::length(p.velocity), 2.0f + 1e-4f);
        EXPECT_GT(p.velocity.z, 0.0f) << "emitted forward, inside the cone";
    }

    Frames(4);  // past 0.5 s: stopped, but the last particles still live
    EXPECT_FALSE(ps->isPlaying());
    // Six frames make 0.6 s, yet the clock stops at the duration and does not run past it.
    EXPECT_FLOAT_EQ(ps->time(), 0.5f);
    EXPECT_TRUE(ps->isAlive());
    // The clock stands at 0.6 s here. A particle emitted as late as 0.5 s dies by 0.8 s, so three
    // more frames, up to 0.9 s, are enough to empty the system.
    Frames(3);
    EXPECT_FALSE(ps->isAlive());
    EXPECT_TRUE(ps->particles().empty());

    ps->loop = true;  // a looping one goes on and bursts again each cycle
    ps->emissionRate = 0;
    ps->startLifetime = 10;
    ps->Play();
    // 1.1 s of 0.5 s cycles gives bursts at 0, 0.5 and 1.0 s: 3 * 5 = 15. The rate is 0 and the
    // lifetime is 10 s, so nothing else adds or removes particles.
    Frames(11);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particles().size(), 15u);
    // Stop ends emission only. The particles already out live on, unlike after StopAndClear.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());

    ps->maxParticles = 3;  // the cap holds whatever asks for more
    ps->StopAndClear();
    ps->Emit(10);
    EXPECT_EQ(ps->particles().size(), 3u);
}

TEST_F(RenderTest, AnimatorKeepsParametersByNameAndReadsUnknownOnesAsZero) {
    auto* anim = engine.scene().CreateObject("Squad")->AddComponent<Animator>();
    EXPECT_EQ(anim->GetFloat("Move"), 0.0f);
    EXPECT_FALSE(anim->GetBool("Dead"));
    EXPECT_EQ(anim->GetInteger("Pose"), 0);

    anim->SetFloat("Running", 1);
    anim->SetBool("Dead", true);
    anim->SetInteger("Pose", 3);
    EXPECT_EQ(anim->GetFloat("Running"), 1.0f);
    EXPECT_TRUE(anim->GetBool("Dead"));
    EXPECT_EQ(anim->GetInteger("Pose"), 3);
    EXPECT_EQ(anim->GetFloat("Dead"), 1.0f) << "a bool read as a float";
    EXPECT_EQ(anim->parameters().at("Running").type, AnimatorParameterType::Float);
    // Running, Dead and Pose. Reading the unknown "Move" at the top did not create an entry, or
    // there would be four.
    EXPECT_EQ(anim->parameters().size(), 3u);

    anim->SetTrigger("Win");
    EXPECT_TRUE(anim->IsTriggerSet("Win"));
    // IsTriggerSet only looks, so the trigger is still there for ConsumeTrigger, which reports it
    // and clears it in one call.
    EXPECT_TRUE(anim->ConsumeTrigger("Win"));
    EXPECT_FALSE(anim->ConsumeTrigger("Win")) << "a trigger fires once";
    anim->SetTrigger("Win");
    anim->ResetTrigger("Win");
    EXPECT_FALSE(anim->IsTriggerSet("Win"));

    anim->Play("Roll");
    anim->speed = 2;
    Frames(3);
    EXPECT_EQ(anim->currentState(), "Roll");
    // State time runs at the animator's speed: 3 frames * 0.1 s * 2 = 0.6 s.
    EXPECT_NEAR(anim->stateTime(), 0.6f, 1e-4f);
}

// Needs no engine or scene, because the primitives are looked up by name as plain vertex and index
// arrays.
TEST(PrimitiveMeshTest, PrimitivesAreClosedOutwardFacingAndOfTheDocumentedSize) {
    struct Case {
        const char* name;
        glm::vec3 extent;  // full size along x, y, z
    };
    const Case cases[] = {{"box", {1, 1, 1}},      {"sphere", {1, 1, 1}}, {"capsule", {1, 2, 1}},
                          {"cylinder", {1, 2, 1}}, {"plane", {10, 0, 10}}, {"quad", {1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData* m = FindPrimitiveMesh(c.name);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->positions.size(), m->normals.size());
        ASSERT_EQ(m->positions.size(), m->uvs.size());
        ASSERT_FALSE(m->indices.empty());
        ASSERT_EQ(m->indices.size() % 3, 0u);
        // Inverted limits, so the first vertex replaces both, and the loop ends with the bounding
        // box of the mesh.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < m->positions.size(); ++i) {
            lo = glm::min(lo, m->positions[i]);
            hi = glm::max(hi, m->positions[i]);
            EXPECT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-4f);
        }
        ExpectNear(hi - lo, c.extent, 1e-4f, c.name);
        ExpectNear((hi + lo) * 0.5f, {0, 0, 0}, 1e-4f, c.name);
        size_t outward = 0;
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            // Fatal checks, because the indices are used to read the position and normal arrays
            // just below.
            ASSERT_LT(m->indices[t], m->positions.size());
            ASSERT_LT(m->indices[t + 1], m->positions.size());
            ASSERT_LT(m->indices[t + 2], m->positions.size());
            const glm::vec3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]],
                            d = m->positions[m->indices[t + 2]];
            // The cross product points along the normals when the corners are wound in the
            // expected order; swapping two corners flips its sign. A triangle of zero area gives a
            // zero vector and is not counted, so collapsed triangles fail the test too.
            const glm::vec3 n = glm::cross(b - a, d - a);
            // Outward: along the vertex normals (for the flat shapes there is no inside to compare with).
            if (glm::dot(n, m->normals[m->indices[t]]) > 0.0f) ++outward;
        }
        EXPECT_EQ(outward, m->indices.size() / 3);
    }
    EXPECT_EQ(FindPrimitiveMesh("character"), nullptr) << "composites belong to the renderer";
}

TEST_F(RenderTest, RenderComponentsAndTheSceneLookComeFromData) {
    // The document goes through the same path as a scene file: it is parsed and stored under its
    // name, then built into the engine's scene. Values differ from case to case in form, such as
    // hex strings, arrays and plain numbers, to cover how each is read.
    const TemplateDoc* doc = engine.assets().AddDocument("scenes/look.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 50, "backgroundColor": "#204060", "clearFlags": "SolidColor", "farClip": 400}]},
      {"name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [{"type": "Light", "intensity": 1.2}]},
      {"name": "Road", "components": [{"type": "MeshRenderer", "mesh": "plane", "castShadows": false,
        "materials": [{"name": "RoadTheme2", "color": [0.2, 0.2, 0.25], "texture": "asphalt"}]}]},
      {"name": "Coin", "components": [{"type": "SpriteRenderer", "sprite": "coin", "color": "#ffd700"}]},
      {"name": "Squad", "components": [{"type": "Animator", "controller": "runner", "speed": 1.5}]},
      {"name": "Look", "components": [{"type": "RenderEnvironment",
        "settings": {"fog": true, "fogColor": "#204060", "fogStart": 20, "fogEnd": 120, "ambientColor": [0.5, 0.5, 0.5]}}]}
    ]})");
    ASSERT_NE(doc, nullptr) << engine.assets().lastError();
    ASSERT_TRUE(engine.assets().BuildScene(*doc, engine.scene()));
    Scene& scene = engine.scene();

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->name, "Main Camera");
    EXPECT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->backgroundColor, Color::FromHex(0x204060));
    EXPECT_EQ(cam->farClip, 400);
    EXPECT_FLOAT_EQ(scene.Find("Sun")->GetComponent<Light>()->intensity, 1.2f);
    MeshRenderer* road = scene.Find("Road")->GetComponent<MeshRenderer>();
    EXPECT_EQ(road->mesh, "plane");
    EXPECT_FALSE(road->castShadows);
    ASSERT_EQ(road->materials.size(), 1u);
    EXPECT_EQ(road->material().texture, "asphalt");
    EXPECT_EQ(scene.Find("Coin")->GetComponent<SpriteRenderer>()->color, Color::FromHex(0xffd700));
    EXPECT_EQ(scene.Find("Squad")->GetComponent<Animator>()->controller, "runner");

    // The RenderEnvironment component of the "Look" object puts its settings into the engine, so
    // they are read from there and not from the scene object.
    const RenderSettings& look = engine.render();
    EXPECT_TRUE(look.fog);
    EXPECT_EQ(look.fogColor, Color::FromHex(0x204060));
    EXPECT_FLOAT_EQ(look.FogFactor(10), 0.0f);
    // Linear between fogStart and fogEnd: (70 - 20) / (120 - 20) = 0.5. Distances before the start
    // give 0 and beyond the end give 1.
    EXPECT_FLOAT_EQ(look.FogFactor(70), 0.5f);
    EXPECT_FLOAT_EQ(look.FogFactor(500), 1.0f);
    RenderSettings off;
    EXPECT_FLOAT_EQ(off.FogFactor(500), 0.0f) << "no fog, no fog colour";
}

}  // namespace
}  // namespace platform
