/*
 * Builds the JSON requests sent to the host and turns its replies back into typed values. The
 * encoders append to one string by hand, which fixes the member order and the form of numbers. The
 * JSON decoders pass through ParseObject, which checks the nesting before the library parses, then
 * Member, which refuses absent and null members, then TextOf and the strict scalar parsers. A
 * failed step puts its reason into error, when the caller gave one, and the decoder returns
 * nothing.
 */
#include "sdk/HostJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/text/Utf8.h"
#include "platform/FloatChars.h"

namespace game {

namespace {

using nlohmann::json;

void AppendEscape(std::string& out, uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// The result still points into the caller's text; all-blank input gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A member's value as text: a string as itself, anything else as its JSON text.
std::string TextOf(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Writing a member back as text (TextOf) recurses once per level of nesting, so a reply nested some
// hundred thousand levels deep would overflow the stack. No reply of the protocol comes near this.
constexpr int kMaxNesting = 512;

// Counts open brackets in one flat pass, without recursion, so the check itself cannot exhaust the
// stack. It does not match bracket kinds; malformed text is left for the parser to refuse.
bool NestedTooDeeply(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that an escaped quote does not end the string
            // and brackets after it stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 512 open levels pass; the 513th stops the scan.
            if (++depth > kMaxNesting) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::optional<json> ParseObject(std::string_view text, const char* what, std::string* error) {
    if (NestedTooDeeply(text)) {
        if (error) *error = std::string(what) + " is nested too deeply";
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad text comes back as a discarded value, tested
    // next.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = std::string(what) + " is not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error) *error = std::string(what) + " is not a JSON object";
        return std::nullopt;
    }
    return j;
}

// The pointer leads into the object passed in, so that object must outlive its use; the decoders
// keep theirs in a local until they return.
const json* Member(const json& object, const char* key, std::string* error) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (error) *error = std::string("\"") + key + "\" is missing or null";
        return nullptr;
    }
    return &*it;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    for (size_t i = 0; i < utf8.size();) {
        // Moves i past the character it reads, which is why the loop header has no step.
        const char32_t c = platform::Utf8Next(utf8, i);  // a broken byte reads as U+FFFD
        switch (c) {
            case U'"': out += "\\\""; break;
            case U'\\': out += "\\\\"; break;
            case U'\b': out += "\\b"; break;
            case U'\t': out += "\\t"; break;
            case U'\n': out += "\\n"; break;
            case U'\f': out += "\\f"; break;
            case U'\r': out += "\\r"; break;
            default:
                if (c >= 0x20 && c <= 0x7E) {
                    out += static_cast<char>(c);
                } else if (c > 0xFFFF) {
                    const uint32_t v = static_cast<uint32_t>(c) - 0x10000;
                    AppendEscape(out, 0xD800 + (v >> 10));
                    AppendEscape(out, 0xDC00 + (v & 0x3FF));
                } else {
                    AppendEscape(out, static_cast<uint32_t>(c));
                }
        }
    }
    out += '"';
}

void AppendJsonDouble(std::string& out, double value) {
    if (!std::isfinite(value)) value = 0.0;  // JSON has no infinities; a caller's slip must not break the text
    char buf[64];
    const auto res = platform::ToChars(buf, buf + sizeof buf, value);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    out += text;
    // Keeps a whole number recognisable as floating: text 3 becomes 3.0, while 0.5 or a text with
    // an exponent stays as it is.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// The price needs no escaping, as to_string yields only digits and a sign; the three texts go
// through AppendJsonString, so quotes in a product name cannot end the string early.
std::string EncodePay(int32_t price, std::string_view productId, std::string_view productName,
                      std::string_view productDesc) {
    std::string out = "{\"Price\":" + std::to_string(price) + ",\"ProductId\":";
    AppendJsonString(out, productId);
    out += ",\"ProductName\":";
    AppendJsonString(out, productName);
    out += ",\"ProductDesc\":";
    AppendJsonString(out, productDesc);
    out += '}';
    return out;
}

std::string EncodeFloatIcon(float posx, float posy) {
    std::string out = "{\"PosX\":";
    AppendJsonDouble(out, static_cast<double>(posx));
    out += ",\"PosY\":";
    AppendJsonDouble(out, static_cast<double>(posy));
    out += '}';
    return out;
}

bool ParseDecimalInt32(std::string_view text, int32_t& out) {
    text = Trim(text);
    // from_chars takes a minus sign but not a plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int32_t v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // The whole text must be used up: 42 passes, 42.0 stops at the point and fails, and 2147483648
    // fails as out of range. On failure out keeps its old value.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    auto equals = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        // Setting bit 0x20 lowers an ASCII capital: T (0x54) becomes t (0x74).
        for (size_t i = 0; i < word.size(); ++i)
            if ((text[i] | 0x20) != word[i]) return false;
        return true;
    };
    // The comma stores the value and then returns true for success, so a parsed false also returns
    // true.
    if (equals("true")) return out = true, true;
    if (equals("false")) return out = false, true;
    return false;
}

std::optional<HostReply> DecodeHostReply(std::string_view data, std::string* error) {
    std::optional<json> j = ParseObject(data, "the reply", error);
    if (!j) return std::nullopt;
    const json* type = Member(*j, "type", error);
    if (!type) return std::nullopt;
    HostReply reply;
    // Both 5 and "5" give 5. A boolean, array or object is refused by kind, and 5.0 is refused
    // because its text is not a plain integer.
    if (!(type->is_number() || type->is_string()) || !ParseDecimalInt32(TextOf(*type), reply.type)) {
        if (error) *error = "\"type\" is not a decimal integer";
        return std::nullopt;
    }
    const json* msg = Member(*j, "msg", error);
    if (!msg) return std::nullopt;
    // A msg sent as an object instead of a string becomes its JSON text, so the payload decoders
    // can read either form.
    reply.msg = TextOf(*msg);
    return reply;
}

std::optional<PayReply> DecodePayReply(std::string_view msg, std::string* error) {
    std::optional<json> j = ParseObject(msg, "the pay result", error);
    if (!j) return std::nullopt;
    const json* result = Member(*j, "payResult", error);
    // Each lookup runs only if the one before succeeded, so error names the first absent member
    // and is not overwritten by a later one.
    const json* product = result ? Member(*j, "productId", error) : nullptr;
    const json* order = product ? Member(*j, "orderId", error) : nullptr;
    if (!order) return std::nullopt;
    PayReply reply;
    if (!ParseDecimalInt32(TextOf(*result), reply.payResult)) {
        if (error) *error = "\"payResult\" is not a decimal integer";
        return std::nullopt;
    }
    reply.productId = TextOf(*product);
    reply.orderId = TextOf(*order);
    return reply;
}

std::optional<RedeemReply> DecodeRedeemReply(std::string_view msg, std::string* error) {
    std::optional<json> j = ParseObject(msg, "the redeem result", error);
    if (!j) return std::nullopt;
    const json* number = Member(*j, "propNumber", error);
    const json* type = number ? Member(*j, "propType", error) : nullptr;
    const json* text = type ? Member(*j, "msg", error) : nullptr;
    if (!text) return std::nullopt;
    RedeemReply reply;
    const bool integer = number->is_number_integer() || number->is_number_unsigned();
    // The kind is tested before the text, so "7" and 7.0 are refused; 3000000000 is an integer but
    // fails the 32-bit range.
    if (!integer || !ParseDecimalInt32(number->dump(), reply.propNumber)) {
        if (error) *error = "\"propNumber\" is not a 32-bit JSON integer";
        return std::nullopt;
    }
    reply.propType = TextOf(*type);
    reply.msg = TextOf(*text);
    return reply;
}

std::optional<BlockedWordsReply> DecodeBlockedWordsReply(std::string_view msg, std::string* error) {
    const size_t first = msg.find('_');
    if (first == std::string_view::npos) {
        if (error) *error = "the blocked-words result has no \"_\"";
        return std::nullopt;
    }
    const size_t second = msg.find('_', first + 1);
    const std::string_view a = msg.substr(0, first);
    // For true_false_x the separators are at 4 and 10, so this takes 10 - 4 - 1 = 5 characters,
    // "false". Without a second separator it takes the rest.
    const std::string_view b = msg.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                                       : second - first - 1);
    BlockedWordsReply reply;
    if (!ParseBool(a, reply.reqSuccess) || !ParseBool(b, reply.isContain)) {
        if (error) *error = "the blocked-words result is not two booleans";
        return std::nullopt;
    }
    return reply;
}

std::optional<std::string> ArchiveText(std::string_view msg, std::string* error) {
    std::optional<json> j = ParseObject(msg, "the archive reply", error);
    if (!j) return std::nullopt;
    const json* archive = Member(*j, "gameArchive", error);
    if (!archive) return std::nullopt;
    // An archive stored as a nested object is returned as JSON text, a string without its quotes.
    return TextOf(*archive);
}

}  // namespace game
