#pragma once
// The game's own progression-analytics client: an initialise call and progression events (a status and up
// to three progression strings), kept durably in the settings database until a transport sends them.
//
// Configuration: the game key and the secret are read from the text table "analytics_config" (keys
// "game_key" and "secret_key") when the client starts over a store, i.e. at its first Initialize of the
// process. They are never built into the game, never logged and never written into an event. Without
// both of them the client is off for the session: one info line says so and nothing is recorded (events
// gathered under no game key belong to no game, and a desktop build without a publisher's keys would
// otherwise fill the table for nothing).
//
// Storage: one row per event in the text table "analytics_events", keyed by a zero-padded sequence number
// so that the table's key order is the order the events were made in; the value is the event as compact
// JSON. Rows are written at once (a killed game keeps them) and survive restarts; the sequence carries on
// from the last stored row. At most kMaxStoredEvents rows are kept: a new event beyond that drops the
// oldest, with one info line.
//
// There is no network transport yet; the events wait in the table for one. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SettingsStore;
}

namespace game::analytics {

// The progression statuses as the service numbers them.
enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class AnalyticsClient {
public:
    static constexpr const char* kConfigTable = "analytics_config";
    static constexpr const char* kEventsTable = "analytics_events";
    static constexpr const char* kGameKeyName = "game_key";
    static constexpr const char* kSecretKeyName = "secret_key";
    static constexpr size_t kMaxStoredEvents = 1000;
    static constexpr size_t kSequenceDigits = 20;  // every uint64_t fits

    // The process-wide client.
    static AnalyticsClient& Instance();
    // Back to a fresh process (tests): the configuration is read again at the next Initialize.
    static void ResetStatics();

    // Starts the client over this store when it is not started over it yet (reads the configuration and
    // where the stored events stand), then records an initialise event. The store must outlive the
    // client's use of it; a later Initialize over another store starts again over that one.
    void Initialize(platform::SettingsStore& store);

    // Records a progression event. The strings after the first are left out when empty. Ignored (with
    // one error line) before Initialize.
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                             std::string_view progression02 = {}, std::string_view progression03 = {});

    bool started() const { return store_ != nullptr; }
    bool configured() const { return configured_; }

    // For the transport that will sign its batches with them; never log them.
    const std::string& gameKey() const { return gameKey_; }
    const std::string& secretKey() const { return secretKey_; }

    // The stored events, oldest first (the JSON of each).
    std::vector<std::string> StoredEvents() const;
    size_t storedCount() const { return keys_.size(); }

    // The row key of a sequence number: kSequenceDigits digits, zero-padded.
    static std::string SequenceKey(uint64_t seq);
    static std::optional<uint64_t> ParseSequenceKey(std::string_view key);

private:
    void Start(platform::SettingsStore& store);
    // Stores one event under the next sequence number and keeps the table within the cap.
    void Store(const std::string& json, uint64_t seq);

    platform::SettingsStore* store_ = nullptr;
    bool configured_ = false;
    std::string gameKey_;
    std::string secretKey_;
    std::deque<std::string> keys_;  // stored row keys, oldest first
    uint64_t nextSeq_ = 1;
};

}  // namespace game::analytics
