#pragma once
// The JSON of the host protocol, written and read exactly as the host expects it.
//
// Out: compact objects; strings with the standard escapes (\" \\ \b \t \n \f \r) and \uXXXX for every
// other character outside printable ASCII (0x20..0x7E), a character beyond the basic plane as two
// escapes (a surrogate pair), a broken UTF-8 byte as U+FFFD; numbers in the invariant form, a whole
// double written with ".0".
//
// In: the reply envelope {"type": code, "msg": text} and the three structured payloads. Each decoder
// returns nothing and says why in *error when the text does not decode as the protocol says; the
// receiver then drops the reply as a whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

void AppendJsonString(std::string& out, std::string_view utf8);
void AppendJsonDouble(std::string& out, double value);

// {"Price":..,"ProductId":..,"ProductName":..,"ProductDesc":..}
std::string EncodePay(int32_t price, std::string_view productId, std::string_view productName,
                      std::string_view productDesc);
// {"PosX":..,"PosY":..}, each float widened to a double.
std::string EncodeFloatIcon(float posx, float posy);

// A 32-bit decimal integer: an optional sign, digits, blanks around allowed.
bool ParseDecimalInt32(std::string_view text, int32_t& out);
// "true" or "false" in any case, blanks around allowed.
bool ParseBool(std::string_view text, bool& out);

struct HostReply {
    int32_t type = 0;
    std::string msg;
};
// "type": a JSON number or a string of decimal digits; "msg": required, not null, read as its text.
std::optional<HostReply> DecodeHostReply(std::string_view data, std::string* error);

struct PayReply {
    int32_t payResult = 0;
    std::string productId;
    std::string orderId;
};
// Code 5: "payResult" (its text as a decimal integer), "productId", "orderId"; all required.
std::optional<PayReply> DecodePayReply(std::string_view msg, std::string* error);

struct RedeemReply {
    int32_t propNumber = 0;
    std::string propType;
    std::string msg;
};
// Code 6: "propNumber" a JSON integer (a quoted number is refused), "propType", "msg".
std::optional<RedeemReply> DecodeRedeemReply(std::string_view msg, std::string* error);

struct BlockedWordsReply {
    bool reqSuccess = false;
    bool isContain = false;
};
// Code 13: two booleans joined by "_"; further pieces are ignored.
std::optional<BlockedWordsReply> DecodeBlockedWordsReply(std::string_view msg, std::string* error);

// The text of "gameArchive" in an archive reply (code 12), when the reply is a JSON object holding it.
std::optional<std::string> ArchiveText(std::string_view msg, std::string* error);

}  // namespace game
