/*
 * Works directly on the owning component's fields through references and reaches the stored level
 * and price through the accessors in kind_. ReadStored loads the level before GetValues loads the
 * price, because GetValues also writes labels that show the level. Frame then polls the wallet and
 * reapplies the button choice and the capped look, while Upgrade changes the numbers, saves each
 * one and rewrites the labels.
 */
#include "meta/UpgradePanel.h"

#include <charconv>

#include "core/GameEvents.h"
#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "core/WrapMath.h"
#include "meta/Audio_Manager.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "platform/FloatChars.h"

namespace game {

using platform::Log;

std::string UpgradePanel::FormatCap(float cap) {
    // Shortest round-trip digits, never in exponent form (100000, not 1e+05).
    char buf[128];
    const auto r = platform::ToChars(buf, buf + sizeof buf, cap, std::chars_format::fixed);
    if (r.ec != std::errc()) return "?";
    // The length comes from r.ptr, so the buffer needs no terminator.
    return std::string(buf, r.ptr);
}

void UpgradePanel::ReadStored() {
    // Texts this panel writes later (at the cap): the renderer prepares their glyphs ahead.
    owner_.engine().ui().PrepareText(kMaxLevelText);
    owner_.engine().ui().PrepareText(kLevelPrefix);
    f_.damage = ProgressStore::GetBulletDamage();
    f_.gameCoins = ProgressStore::GetCoins();
    f_.level = kind_.getLevel();
}

// Only reports: the other methods test each handle before use, so a panel with missing parts keeps
// running.
void UpgradePanel::CheckWiring() const {
    std::string missing;
    auto check = [&missing](bool present, const char* field) {
        if (!present) missing += (missing.empty() ? "" : ", ") + std::string(field);
    };
    check(static_cast<bool>(f_.coinsBtn), kind_.coinsBtn);
    check(static_cast<bool>(f_.adBtn), kind_.adBtn);
    check(static_cast<bool>(f_.prog), "prog");
    check(static_cast<bool>(f_.levelFull), "levelFull");
    check(static_cast<bool>(f_.sliderBlueFill), "sliderBlueFill");
    check(static_cast<bool>(f_.coinText), kind_.coinText);
    check(static_cast<bool>(f_.levelText), kind_.levelText);
    check(static_cast<bool>(f_.levelTextUpper), kind_.levelTextUpper);
    check(static_cast<bool>(f_.levelTextSlider), kind_.levelTextSlider);
    std::string where = std::string(kind_.typeName) + " on \"" + owner_.gameObject()->name + "\": ";
    if (!missing.empty()) Log::Error(where + "not set: " + missing + (f_.prog ? "" : " (no cap without prog)"));
    // Checked apart from the list above, since here the handle is set but its object lacks the
    // component.
    if (platform::GameObject* b = f_.coinsBtn.Get(); b && !b->GetComponent<platform::Button>())
        Log::Error(where + kind_.coinsBtn + " \"" + b->name + "\" has no Button to make inert at the cap");
}

std::string UpgradePanel::SliderText() const {
    const platform::Slider* s = f_.prog.Get();
    // Level 3 with a slider maximum of 10 gives "3/10"; without a slider it gives "3/?".
    return std::to_string(f_.level) + "/" + (s ? FormatCap(s->maxValue) : std::string("?"));
}

void UpgradePanel::Relabel() {
    if (platform::Text* t = f_.levelText.Get()) t->text = kLevelPrefix + std::to_string(f_.level);
    if (platform::Text* t = f_.coinText.Get()) t->text = std::to_string(f_.upgradeAmount);
    if (platform::Text* t = f_.levelTextSlider.Get()) t->text = SliderText();
    if (platform::Text* t = f_.levelTextUpper.Get()) t->text = std::to_string(f_.level);
}

void UpgradePanel::GetValues() {
    // ButtonSwitch compares the wallet with this field, so the price must be loaded before the
    // first Frame.
    f_.upgradeAmount = kind_.getPrice();
    Relabel();
}

void UpgradePanel::ButtonSwitch() {
    // An exact match counts as affordable: 300 coins at a price of 300 show the coin button.
    const bool affordable = f_.gameCoins >= f_.upgradeAmount;
    if (platform::GameObject* go = f_.adBtn.Get()) go->SetActive(!affordable);
    if (platform::GameObject* go = f_.coinsBtn.Get()) go->SetActive(affordable);
}

void UpgradePanel::Frame() {
    f_.gameCoins = ProgressStore::GetCoins();
    ButtonSwitch();
    platform::Slider* s = f_.prog.Get();
    if (!s) return;  // no cap to reach
    s->SetValue(static_cast<float>(f_.level));
    // With a maximum of 2.5, level 2 returns here and level 3 is capped. The negated form also
    // treats a NaN maximum as not reached.
    if (!(s->maxValue <= static_cast<float>(f_.level))) return;
    // Capped. The button choice above has run: the coin button stays visible but inert when affordable.
    if (platform::GameObject* go = f_.coinsBtn.Get())
        if (platform::Button* b = go->GetComponent<platform::Button>()) b->interactable = false;
    // Must follow ButtonSwitch, which turns this button on again in every frame where the coins
    // fall short.
    if (platform::GameObject* go = f_.adBtn.Get()) go->SetActive(false);
    if (platform::GameObject* go = f_.levelFull.Get()) go->SetActive(true);
    if (platform::Image* fill = f_.sliderBlueFill.Get()) fill->sprite = f_.sliderYellowFill;
    // Replaces text such as "10/10", which Relabel writes when an upgrade reaches the cap.
    if (platform::Text* t = f_.levelTextSlider.Get()) t->text = kMaxLevelText;
}

void UpgradePanel::UpgradeWithCoins() {
    // Payment and the count use the price before Upgrade raises it: at 300, 300 coins are spent
    // and the next price is 400.
    const int32_t price = f_.upgradeAmount;
    UIManager::DecreaseCoins(price);
    GameEvents::Count("coins_spent_upgrades", price);
    Upgrade();
}

void UpgradePanel::Upgrade() {
    GameEvents::Count("upgrades_bought");
    GameEvents::Count("coins_spent_upgrades", 0);  // present in the report even when only adverts paid
    f_.upgradeAmount = WrapAdd(f_.upgradeAmount, kPriceStep);
    kind_.savePrice(f_.upgradeAmount);
    // The level is kept per panel, so the field is raised without reading the store again, unlike
    // the shared damage below.
    f_.level = WrapAdd(f_.level, 1);
    kind_.saveLevel(f_.level);
    // Read again: the other panel may have raised it since this one was created.
    f_.damage = WrapAdd(ProgressStore::GetBulletDamage(), 1);
    ProgressStore::SaveBulletDamage(f_.damage);
    if (Audio_Manager* audio = Audio_Manager::instance.Get())
        audio->play(f_.upgradeSounds);
    else
        Log::Error(std::string(kind_.typeName) + ": no sound player in the scene for \"" + f_.upgradeSounds + "\"");
    // Shows the new price and level at once; the buttons follow in the next Frame, which reads the
    // wallet again.
    Relabel();
}

}  // namespace game
