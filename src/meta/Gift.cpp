/*
 * The gift's state is the number in count: GiftBonus lowers it, Adbutton sets it back to 1, and
 * Update turns it into the visible objects every frame. The two handlers therefore never switch
 * the boxes themselves. Start only reports setup mistakes and leaves the component running.
 */
#include "meta/Gift.h"

#include <string>
#include <utility>

#include "core/GameEvents.h"
#include "core/UIManager.h"
#include "core/WrapMath.h"
#include "meta/Audio_Manager.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/time/Random.h"

namespace game {

using platform::Log;

void Gift::Start() {
    const std::string where = "Gift on \"" + gameObject()->name + "\": ";
    std::string missing;
    for (auto [present, field] : {std::pair{static_cast<bool>(bonusText), "bonusText"},
                                  std::pair{static_cast<bool>(adbutton), "adbutton"},
                                  std::pair{static_cast<bool>(giftBox), "giftBox"},
                                  std::pair{static_cast<bool>(coinsBox), "coinsBox"}})
        if (!present) missing += (missing.empty() ? "" : ", ") + std::string(field);
    if (!missing.empty()) Log::Error(where + "not set: " + missing);
    if (maxBonus <= minBonus)
        Log::Error(where + "maxBonus " + std::to_string(maxBonus) + " is not above minBonus " +
                   std::to_string(minBonus) + "; every gift pays minBonus");
}

void Gift::Update() {
    // Opening the last gift takes count from 1 to 0, so the next Update swaps the closed box for
    // the coins and the button.
    const bool armed = count >= 1;
    if (platform::GameObject* go = giftBox.Get()) go->SetActive(armed);
    if (platform::GameObject* go = coinsBox.Get()) go->SetActive(!armed);
    if (platform::GameObject* go = adbutton.Get()) go->SetActive(!armed);
}

void Gift::GiftBonus() {
    // Drawn once and reused, so the statistics, the wallet and the label agree on the amount.
    const int32_t amount = engine().random().Range(minBonus, maxBonus);
    GameEvents::Count("gifts_opened");
    GameEvents::Count("coins_paid_gifts", amount);
    UIManager::AddCoins(amount);
    if (Audio_Manager* audio = Audio_Manager::instance.Get())
        audio->play(giftSound);
    else
        Log::Error("Gift: no sound player in the scene for \"" + giftSound + "\"");
    if (platform::Text* t = bonusText.Get()) t->text = std::string("+").append(std::to_string(amount));
    count = WrapSub(count, 1);
}

// Assigned, not added: pressing twice still leaves one gift.
void Gift::Adbutton() { count = 1; }

}  // namespace game
