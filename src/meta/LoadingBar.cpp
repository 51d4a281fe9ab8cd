#include "meta/LoadingBar.h"

#include <algorithm>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

std::string LoadingBar::PercentText(float p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g%%", static_cast<double>(p * 100.0f));
    return buf;
}

void LoadingBar::Start() {
    // A bad index is reported by the scene manager and reads as done at once.
    load_ = engine().scenes().LoadSceneAsync(level);
    Show();  // the first frame already shows where the load stands
}

void LoadingBar::Update() {
    if (load_ && !load_->isDone) Show();
}

void LoadingBar::Show() {
    const float p = std::clamp(load_->progress / 0.9f, 0.0f, 1.0f);
    if (platform::Slider* s = slider.Get()) s->SetValue(p);
    if (platform::Text* t = progressText.Get()) t->text = PercentText(p);
}

}  // namespace game
