/*
 * Passes advert requests to the facade and ties each rewarded video to the callbacks of its
 * caller. Await puts the callbacks into a ticket shared by pending_ and the handler in the reward
 * slot of VesskSDKInterface. An answer or CancelReward marks that ticket answered, which closes
 * the request for every holder of it. There is one slot, so a newer request displaces the handler
 * of an older one.
 */
#include "sdk/MineSDKManager.h"

#include <string>

#include "core/GameEvents.h"
#include "meta/ShockButton.h"
#include "meta/Tips.h"
#include "platform/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKInterface.h"

namespace game {

// Shared, not copied, so that a copy of the handler already being run sees the same answered flag
// as the manager.
struct MineSDKManager::Ticket {
    std::function<void()> action;
    std::function<void()> otherwise;
    bool answered = false;
};

namespace {

// The handler put into the reward slot; a named type so that the slot can be asked whether it still
// holds this request's handler.
struct RewardHandler {
    std::shared_ptr<MineSDKManager::Ticket> ticket;
    void operator()(const std::string& code) const;
};

// target gives null when the slot is empty or holds another kind of handler. Comparing tickets
// keeps a late answer to an old request from clearing the handler of a newer one.
bool SlotHolds(const std::shared_ptr<MineSDKManager::Ticket>& ticket) {
    const RewardHandler* h = VesskSDKInterface::Instance().OnRewardVideo.target<RewardHandler>();
    return h && h->ticket == ticket;
}

void RewardHandler::operator()(const std::string& code) const {
    if (ticket->answered) return;
    // Set before the callbacks run, so a repeated answer arriving during one of them is ignored.
    ticket->answered = true;
    // Any answer ends the request: the slot is emptied (the receiver runs a copy of this handler).
    if (SlotHolds(ticket)) VesskSDKInterface::Instance().OnRewardVideo = nullptr;
    if (code == "1") {
        if (ticket->action) {
            GameEvents::Count("adverts_watched");
            ticket->action();
        }
    } else if (ticket->otherwise) {
        ticket->otherwise();
    }
}

}  // namespace

const char* HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection: return "Selection";
        case HapticKind::Success: return "Success";
        case HapticKind::Warning: return "Warning";
        case HapticKind::Failure: return "Failure";
        case HapticKind::LightImpact: return "LightImpact";
        case HapticKind::MediumImpact: return "MediumImpact";
        case HapticKind::HeavyImpact: return "HeavyImpact";
        case HapticKind::None: return "None";
    }
    return "None";
}

MineSDKManager& MineSDKManager::Instance() {
    static MineSDKManager manager;
    return manager;
}

void MineSDKManager::ResetStatics() { Instance().pending_.reset(); }

void MineSDKManager::ShowInters() {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->ShowInters();
}

void MineSDKManager::ShowBanner(const std::string& id) {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->ShowBanner(id);
}

void MineSDKManager::ShowBigNative() {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->ShowBigNative();
}

void MineSDKManager::ShowSplash() {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->ShowSplash();
}

void MineSDKManager::Await(std::function<void()> action, std::function<void()> otherwise) {
    auto ticket = std::make_shared<Ticket>();
    ticket->action = std::move(action);
    ticket->otherwise = std::move(otherwise);
    // Replaces any earlier ticket, which CancelReward can then no longer reach.
    pending_ = ticket;
    VesskSDKInterface::Instance().OnRewardVideo = RewardHandler{ticket};
}

void MineSDKManager::ShowReward(std::function<void()> action) {
    // Tested before Await, so a refused request leaves an earlier pending one untouched.
    if (!VesskSDKInterface::Instance().getVideoFlag()) {
        if (Tips* tips = Tips::Instance.Get()) tips->Show();
        platform::Log::Info("暂无广告提示");
        return;
    }
    // The handler must be in place before the video is asked for, or an answer given during that
    // call would find no handler.
    Await(std::move(action), {});
    if (SDKManager* sdk = SDKManager::Instance()) sdk->ShowReward();
}

void MineSDKManager::ShowHiddenVideo(std::function<void()> action, std::function<void()> otherwise) {
    Await(std::move(action), std::move(otherwise));
    if (SDKManager* sdk = SDKManager::Instance()) sdk->ShowHiddenVideo();
    platform::Log::Info("特殊激励视频播放");
}

void MineSDKManager::ShowFloatIcon(float x, float y) { VesskSDKInterface::Instance().ShowFloatIcon(x, y); }
void MineSDKManager::HidenFloatIcon() { VesskSDKInterface::Instance().HideFloatIcon(); }

void MineSDKManager::CancelReward() {
    if (!pending_) return;
    // Also stops a copy of the handler that has already left the slot.
    pending_->answered = true;
    if (SlotHolds(pending_)) VesskSDKInterface::Instance().OnRewardVideo = nullptr;
    pending_.reset();
}

// An answered ticket stays in pending_, so the pointer alone does not tell.
bool MineSDKManager::RewardPending() const { return pending_ && !pending_->answered; }

void MineSDKManager::Shock(HapticKind kind) {
    if (!ShockButton::state) return;
    // One line per bullet hit: chatter that only a developer asks for (--verbose).
    platform::Log::Debug(std::string("震动") + HapticKindName(kind));
    // With no engine running, nothing is played.
    if (platform::Engine* engine = platform::Engine::CurrentOrNull())
        engine->haptics().Play(static_cast<int>(kind));
}

}  // namespace game
