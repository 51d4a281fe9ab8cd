#pragma once
// What the SDK test harness panels share: buttons wired from code when a panel starts, and handlers put
// into the channel interface's slots tagged with the panel that owns them, so that the panel can take back
// exactly its own handlers when it goes (a slot that another panel has filled since is left alone).
//
// Every line the harness writes is an info line; a button or label that the scene forgot is one error
// line when the panel starts.
#include <functional>
#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "sdk/VesskSDKInterface.h"

namespace game::harness {

// A redeem succeeded when the host's message says so: "success", exactly. The number of props that
// came with it decides nothing (a failed redeem may still name one).
inline bool RedeemSucceeded(const std::string& msg) { return msg == "success"; }

// "True" or "False", as the blocked-words lines write booleans.
inline const char* BoolText(bool b) { return b ? "True" : "False"; }

template <class... Args>
struct OwnedHandler {
    const void* owner = nullptr;
    std::function<void(Args...)> body;
    void operator()(Args... args) const { body(std::forward<Args>(args)...); }
};

// Puts a handler of `owner` into a slot, replacing whatever was there.
template <class... Args, class F>
void Put(std::function<void(Args...)>& slot, const void* owner, F&& body) {
    slot = OwnedHandler<Args...>{owner, std::function<void(Args...)>(std::forward<F>(body))};
}

// Empties the slot if it still holds a handler of `owner`.
template <class... Args>
void TakeBack(std::function<void(Args...)>& slot, const void* owner) {
    const auto* held = slot.template target<OwnedHandler<Args...>>();
    if (held && held->owner == owner) slot = nullptr;
}

// The channel interface when one exists; null when nothing has made one yet (then no slot can hold a
// panel's handler, and asking would create the fallback just to empty it).
inline VesskSDKInterface* ExistingInterface() {
    return VesskSDKInterface::Installed() ? &VesskSDKInterface::Instance() : nullptr;
}

// A click on `button` calls `fn` of `owner` while the owner lives.
template <class C>
void Wire(const platform::Handle<platform::Button>& button, const char* panel, const char* field, C* owner,
          void (C::*fn)()) {
    platform::Button* b = button.Get();
    if (!b) {
        platform::Log::Error(std::string(panel) + ": " + field + " is not set in the scene; it does nothing");
        return;
    }
    platform::Handle<C> self(owner);
    b->onClick.AddListener([self, fn] {
        if (C* c = self.Get()) (c->*fn)();
    });
}

}  // namespace game::harness
