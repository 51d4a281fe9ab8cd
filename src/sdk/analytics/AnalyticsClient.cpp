/*
 * Records analytics events as numbered JSON rows in a settings table, where they stay until the
 * cap pushes them out. Start reads the key and secret and picks up the keys and numbering of
 * earlier rows; Initialize and AddProgressionEvent build an event with the next number and pass it
 * to Store, which writes it and trims the oldest. Without both key and secret nothing is recorded.
 * The client keeps a pointer to the settings store, which must outlive its use.
 */
#include "sdk/analytics/AnalyticsClient.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/settings/SettingsStore.h"

namespace game::analytics {

namespace {

AnalyticsClient& Storage() {
    static AnalyticsClient client;
    return client;
}

int64_t UnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

nlohmann::ordered_json Event(const char* type, uint64_t seq) {
    nlohmann::ordered_json e;
    e["type"] = type;
    e["seq"] = seq;
    e["client_ts"] = UnixSeconds();
    return e;
}

}  // namespace

AnalyticsClient& AnalyticsClient::Instance() { return Storage(); }

// Assigns a fresh state to the same static object, so references from Instance stay valid.
void AnalyticsClient::ResetStatics() { Storage() = AnalyticsClient(); }

// Zero padding makes text order equal numeric order: unpadded, "10" would sort before "9". Twenty
// digits hold the largest uint64_t, and kSequenceDigits must agree with the width in the format.
std::string AnalyticsClient::SequenceKey(uint64_t seq) {
    char buf[kSequenceDigits + 1];
    std::snprintf(buf, sizeof buf, "%020llu", static_cast<unsigned long long>(seq));
    return buf;
}

std::optional<uint64_t> AnalyticsClient::ParseSequenceKey(std::string_view key) {
    if (key.size() != kSequenceDigits) return std::nullopt;
    uint64_t v = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // Tests for overflow before multiplying. For 18446744073709551615 the last step has v =
        // 1844674407370955161 and d = 5, the limit is the same number, and it passes; with a final
        // 6 the limit drops by one and the key is refused.
        if (v > (UINT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

void AnalyticsClient::Start(platform::SettingsStore& store) {
    *this = AnalyticsClient();
    // Set even when the configuration is missing, so that later events are skipped silently
    // instead of being reported as sent before initialisation.
    store_ = &store;
    const std::optional<std::string> gameKey = store.GetText(kConfigTable, kGameKeyName);
    const std::optional<std::string> secret = store.GetText(kConfigTable, kSecretKeyName);
    configured_ = gameKey && !gameKey->empty() && secret && !secret->empty();
    if (!configured_) {
        platform::Log::Info(std::string("analytics: no game key and secret in the table ") + kConfigTable +
                            "; events are not recorded");
        return;
    }
    gameKey_ = *gameKey;
    secretKey_ = *secret;
    // Where the stored events stand: rows come sorted by key, so oldest first. The sequence carries on
    // after the highest stored number.
    for (const auto& [key, value] : store.Texts(kEventsTable)) {
        keys_.push_back(key);
        // A key that is not a sequence number still counts towards the cap but does not affect
        // numbering. If the highest stored number is 41, the next event gets 42.
        if (const std::optional<uint64_t> seq = ParseSequenceKey(key); seq && *seq >= nextSeq_) nextSeq_ = *seq + 1;
    }
    platform::Log::Info("analytics: started; " + std::to_string(keys_.size()) + " stored events wait for a transport");
}

void AnalyticsClient::Initialize(platform::SettingsStore& store) {
    // Repeating the call with the same store keeps the numbering and just records another
    // "initialise" event.
    if (store_ != &store) Start(store);
    if (!configured_) return;
    const uint64_t seq = nextSeq_;
    Store(Event("initialise", seq).dump(), seq);
}

void AnalyticsClient::AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02, std::string_view progression03) {
    if (!store_) {
        platform::Log::Error("analytics: a progression event before the client was initialised; dropped");
        return;
    }
    if (!configured_) return;
    const uint64_t seq = nextSeq_;
    nlohmann::ordered_json e = Event("progression", seq);
    e["status"] = static_cast<int32_t>(status);
    e["progression01"] = std::string(progression01);
    if (!progression02.empty()) e["progression02"] = std::string(progression02);
    if (!progression03.empty()) e["progression03"] = std::string(progression03);
    // Strings that are not UTF-8 are stored with replacement characters rather than lost.
    Store(e.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), seq);
}

void AnalyticsClient::Store(const std::string& json, uint64_t seq) {
    std::string key = SequenceKey(seq);
    if (!store_->SetText(kEventsTable, key, json)) return;  // the store has said why
    // Advances only after a successful write, so a failed one leaves no gap and its number is used
    // again.
    nextSeq_ = seq + 1;
    keys_.push_back(std::move(key));
    size_t dropped = 0;
    // A loop, because Start may have loaded more rows than the cap allows. If a deletion fails,
    // the key stays at the front and the next Store tries it again.
    while (keys_.size() > kMaxStoredEvents) {
        if (!store_->DeleteText(kEventsTable, keys_.front())) break;
        keys_.pop_front();
        ++dropped;
    }
    if (dropped > 0)
        platform::Log::Info("analytics: the event store is full (" + std::to_string(kMaxStoredEvents) +
                            " events); dropped the oldest " + std::to_string(dropped));
}

std::vector<std::string> AnalyticsClient::StoredEvents() const {
    std::vector<std::string> out;
    if (!store_) return out;
    for (auto& [key, value] : store_->Texts(kEventsTable)) out.push_back(std::move(value));
    return out;
}

}  // namespace game::analytics
