// Cost of the scene core: one engine frame over N objects with one per-frame component each, against a
// plain loop of virtual calls doing the same work (goal: the 10,000-object frame within 3x of the loop,
// growing linearly), and spawning a nested template of about 200 objects (goal: under 0.5 ms). Spawning
// 200 copies of the game's own bullet template is measured in GameSpawnBench.cpp (BM_Spawn200).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineTypes.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {

using namespace platform;

// ---- per-frame cost ----

}  // namespace

// The baseline must make real virtual calls. With the classes in an anonymous namespace and a single
// final override, the compiler sees the whole hierarchy and turns the loop into plain increments; here
// the hierarchy is open and a second override exists, so every call goes through the vtable, as the
// scene's calls do.
namespace scene_bench {
struct PlainBehaviour {
    virtual ~PlainBehaviour() = default;
    virtual void Update() = 0;
};
struct PlainCounter : PlainBehaviour {
    void Update() override { ++count; }
    int64_t count = 0;
};
struct PlainDoubleCounter : PlainBehaviour {
    void Update() override { count += 2; }
    int64_t count = 0;
};
}  // namespace scene_bench

namespace {

void BM_PlainVirtualLoop(benchmark::State& state) {
    using namespace scene_bench;
    std::vector<std::unique_ptr<PlainBehaviour>> objects;
    for (int64_t i = 0; i < state.range(0); ++i) {
        if (state.range(0) < 0) objects.push_back(std::make_unique<PlainDoubleCounter>());  // never taken
        else objects.push_back(std::make_unique<PlainCounter>());
    }
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

class BenchCounter final : public Component {
public:
    void Update() override { ++count; }
    int64_t count = 0;
};

void BM_Frame(benchmark::State& state) {
    Engine engine;
    for (int64_t i = 0; i < state.range(0); ++i) engine.scene().CreateObject("obj")->AddComponent<BenchCounter>();
    engine.RunFrame(1.0f / 60.0f);  // every Start runs here, outside the measurement
    for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---- spawning ----

// Stand-ins with a few fields of each kind a renderer and a collider have, so the figure measures the
// loader and the scene, whatever the render and physics components cost.
enum class BenchShape { Box, Sphere, Capsule };
}  // namespace

template <>
struct platform::EnumNames<BenchShape> {
    static constexpr std::pair<const char*, BenchShape> values[] = {
        {"Box", BenchShape::Box}, {"Sphere", BenchShape::Sphere}, {"Capsule", BenchShape::Capsule}};
};

namespace {

class BenchMesh final : public Component {
public:
    std::string mesh = "box";
    Color color;
    bool castShadows = true;
    float metallic = 0.0f;
    static void Describe(FieldList<BenchMesh>& f) {
        f.Add("mesh", &BenchMesh::mesh)
            .Add("color", &BenchMesh::color)
            .Add("castShadows", &BenchMesh::castShadows)
            .Add("metallic", &BenchMesh::metallic);
    }
};

class BenchCollider final : public Component {
public:
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    bool isTrigger = false;
    int32_t mask = -1;
    BenchShape shape = BenchShape::Box;
    Handle<GameObject> owner;
    static void Describe(FieldList<BenchCollider>& f) {
        f.Add("size", &BenchCollider::size)
            .Add("center", &BenchCollider::center)
            .Add("isTrigger", &BenchCollider::isTrigger)
            .Add("mask", &BenchCollider::mask)
            .Add("shape", &BenchCollider::shape)
            .Add("owner", &BenchCollider::owner);
    }
};

const bool kRegistered = [] {
    TypeRegistry::Get().Register<BenchCounter>("BenchCounter");
    TypeRegistry::Get().Register<BenchMesh>("BenchMesh");
    TypeRegistry::Get().Register<BenchCollider>("BenchCollider");
    return true;
}();

// A root with 20 children of 9 grandchildren each (201 objects), every one with a mesh and a collider.
std::string NestedTemplate(const std::string& meshComponent, const std::string& colliderComponent) {
    auto object = [&](const std::string& name, int i, const std::string& children) {
        std::string s = R"({"name": ")" + name + R"(", "tag": "Prop", "layer": 2, "transform": {"position": [)" +
                        std::to_string(i % 7) + ", 0.5, " + std::to_string(i) +
                        R"(], "rotation": [0, )" + std::to_string(i * 10 % 360) + R"(, 0], "scale": [1, 1.5, 1]},)" +
                        R"("components": [)" + meshComponent + ", " + colliderComponent + "]";
        if (!children.empty()) s += R"(, "children": [)" + children + "]";
        return s + "}";
    };
    std::string children;
    for (int c = 0; c < 20; ++c) {
        std::string grand;
        for (int g = 0; g < 9; ++g) grand += (g ? ", " : "") + object("leaf" + std::to_string(g), g, "");
        children += (c ? ", " : "") + object("branch" + std::to_string(c), c, grand);
    }
    return R"({"objects": [)" + object("root", 0, children) + "]}";
}

const char* kBenchMesh = R"({"type": "BenchMesh", "mesh": "crate", "color": "#c08040", "castShadows": false, "metallic": 0.2})";
const char* kBenchCollider =
    R"({"type": "BenchCollider", "size": [1, 2, 1], "center": [0, 1, 0], "isTrigger": true, "mask": 5, "shape": "Capsule", "owner": "@root"})";
const char* kEngineMesh =
    R"({"type": "MeshRenderer", "mesh": "box", "materials": [{"color": "#c08040"}], "castShadows": false})";
const char* kEngineCollider = R"({"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0], "isTrigger": true})";

void SpawnBench(benchmark::State& state, const std::string& text, bool timeDestroy) {
    RegisterEngineTypes();
    Engine engine;
    const TemplateDoc* doc = engine.assets().AddDocument("templates/bench_nested.json", text);
    if (!doc) {
        state.SkipWithError(engine.assets().lastError().c_str());
        return;
    }
    Scene& scene = engine.scene();
    for (auto _ : state) {
        GameObject* root = engine.assets().Instantiate(*doc, scene, {1, 0, 2}, glm::quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(root);
        if (!timeDestroy) state.PauseTiming();
        scene.Destroy(root);
        scene.FlushDestroyed();
        if (!timeDestroy) state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(doc->objects.size());
}

void BM_SpawnNested201(benchmark::State& state) {
    SpawnBench(state, NestedTemplate(kBenchMesh, kBenchCollider), false);
}
BENCHMARK(BM_SpawnNested201)->Unit(benchmark::kMicrosecond);

void BM_Spawn200AndDestroy(benchmark::State& state) {
    SpawnBench(state, NestedTemplate(kBenchMesh, kBenchCollider), true);
}
BENCHMARK(BM_Spawn200AndDestroy)->Unit(benchmark::kMicrosecond);

// The same with the engine's own renderer and collider, which also join the physics world.
void BM_Spawn200EngineComponents(benchmark::State& state) {
    SpawnBench(state, NestedTemplate(kEngineMesh, kEngineCollider), false);
}
BENCHMARK(BM_Spawn200EngineComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
