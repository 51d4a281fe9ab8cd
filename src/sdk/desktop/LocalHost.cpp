/*
 * Plays the host's part: ReciveMessageFromZandor switches on the request code, and the handlers
 * either work at once on the settings tables or defer to the scheduler through Soon. Answers pass
 * through Reply, which queues an envelope rather than calling the game inside its own request. A
 * video request stays open in videoPending_ until VideoEnded, or a deferred start that finds no
 * player, answers it. A purchase takes two requests: Pay records the order as undelivered, and
 * Delivered marks it afterwards.
 */
#include "sdk/desktop/LocalHost.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/host/HostMessageQueue.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/settings/SettingsStore.h"
#include "platform/time/Scheduler.h"
#include "sdk/ClientEvents.h"
#include "sdk/HostJson.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/android/SDKInterfaceAndroid.h"
#include "sdk/desktop/AdPlaceholder.h"
#include "sdk/desktop/VideoAdPlayer.h"

namespace game {

namespace {

using nlohmann::json;
using platform::Log;

// The built-in list is small on purpose; a developer adds words in the blocked-words table.
constexpr const char* kBlockedWords[] = {"sb", "fuck", "shit", "bitch", "傻逼", "他妈的"};

std::string Hex(uint64_t v) {
    // Sixteen digits and the terminating zero. The padding keeps the width fixed, so 255 becomes
    // "00000000000000ff".
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Compares plain ranges instead of calling isalnum, which depends on the locale and is undefined
// for negative char values. Bytes of non-ASCII characters therefore count as neither letter nor
// digit.
bool AsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Changes only A to Z. The bytes of multi-byte UTF-8 characters lie outside that range and pass
// through unchanged.
std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// `lowered` has its ASCII letters in lower case.
bool ContainsWord(const std::string& lowered, std::string_view word) {
    // find reports an empty string at position 0, so an empty table key could otherwise block
    // harmless text.
    if (word.empty()) return false;
    bool ascii = true;
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // pass for ASCII.
    for (char c : word) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // The text is already in lower case, so an ASCII word from the table must be lowered too or
    // "Bad" could never match.
    const std::string w = ascii ? AsciiLower(word) : std::string(word);
    // A rejected hit does not end the search. For "sb" in "usb sb", the hit at 1 follows a letter
    // and is passed over; the hit at 4 follows a space and ends the text, so it counts.
    for (size_t at = lowered.find(w); at != std::string::npos; at = lowered.find(w, at + 1)) {
        // Scripts such as Chinese put no spaces between words, so the boundary test applies to
        // ASCII words only.
        if (!ascii) return true;
        const size_t end = at + w.size();
        // Digits belong to a word as letters do: "sb!" matches, "sb1" does not. The tests for the
        // start and end of the text come first and keep the index in range.
        const bool startsWord = at == 0 || !AsciiAlnum(lowered[at - 1]);
        const bool endsWord = end == lowered.size() || !AsciiAlnum(lowered[end]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

// Writes compact JSON on one line. The replace handler substitutes invalid UTF-8, where the
// default handler would throw.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// A result of 0 means paid and 1 means refused, as Pay uses it. The ids go through
// AppendJsonString because they may hold characters that need escaping.
std::string PayReplyText(int32_t result, const std::string& productId, const std::string& orderId) {
    std::string out = "{\"payResult\":" + std::to_string(result) + ",\"productId\":";
    AppendJsonString(out, productId);
    out += ",\"orderId\":";
    AppendJsonString(out, orderId);
    out += '}';
    return out;
}

// Redeem sends number 0 and an empty type for a refusal, with the reason in msg.
std::string RedeemReplyText(int32_t propNumber, const std::string& propType, const std::string& msg) {
    std::string out = "{\"propNumber\":" + std::to_string(propNumber) + ",\"propType\":";
    AppendJsonString(out, propType);
    out += ",\"msg\":";
    AppendJsonString(out, msg);
    out += '}';
    return out;
}

// The archive reply: the archive under "gameArchive"; a request that could not be carried out says why
// under "error" (and carries an empty archive).
std::string ArchiveReplyText(const std::string& archive, const char* error = nullptr) {
    std::string out = "{\"gameArchive\":";
    AppendJsonString(out, archive);
    // The key is left out on success, so its presence marks a failure even when the archive is not
    // empty, as after a failed clear.
    if (error) {
        out += ",\"error\":";
        AppendJsonString(out, error);
    }
    out += '}';
    return out;
}

// Runs fn at the scheduler's next tick, unless the host that asked is gone by then.
void Soon(const std::shared_ptr<int>& alive, std::function<void()> fn) {
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    if (!engine) return;
    // A weak pointer is essential: capturing the shared one would keep the token alive, and the
    // test below could never see that the host is gone.
    std::weak_ptr<int> token = alive;
    engine->scheduler().Invoke(nullptr, 0.0f, [token, fn = std::move(fn)] {
        if (!token.expired()) fn();
    });
}

bool AnyVideoPlaying() {
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    if (!engine) return false;
    for (VideoAdPlayer* p : engine->scene().FindObjectsOfType<VideoAdPlayer>())
        if (p->playing()) return true;
    return false;
}

}  // namespace

LocalHost::LocalHost() : LocalHost(Config{}) {}

// The clock is mixed in because random_device may be deterministic on some platforms. seed_seq
// takes 32-bit values, so the time is passed as its low and high halves.
LocalHost::LocalHost(Config config) : config_(config) {
    std::random_device device;
    const auto now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::seed_seq seed{device(), device(), static_cast<unsigned>(now), static_cast<unsigned>(now >> 32)};
    ids_.seed(seed);
}

// Destroying alive_ is what disarms calls still waiting in the scheduler; they need no separate
// cancelling.
LocalHost::~LocalHost() = default;

// Gives null at each step that does not hold: no channel installed, a channel of another class, or
// a host of another class.
LocalHost* LocalHost::Installed() {
    if (!VesskSDKInterface::Installed()) return nullptr;
    auto* android = dynamic_cast<SDKInterfaceAndroid*>(&VesskSDKInterface::Instance());
    return android ? dynamic_cast<LocalHost*>(android->host()) : nullptr;
}

// Looks the store up on each call instead of keeping a pointer that could outlive the engine.
// Callers must handle null.
platform::SettingsStore* LocalHost::Store() {
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    return engine ? &engine->settings() : nullptr;
}

void LocalHost::Reply(FromAndroid code, const std::string& msg) const {
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    if (!engine) {
        Log::Error("local host: no engine runs; the reply of code " + std::to_string(static_cast<int32_t>(code)) +
                   " is lost");
        return;
    }
    std::string envelope = "{\"type\":" + std::to_string(static_cast<int32_t>(code)) + ",\"msg\":";
    // The message goes in as an escaped string even when it is JSON itself, so a pay reply has to
    // be parsed twice: first the envelope, then the text under "msg".
    AppendJsonString(envelope, msg);
    envelope += '}';
    engine->host().Enqueue(VesskSDKCallback::kObjectName, "recieveMessageFromAndroid", std::move(envelope));
}

void LocalHost::AnnounceSoon(ClientEventType type) {
    // Captures the type alone, so the callback does not touch this host.
    Soon(alive_, [type] { EventManager::Instance().DispatchClientEvent(type, {}); });
}

bool LocalHost::CallBool(const char* method) {
    // A string_view must not be built from a null pointer; null becomes an empty name, which falls
    // through to the error below.
    const std::string_view m = method ? method : "";
    if (m == "getIntersFlag" || m == "getVideoFlag" || m == "getBigNativeFlag") return config_.adverts;
    if (m == "getHiddenVideoFlag") return false;  // no special video on the desktop
    if (m == "isSupportExit") return true;
    Log::Error("local host: there is no flag method \"" + std::string(m) + "\"; it reads false");
    return false;
}

int32_t LocalHost::CallInt(const char* method) {
    const std::string_view m = method ? method : "";
    if (m == "requestChannelValue") return kChannel;
    Log::Error("local host: there is no method \"" + std::string(m) + "\"; it reads 0");
    return 0;
}

void LocalHost::ReciveMessageFromZandor(int32_t type, const std::string& msg) {
    const auto code = static_cast<SendAndroid>(type);
    // Each case returns, so control gets past the switch only for a number that has no case. A new
    // case that breaks instead would be logged as unknown.
    switch (code) {
        case SendAndroid::Login: Login(); return;
        case SendAndroid::switchAccount: Reply(FromAndroid::onSwitchAccount, ""); return;
        case SendAndroid::onLogout: Reply(FromAndroid::LogOut, ""); return;
        case SendAndroid::Pay: Pay(msg); return;
        case SendAndroid::payOK: Delivered(msg); return;
        case SendAndroid::Gift: Redeem(msg); return;
        case SendAndroid::BannerAD:
            // With adverts off the request is dropped without a reply. Hiding is announced
            // regardless of the setting.
            if (config_.adverts) AnnounceSoon(ClientEventType::ShowBanner);
            return;
        case SendAndroid::HideBanner: AnnounceSoon(ClientEventType::HideBanner); return;
        case SendAndroid::ShowInterVideo:
            if (config_.adverts) AnnounceSoon(ClientEventType::ShowInter);
            return;
        case SendAndroid::showBigNative:
            if (config_.adverts) AnnounceSoon(ClientEventType::ShowBigNative);
            return;
        case SendAndroid::hideBigNative: HideBigNative(); return;
        // Both requests share one pending flag and one reply code, so the answer does not tell
        // which of them was made.
        case SendAndroid::ShowRewardedVideo:
        case SendAndroid::showHiddenVideo: StartVideo(); return;
        case SendAndroid::Exit:
            Log::Info("local host: the game asked to be left");
            // Only raises a flag for the runner to read; nothing here stops the engine or lowers
            // the flag again.
            exitRequested_ = true;
            return;
        case SendAndroid::queryGameData: Reply(FromAndroid::onResourceResult, msg); return;  // nothing remote here
        case SendAndroid::setGameArchive: SetArchive(msg); return;
        case SendAndroid::getGameArchive: GetArchive(msg); return;
        case SendAndroid::ClearGameArchive: ClearArchive(msg); return;
        case SendAndroid::getBlockedWords:
            // The first half is fixed and the second half carries the verdict.
            Reply(FromAndroid::OnSelectResult, std::string("true_") + (ContainsBlockedWord(msg) ? "true" : "false"));
            return;
        // Nothing to show on the desktop: splash, forum, more games, the float icon; events and properties
        // have no analytics service behind them here.
        case SendAndroid::checkBigNative:
        case SendAndroid::ShowSplash:
        case SendAndroid::OpenMoment:
        case SendAndroid::OpenMoreGame:
        case SendAndroid::UmCustomEvent:
        case SendAndroid::UmCustomEvents:
        case SendAndroid::UmRegisterEvent:
        case SendAndroid::ShowFloatIcon:
        case SendAndroid::HideFloatIcon:
        case SendAndroid::ReportEvent:
        case SendAndroid::SelectmutualPush:
        case SendAndroid::setUserProperty:
            Log::Debug("local host: request " + std::to_string(type) + " (" + msg + ")");
            return;
        case SendAndroid::InitSDK:
        case SendAndroid::getBigNativeFlag:
        case SendAndroid::showNativeInters:
        case SendAndroid::setVibrator:
        case SendAndroid::requestChannelValue:
        case SendAndroid::callSpecialFinc:
            Log::Debug("local host: request " + std::to_string(type) + " is never sent by the game; ignored");
            return;
    }
    Log::Error("local host: unknown request code " + std::to_string(type) + "; ignored");
}

// ---- Videos ----

void LocalHost::StartVideo() {
    if (!config_.adverts) {
        Log::Info("local host: no video is ready; answered 0");
        // Answered straight away, because with adverts off there is no video whose end could
        // answer it.
        Reply(FromAndroid::onResult, "0");
        return;
    }
    if (videoPending_) {
        Log::Info("local host: a video is already playing; its end answers this request");
        return;
    }
    // Set before the start is deferred, so a second request arriving before the next tick already
    // meets the check above.
    videoPending_ = true;
    Soon(alive_, [this] {
        EventManager::Instance().DispatchClientEvent(ClientEventType::ShowVideo, {});
        // A listener must have started its player by the time the dispatch returns. The flag is
        // tested again because a video that ended during the dispatch has already been answered by
        // VideoEnded.
        if (videoPending_ && !AnyVideoPlaying()) {
            // A screen without a video player (a scene with no ADManager): the video fails at once
            // instead of leaving the game waiting for an answer that never comes.
            videoPending_ = false;
            Log::Info("local host: no video player on this screen; answered 0");
            Reply(FromAndroid::onResult, "0");
        }
    });
}

void LocalHost::VideoEnded(bool watched) {
    if (!videoPending_) return;  // a placeholder this host did not ask for
    // Cleared before the reply, so a repeated report of the same end stops at the check above and
    // one request gets one answer.
    videoPending_ = false;
    Log::Info(watched ? "local host: the rewarded video was watched to the end; answered 1"
                      : "local host: the rewarded video was closed early; answered 0");
    Reply(FromAndroid::onResult, watched ? "1" : "0");
}

void LocalHost::HideBigNative() {
    // After the announcements already on their way, so a show followed by a hide ends hidden.
    Soon(alive_, [] {
        // Fetched when the callback runs, since the engine present at the request may have gone by
        // then.
        platform::Engine* engine = platform::Engine::CurrentOrNull();
        if (!engine) return;
        for (AdPlaceholder* p : engine->scene().FindObjectsOfType<AdPlaceholder>())
            if (p->kind == "bigNative") p->Close();
    });
}

// ---- Account and payments ----

std::string LocalHost::FreshId(const char* table) {
    platform::SettingsStore* store = Store();
    for (;;) {
        std::string id = Hex(ids_());
        if (!store || !store->GetText(table, id)) return id;
    }
}

// Reuses the stored account id so that the player stays the same across restarts. An empty stored
// id counts as missing, and a new one is "local-" followed by sixteen hex digits. If storing
// fails, the login still succeeds with the new id.
void LocalHost::Login() {
    platform::SettingsStore* store = Store();
    std::string id;
    if (store)
        if (std::optional<std::string> saved = store->GetText(kAccountTable, "id"); saved && !saved->empty()) id = *saved;
    if (id.empty()) {
        id = "local-" + Hex(ids_());
        if (!store || !store->SetText(kAccountTable, "id", id))
            Log::Error("local host: the account id could not be stored; the next start logs in as another player");
    }
    // The flag lives in this object and not in the settings, so a new host announces itself again.
    // This reply is queued ahead of the login reply.
    if (!initAnnounced_) {  // the channel reports itself ready once, before its first login
        initAnnounced_ = true;
        Reply(FromAndroid::InitSDKSuccessful, "");
    }
    Reply(FromAndroid::LoginSuccess, id);
}

void LocalHost::Pay(const std::string& payload) {
    // Declared ahead of the lambda, which captures it by reference: refusals before the id is read
    // carry an empty product id, later ones carry the real one.
    std::string productId;
    auto refuse = [&](const std::string& why) {
        Log::Error("local host: a purchase was refused (" + why + ")");
        Reply(FromAndroid::PayResult, PayReplyText(1, productId, ""));
    };
    // The last argument turns exceptions off; malformed text yields a discarded value, tested on
    // the next line.
    const json j = json::parse(payload, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return refuse("the payload is not a JSON object");
    const auto id = j.find("ProductId");
    // The order of the tests matters: the iterator must be valid before it is read, and the value
    // must be a string before get, which would throw on another type.
    if (id == j.end() || !id->is_string() || id->get<std::string>().empty()) return refuse("no product id");
    productId = id->get<std::string>();
    const auto price = j.find("Price");
    // A price of 6 passes, while 6.0 and "6" are refused. Zero is allowed by the next check.
    if (price == j.end() || !price->is_number_integer()) return refuse("no whole price");
    if (price->get<int64_t>() < 0) return refuse("a negative price");
    const std::string orderId = "order-" + FreshId(kOrderTable);
    const json record = {{"productId", productId}, {"price", price->get<int64_t>()}, {"delivered", false}};
    platform::SettingsStore* store = Store();
    // The order is stored before success is reported, because Delivered later looks it up by this
    // id. If the write fails, the game hears of a refusal and not of a purchase without a record.
    if (!store || !store->SetText(kOrderTable, orderId, Dump(record)))
        return refuse("the order could not be recorded");
    Log::Info("local host: paid for " + productId + ", order " + orderId);
    Reply(FromAndroid::PayResult, PayReplyText(0, productId, orderId));
}

// Sends no reply on any path; the outcome shows only in the log. Repeating it for a delivered
// order changes nothing.
void LocalHost::Delivered(const std::string& orderId) {
    platform::SettingsStore* store = Store();
    // A missing store and a missing row both leave this empty and end as an unknown order.
    const std::optional<std::string> saved = store ? store->GetText(kOrderTable, orderId) : std::nullopt;
    if (!saved) {
        Log::Error("local host: payOK for an unknown order \"" + orderId + "\"");
        return;
    }
    json record = json::parse(*saved, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        Log::Error("local host: the record of order " + orderId + " is damaged; payOK not recorded");
        return;
    }
    const auto delivered = record.find("delivered");
    // A field that is absent or not a boolean counts as not delivered, and the assignment below
    // then creates or replaces it.
    if (delivered != record.end() && delivered->is_boolean() && delivered->get<bool>()) {
        Log::Info("local host: order " + orderId + " was delivered already");
        return;
    }
    // Changes this one field of the parsed record, so the product id and price are written back as
    // they were.
    record["delivered"] = true;
    if (!store->SetText(kOrderTable, orderId, Dump(record))) {
        Log::Error("local host: the delivery of order " + orderId + " could not be recorded");
        return;
    }
    Log::Info("local host: order " + orderId + " delivered");
}

// The codes themselves are never logged: whoever reads the log must not learn them.
void LocalHost::Redeem(const std::string& code) {
    auto answer = [this](int32_t number, const std::string& type, const std::string& msg) {
        Reply(FromAndroid::onRedeemResult, RedeemReplyText(number, type, msg));
    };
    platform::SettingsStore* store = Store();
    // An empty code is not looked up at all; it and a missing store are answered like an unknown
    // code. Past the check below, store is therefore not null.
    const std::optional<std::string> entry = store && !code.empty() ? store->GetText(kRedeemTable, code) : std::nullopt;
    if (!entry) {
        Log::Info("local host: a redeem code that is not known");
        return answer(0, "", "invalid code");
    }
    // The lookup is by code alone, so a code used by one account is spent for the others in this
    // database as well.
    if (store->GetText(kRedeemedTable, code)) {
        Log::Info("local host: a redeem code that was used already");
        return answer(0, "", "already redeemed");
    }
    const json j = json::parse(*entry, nullptr, false);
    // The tests run left to right and stop at the first failure. contains must precede the index,
    // because operator[] on a const JSON object requires the key to exist.
    const bool shaped = !j.is_discarded() && j.is_object() && j.contains("propNumber") &&
                        j["propNumber"].is_number_integer() && j.contains("propType") && j["propType"].is_string();
    const int64_t number = shaped ? j["propNumber"].get<int64_t>() : 0;
    // The upper bound keeps the int32_t cast at the end exact: 2147483647 is accepted and
    // 2147483648 is refused.
    if (!shaped || number < 1 || number > INT32_MAX) {
        Log::Error(std::string("local host: the entry of a redeem code in ") + kRedeemTable +
                   " is not {\"propNumber\": a whole number of at least 1, \"propType\": text}");
        return answer(0, "", "invalid code");
    }
    // There may be no account yet if no login came first; "-" is stored then. The row's presence
    // marks the code as used, not the account in it.
    const std::string account = store->GetText(kAccountTable, "id").value_or("");
    // The use is recorded before the reward is announced. A failed write gives nothing, and an
    // interruption between the two steps cannot leave a rewarded code unspent.
    if (!store->SetText(kRedeemedTable, code, account.empty() ? "-" : account)) {
        Log::Error("local host: the use of a redeem code could not be recorded; nothing was given");
        return answer(0, "", "try again later");
    }
    answer(static_cast<int32_t>(number), j["propType"].get<std::string>(), "success");
}

// ---- Archives ----

void LocalHost::SetArchive(const std::string& payload) {
    const size_t cut = payload.find('_');
    // A cut at 0 means an underscore with no version before it. An empty archive is accepted:
    // "12_" stores empty text under version "12".
    if (cut == std::string::npos || cut == 0) {
        Log::Error("local host: an archive came without a version; nothing was saved");
        return Reply(FromAndroid::GameArchive, ArchiveReplyText("", "no version"));
    }
    const std::string version = payload.substr(0, cut), archive = payload.substr(cut + 1);
    platform::SettingsStore* store = Store();
    if (!store || !store->SetText(kArchiveTable, version, archive)) {
        Log::Error("local host: the archive of version " + version + " could not be saved");
        return Reply(FromAndroid::GameArchive, ArchiveReplyText("", "not saved"));
    }
    // Success sends the saved archive back under the same reply code that GetArchive uses.
    Reply(FromAndroid::GameArchive, ArchiveReplyText(archive));
}

void LocalHost::GetArchive(const std::string& version) {
    platform::SettingsStore* store = Store();
    if (version.empty() || !store) {
        Log::Error("local host: an archive was asked for without a version");
        return Reply(FromAndroid::GameArchive, ArchiveReplyText("", "no version"));
    }
    // A version never saved is answered with an empty archive and no error, the same reply as
    // after a successful clear.
    Reply(FromAndroid::GameArchive, ArchiveReplyText(store->GetText(kArchiveTable, version).value_or("")));
}

void LocalHost::ClearArchive(const std::string& version) {
    platform::SettingsStore* store = Store();
    if (version.empty() || !store) {
        Log::Error("local host: an archive clear came without a version");
        return Reply(FromAndroid::GameArchive, ArchiveReplyText("", "no version"));
    }
    if (!store->DeleteText(kArchiveTable, version)) {
        Log::Error("local host: the archive of version " + version + " could not be cleared");
        // The reply carries the text still stored, so the game sees what remains after the failed
        // clear.
        return Reply(FromAndroid::GameArchive,
                     ArchiveReplyText(store->GetText(kArchiveTable, version).value_or(""), "not cleared"));
    }
    Reply(FromAndroid::GameArchive, ArchiveReplyText(""));
}

// ---- Blocked words ----

bool LocalHost::ContainsBlockedWord(const std::string& text) const {
    // Lowered once here, as ContainsWord expects; matching then costs no further copy of the text
    // per word.
    const std::string lowered = AsciiLower(text);
    for (const char* word : kBlockedWords)
        if (ContainsWord(lowered, word)) return true;
    // The built-in words are tested first and work without a store. The table is asked anew on
    // each call, and only its keys matter, not the values beside them.
    if (platform::SettingsStore* store = Store())
        for (const auto& [word, unused] : store->Texts(kBlockedWordsTable))
            if (ContainsWord(lowered, word)) return true;
    return false;
}

}  // namespace game
