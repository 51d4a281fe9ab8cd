#pragma once
// The harness's payment tab: buy one or five test coins, reset the count, redeem the code typed into the
// input field. The pay-result and redeem handlers go into the channel's slots when the scene starts and
// come out when the panel goes; the coins received here are counted in CoinCount and shown in CoinSum.
#include <cstdint>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace game {

class PayPanel final : public platform::Component {
public:
    platform::Handle<platform::Button> PayCoin1;
    platform::Handle<platform::Button> PayCoin5;
    platform::Handle<platform::Button> ResertButton;
    platform::Handle<platform::Button> ExchangeButton;
    platform::Handle<platform::InputField> GetGiftInputField;
    platform::Handle<platform::Text> CoinSum;
    int32_t CoinCount = 0;

    static void Describe(platform::FieldList<PayPanel>& f);

    void Start() override;
    void OnDestroy() override;

    void OnPayCoin1();
    void OnPayCoin5();
    void OnReset();
    void OnExchange();

    // The host's answers.
    void OnPayResult(int32_t code, const std::string& productId, const std::string& orderId);
    void OnRedeemResult(int32_t propNumber, const std::string& propType, const std::string& msg);
    // Credits a bought product: "Coin1" one coin, "Coin5" five; any other id nothing.
    void PayResults(const std::string& productId);

private:
    void Add(int32_t coins);
    void ShowCount();
};

}  // namespace game
