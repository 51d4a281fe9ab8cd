#pragma once
// A short notice (the "no advert" tip): Show() shows its panel for two seconds, then it hides itself.
// Showing it again while it is up restarts the two seconds. The most recently created notice is the
// one the game reaches through Instance.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace game {

class Tips final : public platform::Component {
public:
    static inline platform::Handle<Tips> Instance;

    platform::Handle<platform::GameObject> tips;
    float tipsTimer = 0.0f;

    static constexpr float kShowSeconds = 2.0f;

    static void Describe(platform::FieldList<Tips>& f) { f.Add("tips", &Tips::tips).Add("tipsTimer", &Tips::tipsTimer); }

    void Awake() override { Instance = this; }
    void Update() override;
    void Show();

    static void ResetStatics() { Instance.Reset(); }
};

}  // namespace game
