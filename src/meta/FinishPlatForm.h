#pragma once
// The finish platform's look: the theme's platform and mountain material, and either the level-complete
// look (texts and flag) or, on gift levels, the gift look (texts and the escaped people). Decided once,
// from the stored level counter and theme index as they are when the platform is created.
#include <cstdint>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace game {

class FinishPlatForm final : public platform::Component {
public:
    platform::Handle<platform::GameObject> bigMountain;
    std::vector<platform::Material> materialTypes;
    platform::Handle<platform::GameObject> levelComplteTexts, giftTexts, flag, escapedPeople;
    // Counters below this show the level-complete look; from it on, the gift look. Must match the level
    // counter from which the gift screen replaces the level-complete screen (4).
    int32_t changeAfter = 0;
    std::vector<platform::Handle<platform::GameObject>> finsihPlatforms;
    int32_t levelCount = 0;
    int32_t indexCount = 0;
    platform::Handle<platform::MeshRenderer> rends;  // the mountain's renderer

    static void Describe(platform::FieldList<FinishPlatForm>& f) {
        f.Add("bigMountain", &FinishPlatForm::bigMountain)
            .Add("materialTypes", &FinishPlatForm::materialTypes)
            .Add("levelComplteTexts", &FinishPlatForm::levelComplteTexts)
            .Add("giftTexts", &FinishPlatForm::giftTexts)
            .Add("flag", &FinishPlatForm::flag)
            .Add("escapedPeople", &FinishPlatForm::escapedPeople)
            .Add("changeAfter", &FinishPlatForm::changeAfter)
            .Add("finsihPlatforms", &FinishPlatForm::finsihPlatforms)
            .Add("levelCount", &FinishPlatForm::levelCount)
            .Add("indexCount", &FinishPlatForm::indexCount)
            .Method("UpdateMaterials", &FinishPlatForm::UpdateMaterials)
            .Method("ChangeEnvironemnt", &FinishPlatForm::ChangeEnvironemnt)
            .Method("ChangeMaterial", &FinishPlatForm::ChangeMaterial);
    }

    void Awake() override;
    // The look for the level counter, then the platform, then the mountain.
    void UpdateMaterials();
    // Hides every platform, then shows platform [indexCount].
    void ChangeEnvironemnt();
    // Shows the mountain with material [indexCount].
    void ChangeMaterial();
};

}  // namespace game
