/*
 * Buys and redeems test coins and keeps the running count on screen. A button sends a request
 * through the facade; the answer comes back later through a channel slot and, if it succeeded,
 * ends in Add, which changes CoinCount and redraws it through ShowCount. Coins are therefore
 * counted when the answer arrives, not when the button is pressed. The count lives only in this
 * component and is not written to any store here.
 */
#include "sdk/testharness/PayPanel.h"

#include "core/WrapMath.h"
#include "platform/log/Log.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/testharness/HarnessWiring.h"

namespace game {

namespace {
using platform::Log;
}  // namespace

void PayPanel::Describe(platform::FieldList<PayPanel>& f) {
    f.Add("PayCoin1", &PayPanel::PayCoin1)
        .Add("PayCoin5", &PayPanel::PayCoin5)
        .Add("ResertButton", &PayPanel::ResertButton)
        .Add("ExchangeButton", &PayPanel::ExchangeButton)
        .Add("GetGiftInputField", &PayPanel::GetGiftInputField)
        .Add("CoinSum", &PayPanel::CoinSum)
        .Add("CoinCount", &PayPanel::CoinCount);
}

void PayPanel::Start() {
    VesskSDKInterface& sdk = VesskSDKInterface::Instance();
    // The slot handlers go through a handle instead of a raw pointer because they call members of
    // the panel. If an answer arrives after the panel has gone, Get returns null and the answer is
    // dropped.
    platform::Handle<PayPanel> self(this);
    harness::Put(sdk.OnPayResult, this, [self](int32_t code, const std::string& productId, const std::string& orderId) {
        if (PayPanel* p = self.Get()) p->OnPayResult(code, productId, orderId);
    });
    harness::Put(sdk.OnRedeemResult, this, [self](int32_t number, const std::string& type, const std::string& msg) {
        if (PayPanel* p = self.Get()) p->OnRedeemResult(number, type, msg);
    });
    using harness::Wire;
    Wire(PayCoin1, "PayPanel", "PayCoin1", this, &PayPanel::OnPayCoin1);
    Wire(PayCoin5, "PayPanel", "PayCoin5", this, &PayPanel::OnPayCoin5);
    Wire(ResertButton, "PayPanel", "ResertButton", this, &PayPanel::OnReset);
    Wire(ExchangeButton, "PayPanel", "ExchangeButton", this, &PayPanel::OnExchange);
    // A missing label or input field does not stop the panel. Without CoinSum the count still
    // changes but is not displayed, and without the input field OnExchange returns early.
    if (!CoinSum) Log::Error("PayPanel: CoinSum is not set in the scene; the count is not shown");
    if (!GetGiftInputField) Log::Error("PayPanel: GetGiftInputField is not set in the scene; nothing can be redeemed");
}

void PayPanel::OnDestroy() {
    if (VesskSDKInterface* sdk = harness::ExistingInterface()) {
        harness::TakeBack(sdk->OnPayResult, this);
        harness::TakeBack(sdk->OnRedeemResult, this);
    }
}

void PayPanel::OnPayCoin1() {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->Pay(1, "Coin1", "default", "default");
}

void PayPanel::OnPayCoin5() {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->Pay(5, "Coin5", "default", "default");
}

void PayPanel::OnReset() {
    CoinCount = 0;
    ShowCount();
}

void PayPanel::OnExchange() {
    platform::InputField* field = GetGiftInputField.Get();
    // An empty field sends nothing, so a press without a code makes no redeem request.
    if (!field || field->text().empty()) return;
    if (SDKManager* sdk = SDKManager::Instance()) sdk->GetGift(field->text());
}

void PayPanel::OnPayResult(int32_t code, const std::string& productId, const std::string& orderId) {
    if (code == 1) {
        Log::Info("支付失败");
        Log::Info("Payment failed");
    } else if (code == 0) {
        // The coins are credited first and the order is reported as delivered last. A product id
        // that PayResults does not know adds nothing, yet its order is still reported. Codes other
        // than 0 and 1 change nothing.
        PayResults(productId);
        Log::Info("支付成功");
        Log::Info("Payment successful");
        if (SDKManager* sdk = SDKManager::Instance()) sdk->SetPropDeliveredComplete(orderId);
    }
}

void PayPanel::PayResults(const std::string& productId) {
    if (productId == "Coin1")
        Add(1);
    else if (productId == "Coin5")
        Add(5);
}

void PayPanel::OnRedeemResult(int32_t propNumber, const std::string& propType, const std::string& msg) {
    if (!harness::RedeemSucceeded(msg)) {
        Log::Info("道具下放失败");
        return;
    }
    Log::Info("道具下放成功");
    // Only "golds" feeds the coin count; another prop type is logged as a success and adds
    // nothing. With a count of 3, a redeem of 5 "golds" shows 8.
    if (propType == "golds") Add(propNumber);
}

void PayPanel::Add(int32_t coins) {
    CoinCount = WrapAdd(CoinCount, coins);
    ShowCount();
}

// Copies the count into the label. Whatever changes CoinCount must call this afterwards, as Add
// and OnReset do, or the screen keeps the old number.
void PayPanel::ShowCount() {
    if (platform::Text* t = CoinSum.Get()) t->text = std::to_string(CoinCount);
}

}  // namespace game
