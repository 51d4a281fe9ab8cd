#include "meta/Collectable_UI.h"

#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

// Moves a UI element (a child of `parent`) so that its pivot sits on a screen pixel. Only screen-space
// canvases map pixels to layout units directly; elsewhere the element keeps its template position.
void PlaceAtScreenPoint(platform::GameObject& element, const platform::GameObject& parent, glm::vec2 screen) {
    const platform::Canvas* root = platform::RootCanvasOf(element);
    if (!root || root->worldSpace) return;
    const auto frame = platform::FrameOf(element);
    const auto parentFrame = platform::FrameOf(parent);
    if (!frame || !parentFrame || !parentFrame->visible()) return;
    // The pivot's canvas point moves by the parent's scale times a change of local position.
    const glm::vec2 shift = (screen / root->scaleFactor() - frame->origin) / parentFrame->scale;
    platform::Transform& t = element.transform();
    t.SetLocalPosition(t.localPosition() + glm::vec3(shift, 0.0f));
}

}  // namespace

void Collectable_UI::CoinSpawner(platform::GameObject* spwanPos) {
    if (!cam) cam = platform::Camera::main();
    platform::CanvasGroup* group = canvas.Get();
    if (!spwanPos || !cam || !group || !coinSpwan) {
        platform::Log::Error("Collectable_UI on \"" + name() + "\": " +
                             (!spwanPos ? "no spawn position" : !cam ? "no camera" : !group ? "canvas is not set"
                                                                                            : "no coinSpwan template"));
        return;
    }
    WorldToScreen = glm::vec2(cam->WorldToScreenPoint(spwanPos->transform().position()));
    char line[64];
    std::snprintf(line, sizeof line, "(%.1f, %.1f)", WorldToScreen.x, WorldToScreen.y);
    platform::Log::Info(line);
    platform::GameObject& parent = *group->gameObject();
    platform::GameObject* image = engine().assets().Instantiate(*coinSpwan.doc, engine().scene(),
                                                                parent.transform().position(),
                                                                parent.transform().rotation(), &parent.transform());
    newCollectionUIImage = image;
    if (image) PlaceAtScreenPoint(*image, parent, WorldToScreen);
    startingpos = WorldToScreen;
}

}  // namespace game
