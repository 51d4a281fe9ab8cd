#pragma once
// The loading screen: loads the scene of build index `level` in the background and shows the progress
// on a slider and as a percentage. The engine's progress stops at 0.9 until the switch, so 0.9 counts
// as done: the bar is full and the label says 100% before the new scene replaces this one.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class AsyncOperation;
class Slider;
class Text;
}  // namespace platform

namespace game {

class LoadingBar final : public platform::Component {
public:
    int32_t level = 0;
    platform::Handle<platform::Slider> slider;
    platform::Handle<platform::Text> progressText;

    static void Describe(platform::FieldList<LoadingBar>& f) {
        f.Add("level", &LoadingBar::level).Add("slider", &LoadingBar::slider).Add("progressText", &LoadingBar::progressText);
    }

    void Start() override;
    void Update() override;

    // p x 100 in the float's general form (up to seven significant digits, not rounded to whole
    // percent) followed by "%".
    static std::string PercentText(float p);

private:
    void Show();

    std::shared_ptr<platform::AsyncOperation> load_;
};

}  // namespace game
