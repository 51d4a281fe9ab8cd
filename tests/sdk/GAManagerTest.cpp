// Progression analytics: what the shipped game scene reports on each load and in which order, the banner
// after it, and the client under it: events kept in order in the settings database across restarts,
// bounded, and the game key and secret never in a log line, an event or a host request.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "core/UIManager.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "platform/time/Time.h"
#include "sdk/GAManager.h"
#include "sdk/analytics/AnalyticsClient.h"
#include "support/GameFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using analytics::AnalyticsClient;
using analytics::ProgressionStatus;
using nlohmann::json;

// Drives progression events down two paths: through the loaded game scene of an engine, and
// straight on the AnalyticsClient singleton over a store in memory. Both paths end in the events
// table, which Events reads back and the two Expect helpers check field by field. Configure has to
// run before the first load or Initialize of a store, because a client without both values records
// nothing. The client is static state, so the tests without the fixture call ResetGameStatics
// themselves, before and after their work.
constexpr const char* kKey = "gk-5e1f0c9a7b2d4e6f8a1b3c5d7e9f0a2b";
// Long and unlike the key, so that a plain find for either value over a log line, an event or a
// request can match only if that value was really written there.
constexpr const char* kSecret = "sk-0d9c8b7a6f5e4d3c2b1a0f9e8d7c6b5a4f3e2d1c";

// Returns void because ASSERT_TRUE needs it. A failed write leaves this helper and marks the test
// as failed, but the calling test still runs on.
void Configure(platform::SettingsStore& store) {
    ASSERT_TRUE(store.SetText(AnalyticsClient::kConfigTable, AnalyticsClient::kGameKeyName, kKey));
    ASSERT_TRUE(store.SetText(AnalyticsClient::kConfigTable, AnalyticsClient::kSecretKeyName, kSecret));
}

// Returns the rows in the order Texts gives them. The tests take index 0 as the oldest event, so
// they rely on that order being the order of the sequence numbers.
std::vector<json> Events(const platform::SettingsStore& store) {
    std::vector<json> out;
    for (const auto& [key, value] : store.Texts(AnalyticsClient::kEventsTable)) {
        // Text that is not JSON makes parse throw, and a missing member makes at throw, so a
        // damaged row fails the test instead of being skipped.
        json e = json::parse(value);
        EXPECT_EQ(key, AnalyticsClient::SequenceKey(e.at("seq").get<uint64_t>())) << "rows are keyed by their sequence";
        out.push_back(std::move(e));
    }
    return out;
}

// Checks one stored event: its type and sequence number, a client time, and nothing else than the
// fields of its kind.
void ExpectInitialise(const json& e, uint64_t seq) {
    EXPECT_EQ(e.at("type"), "initialise");
    EXPECT_EQ(e.at("seq"), seq);
    // A lower bound is enough here: the time comes from the running clock, so no exact value can
    // be expected.
    EXPECT_GT(e.at("client_ts").get<int64_t>(), 1600000000);
    // Three members are type, seq and client_ts. Counting them makes the test fail as soon as an
    // event carries anything more.
    EXPECT_EQ(e.size(), 3u) << e.dump();
}
// The level is compared as text: nlohmann::json holds the string "7" and the number 7 to be
// different, so a level stored as a number would fail.
void ExpectProgression(const json& e, uint64_t seq, const std::string& level) {
    EXPECT_EQ(e.at("type"), "progression");
    EXPECT_EQ(e.at("seq"), seq);
    EXPECT_GT(e.at("client_ts").get<int64_t>(), 1600000000);
    EXPECT_EQ(e.at("status"), 0) << "the undefined status, never the complete one";
    EXPECT_EQ(e.at("progression01"), level);
    EXPECT_EQ(e.size(), 5u) << "no second or third string, no score: " << e.dump();
}

// A host that notes, for every request, how many events were stored when it came.
class OrderHost final : public AndroidHost {
public:
    struct Seen {
        SendAndroid code;
        std::string msg;
        size_t eventsStored;
    };
    // The list stays with the test and is held by reference, since the host itself is moved into
    // the installed channel and the test keeps no pointer to it.
    explicit OrderHost(std::vector<Seen>& seen) : seen_(seen) {}
    // The table is counted at the moment the request arrives, which turns the order of two
    // separate systems into a number: 0 or 1 would mean the request came before the analytics
    // calls were done, 2 that both were stored first.
    void ReciveMessageFromZandor(int32_t type, const std::string& msg) override {
        const size_t stored = platform::Engine::Current().settings().Texts(AnalyticsClient::kEventsTable).size();
        seen_.push_back({static_cast<SendAndroid>(type), msg, stored});
    }
    bool CallBool(const char*) override { return true; }
    int32_t CallInt(const char*) override { return 0; }

private:
    std::vector<Seen>& seen_;
};

class GAManagerTest : public testing::GameFixture {
protected:
    // Looked up by name, so the tests do not depend on where the scene stands in the build list.
    int GameIndex() { return engine->scenes().IndexOf("Game"); }
};

TEST_F(GAManagerTest, EachLoadOfTheGameSceneReportsTheStoredLevelAsItIsThenAsksForTheBanner) {
    Configure(store());
    std::vector<OrderHost::Seen> seen;
    // Has to come before the load, because the banner request is sent while the scene is being
    // created and would otherwise reach the fixture's own host.
    VesskSDKInterface::Install(std::make_unique<SDKInterfaceAndroid>(std::make_unique<OrderHost>(seen)));
    sdkHost = nullptr;  // replaced

    // Taken before the load, so that the comparison further down proves that no frame passed
    // between the load and the banner.
    const uint64_t frame = engine->time().frameCount;
    ASSERT_TRUE(engine->scenes().LoadNow(GameIndex()));
    // All of it while the scene is created: the analytics calls, then the banner.
    std::vector<json> events = Events(store());
    ASSERT_EQ(events.size(), 2u);
    ExpectInitialise(events[0], 1);
    ExpectProgression(events[1], 2, "0");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].code, SendAndroid::BannerAD);
    EXPECT_EQ(seen[0].msg, "0");
    EXPECT_EQ(seen[0].eventsStored, 2u) << "the banner comes after both analytics calls";
    EXPECT_EQ(engine->time().frameCount, frame) << "in the frame of the load";

    GAManager* ga = engine->scene().FindObjectOfType<GAManager>();
    ASSERT_NE(ga, nullptr) << "the shipped game scene holds the analytics component";
    EXPECT_EQ(ga->LevelComplete, ProgressionStatus::Undefined);
    Frames(1);

    // The next level: one more initialise and one more event, with the stored level as it now is.
    store().SetInt("LEVEL", 7);
    // The new level is stored before the button is pressed, since the reloaded scene reads it as
    // it starts: 7 in the settings becomes "7" in event 4 and 7 in the component.
    UIManager::instance->NextLevelButtonCallback();
    Frames(1);
    events = Events(store());
    ASSERT_EQ(events.size(), 4u);
    ExpectInitialise(events[2], 3);
    ExpectProgression(events[3], 4, "7");
    // Searched for again because ga belongs to the scene from before the reload.
    EXPECT_EQ(engine->scene().FindObjectOfType<GAManager>()->level, 7);
}

TEST_F(GAManagerTest, EventsSurviveARestartInOrderAndTheSequenceCarriesOn) {
    struct TempDir {
        // The process id and a random number keep test runs on the same machine out of each
        // other's folders.
        fs::path path = fs::temp_directory_path() /
                        ("analytics-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        TempDir() { fs::create_directories(path); }
        ~TempDir() {
            // The overload with an error code does not throw, which matters in a destructor: an
            // exception leaving it would end the whole test program.
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } dir;
    const std::string db = (dir.path / "settings.db").string();
    // A fresh process over the same file: statics reset, a new engine, the channel installed again.
    auto start = [&] {
        // The old engine goes first because it holds the settings file open, and the same file is
        // opened again a few lines below.
        engine.reset();
        ResetGameStatics();
        platform::EngineConfig config;
        config.settings = platform::SqliteSettingsStore::Open(db);
        engine = std::make_unique<platform::Engine>(std::move(config));
        SetBuildList(*engine);
        auto host = std::make_unique<testing::RecordingHost>();
        // The raw pointer is taken before the move, as the channel owns the host from then on.
        sdkHost = host.get();
        VesskSDKInterface::Install(std::make_unique<SDKInterfaceAndroid>(std::move(host)));
    };

    start();
    Configure(store());
    ASSERT_TRUE(engine->scenes().LoadNow(0)) << "from the loading scene, as the game starts";
    Frames(3);
    ASSERT_EQ(engine->scenes().activeName(), "Game");
    ASSERT_EQ(Events(store()).size(), 2u);

    store().SetInt("LEVEL", 3);
    // Configure is not called after this second start. The key, the secret, events 1 and 2 and the
    // level 3 can therefore come from nowhere but the file.
    start();
    std::vector<json> events = Events(store());
    ASSERT_EQ(events.size(), 2u) << "stored on disk, before anything of the new process ran";
    ASSERT_TRUE(engine->scenes().LoadNow(0));
    Frames(3);
    events = Events(store());
    ASSERT_EQ(events.size(), 4u);
    ExpectInitialise(events[0], 1);
    ExpectProgression(events[1], 2, "0");
    ExpectInitialise(events[2], 3);
    ExpectProgression(events[3], 4, "3");
    EXPECT_TRUE(AnalyticsClient::Instance().configured()) << "the configuration was read from the file";
    // The folder object is a local of this test, so it is destroyed before the fixture's TearDown
    // runs. Leaving the engine to the fixture would remove the folder under an open database.
    engine.reset();  // closes the file before its folder goes
    ResetGameStatics();
}

TEST(AnalyticsClientTest, TheStoreKeepsTheNewestEventsUpToTheCapAndSaysSoOnceWhenItDrops) {
    ResetGameStatics();
    platform::MemorySettingsStore store;
    Configure(store);
    AnalyticsClient& client = AnalyticsClient::Instance();
    constexpr size_t kCap = AnalyticsClient::kMaxStoredEvents;
    platform::LogCapture log;
    client.Initialize(store);  // event 1
    // Initialize wrote event 1, so counting from 2 up to the cap fills the table exactly: with a
    // cap of 1000 that is 999 more events and no drop.
    for (size_t i = 2; i <= kCap; ++i) client.AddProgressionEvent(ProgressionStatus::Undefined, std::to_string(i));
    EXPECT_EQ(store.Texts(AnalyticsClient::kEventsTable).size(), kCap);
    EXPECT_FALSE(log.Contains(platform::LogLevel::Info, "dropped")) << "a full store drops nothing yet";

    // Clears the start line, so that the single line expected below must be the one about the
    // drop.
    log.Clear();
    client.AddProgressionEvent(ProgressionStatus::Undefined, "past the cap");
    std::vector<json> events = Events(store);
    ASSERT_EQ(events.size(), kCap);
    EXPECT_EQ(events.front().at("seq"), 2u) << "the oldest went";
    EXPECT_EQ(events.back().at("progression01"), "past the cap");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "analytics: the event store is full (1000 events); dropped the oldest 1");

    // After a restart the client goes on from the stored table, and a table left fuller than the cap
    // (an older build's) is brought down to it in one line.
    for (uint64_t seq = kCap + 2; seq <= kCap + 6; ++seq)
        ASSERT_TRUE(store.SetText(AnalyticsClient::kEventsTable, AnalyticsClient::SequenceKey(seq), R"({"seq":0})"));
    AnalyticsClient::ResetStatics();
    log.Clear();
    // With a cap of 1000 the table holds 2 to 1001 plus 1002 to 1006, which is 1005 rows. The
    // initialise event becomes 1007 and makes it 1006, so 2 to 7 are dropped and 8 to 1007 remain.
    AnalyticsClient::Instance().Initialize(store);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "dropped the oldest 6"));
    EXPECT_EQ(log.Count(platform::LogLevel::Info), 2u) << "the start line and the drop line";
    // Read raw and not through Events, which would report the planted rows because their seq does
    // not match their key.
    const auto rows = store.Texts(AnalyticsClient::kEventsTable);
    ASSERT_EQ(rows.size(), kCap);
    EXPECT_EQ(rows.front().first, AnalyticsClient::SequenceKey(8));
    EXPECT_EQ(rows.back().first, AnalyticsClient::SequenceKey(kCap + 7)) << "the sequence carries on after the highest";
    ExpectInitialise(json::parse(rows.back().second), kCap + 7);
    ResetGameStatics();
}

TEST(AnalyticsClientTest, WithoutAGameKeyAndASecretNothingIsRecordedAndOneLineSaysSo) {
    struct Case {
        const char* name;
        const char* key;     // null: not set
        const char* secret;
    };
    const Case cases[] = {{"nothing configured", nullptr, nullptr},
                          {"no secret", kKey, nullptr},
                          {"no key", nullptr, kSecret},
                          {"empty key", "", kSecret}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameStatics();
        platform::MemorySettingsStore store;
        // A null pointer writes no row at all, which keeps a value that was not set apart from the
        // case named "empty key".
        if (c.key) store.SetText(AnalyticsClient::kConfigTable, AnalyticsClient::kGameKeyName, c.key);
        if (c.secret) store.SetText(AnalyticsClient::kConfigTable, AnalyticsClient::kSecretKeyName, c.secret);
        platform::LogCapture log;
        // Three rounds of two calls must give one line in total, so neither a repeated Initialize
        // nor an event that is turned away may log again.
        for (int load = 0; load < 3; ++load) {
            AnalyticsClient::Instance().Initialize(store);
            AnalyticsClient::Instance().AddProgressionEvent(ProgressionStatus::Undefined, "0");
        }
        EXPECT_FALSE(AnalyticsClient::Instance().configured());
        EXPECT_TRUE(store.Texts(AnalyticsClient::kEventsTable).empty());
        ASSERT_EQ(log.Lines().size(), 1u) << "once per start, not per load";
        EXPECT_EQ(log.Lines()[0].text,
                  "analytics: no game key and secret in the table analytics_config; events are not recorded");
        EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Info) << "a build without keys is not an error";
    }
    ResetGameStatics();
}

TEST_F(GAManagerTest, TheKeyAndSecretAreReadButNeverLoggedStoredInAnEventOrSentToTheHost) {
    // Capturing starts before the first load, so that the client's start line is searched too.
    platform::LogCapture log;
    Configure(store());
    ASSERT_TRUE(engine->scenes().LoadNow(0));
    Frames(3);
    for (int level = 1; level <= 3; ++level) {
        store().SetInt("LEVEL", level);
        UIManager::instance->NextLevelButtonCallback();
        Frames(2);
    }
    AnalyticsClient& client = AnalyticsClient::Instance();
    // Proves first that the client really holds both values. Without this the searches below would
    // also pass for a client that had never read them.
    ASSERT_TRUE(client.configured());
    EXPECT_EQ(client.gameKey(), kKey);
    EXPECT_EQ(client.secretKey(), kSecret);
    // The drop line too.
    for (size_t i = 0; i <= AnalyticsClient::kMaxStoredEvents; ++i)
        client.AddProgressionEvent(ProgressionStatus::Undefined, "x");
    // The loop adds one event more than the cap, so the table overflows whatever the loads before
    // it had stored.
    ASSERT_TRUE(log.Contains(platform::LogLevel::Info, "dropped the oldest"));

    ASSERT_FALSE(log.Lines().empty());
    for (const platform::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
    }
    const auto rows = store().Texts(AnalyticsClient::kEventsTable);
    ASSERT_EQ(rows.size(), AnalyticsClient::kMaxStoredEvents);
    for (const auto& [key, value] : rows) {
        EXPECT_EQ(value.find(kKey), std::string::npos) << value;
        EXPECT_EQ(value.find(kSecret), std::string::npos) << value;
    }
    for (const testing::RecordingHost::Request& r : sdkHost->requests) {
        EXPECT_EQ(r.msg.find(kKey), std::string::npos);
        EXPECT_EQ(r.msg.find(kSecret), std::string::npos);
    }
}

}  // namespace
}  // namespace game
