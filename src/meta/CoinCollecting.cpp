#include "meta/CoinCollecting.h"

#include <glm/geometric.hpp>

#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

// The screen pixel of an object: a UI element's pivot on a screen-space canvas, otherwise its world x, y
// read as pixels (which is what they are for a UI laid out in pixels).
glm::vec2 ScreenPointOf(const platform::GameObject& go) {
    if (const platform::Canvas* canvas = platform::RootCanvasOf(go); canvas && !canvas->worldSpace)
        if (auto frame = platform::FrameOf(go)) return frame->origin * canvas->scaleFactor();
    return glm::vec2(go.transform().position());
}

}  // namespace

void CoinCollecting::Start() {
    if (!cam) cam = platform::Camera::main();
}

bool CoinCollecting::TargetPoint(glm::vec3& out) const {
    const platform::Camera* c = cam.Get();
    const platform::GameObject* t = target.Get();
    if (!c || !t) return false;
    const glm::vec2 screen = ScreenPointOf(*t);
    out = c->ScreenToWorldPoint(glm::vec3(screen, c->transform()->position().z));
    return true;
}

void CoinCollecting::StartCoinMove(const glm::vec3& inital) {
    if (!coin) {
        platform::Log::Error("CoinCollecting on \"" + name() + "\": no coin template");
        return;
    }
    if (!cam) cam = platform::Camera::main();
    if (!cam || !target) {
        platform::Log::Error("CoinCollecting on \"" + name() + "\": " + (cam ? "target is not set" : "no camera"));
        return;
    }
    platform::GameObject* copy =
        engine().assets().Instantiate(*coin.doc, engine().scene(), transform()->position(), glm::quat(1, 0, 0, 0),
                                      transform());
    if (!copy) return;  // the template failed to build: reported by the asset library
    platform::StartRoutine(this, MoveCoin(copy, inital));
}

platform::Routine CoinCollecting::MoveCoin(platform::Handle<platform::GameObject> copy, glm::vec3 inital) {
    if (platform::GameObject* go = copy.Get()) go->transform().SetPosition(inital);
    for (;;) {
        platform::GameObject* go = copy.Get();
        glm::vec3 goal;
        if (!go || go->destroying()) co_return;
        if (!TargetPoint(goal)) {  // the camera or the target went away: nowhere to fly
            engine().scene().Destroy(go);
            co_return;
        }
        const glm::vec3 position = go->transform().position();
        if (glm::distance(position, goal) <= kArriveDistance) {
            engine().scene().Destroy(go);
            co_return;
        }
        go->transform().SetPosition(position + (goal - position) * time * engine().time().deltaTime);
        co_await platform::WaitForEndOfFrame{};
    }
}

}  // namespace game
