#pragma once
// The scene-per-topic harness: one MainPanel in each of the scenes "main", "ExampleAD", "ExamplePay" and
// "ExampleGift", whose operations the scenes' buttons call. When its scene starts it puts seven logging
// handlers into the channel's slots (login, SDK start, video, redeem, payment) and takes them back when
// its scene goes.
//
// The redeem code that Gift sends is the scene's (testRedeemCode), so it exists only in the harness's
// scene data, never in the game's code.
#include <cstdint>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class MainPanel final : public platform::Component {
public:
    std::string testRedeemCode;

    static void Describe(platform::FieldList<MainPanel>& f);

    void Start() override;
    void OnDestroy() override;

    void Login();
    void GoToADPanel();
    void GoToPayPanel();
    void GoToGiftPanel();
    void BackMainPanel();
    void Exit();
    void ShowBanner();
    void ShowInters();
    void ShowRewardVideo();
    void Gift();
    void Pay();
};

}  // namespace game
