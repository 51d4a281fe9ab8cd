// The host protocol's JSON: what goes out byte for byte, and which replies come in or are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "sdk/HostJson.h"

namespace game {
namespace {

// Calls the encoders and decoders directly, without an engine or a host, and runs them over tables
// of cases. Encoded text is compared as a whole, so the order of members, the spacing and the form
// of each escape all count. The decoders return an empty optional for input they refuse and put
// the reason into the string passed to them.
TEST(HostJsonTest, PurchasesAndIconPositionsGoOutCompactWithTheProtocolsEscapes) {
    struct Case {
        const char* what;
        std::string out;
        const char* expected;
    };
    const Case cases[] = {
        {"the test coin", EncodePay(1, "Coin1", "default", "default"),
         R"({"Price":1,"ProductId":"Coin1","ProductName":"default","ProductDesc":"default"})"},
        {"Chinese names travel as escapes", EncodePay(100, "20052151", "歌曲", "测试"),
         R"({"Price":100,"ProductId":"20052151","ProductName":"\u6b4c\u66f2","ProductDesc":"\u6d4b\u8bd5"})"},
        {"quotes, backslashes and the named controls", EncodePay(-5, "a\"b\\c", "\b\t\n\f\r", "/"),
         R"({"Price":-5,"ProductId":"a\"b\\c","ProductName":"\b\t\n\f\r","ProductDesc":"/"})"},
        {"other controls, DEL and Latin-1", EncodePay(0, std::string("\x01\x1f", 2), "\x7f", "é"),
         R"({"Price":0,"ProductId":"\u0001\u001f","ProductName":"\u007f","ProductDesc":"\u00e9"})"},
        {"beyond the basic plane: a surrogate pair", EncodePay(0, "😀", "", ""),
         R"({"Price":0,"ProductId":"\ud83d\ude00","ProductName":"","ProductDesc":""})"},
        {"a broken byte", EncodePay(0, "a\xff" "b", "", ""),
         R"({"Price":0,"ProductId":"a\ufffdb","ProductName":"","ProductDesc":""})"},
        {"whole doubles get .0", EncodeFloatIcon(100.0f, 0.5f), R"({"PosX":100.0,"PosY":0.5})"},
        {"floats are widened, then written shortest", EncodeFloatIcon(0.1f, -3.0f),
         R"({"PosX":0.10000000149011612,"PosY":-3.0})"},
        {"no infinities in JSON", EncodeFloatIcon(std::numeric_limits<float>::infinity(), std::nanf("")),
         R"({"PosX":0.0,"PosY":0.0})"},
    };
    // EXPECT and not ASSERT, so one wrong encoding does not hide the cases after it.
    for (const Case& c : cases) EXPECT_EQ(c.out, c.expected) << c.what;
}

TEST(HostJsonTest, TheReplyEnvelopeTakesATypeAsNumberOrDigitsAndAMsgThatIsThere) {
    struct Case {
        const char* data;
        bool ok;
        int32_t type;
        const char* msg;
    };
    // A type may be a whole number or a string of digits with blanks around it, so " 13 " gives
    // 13, while 7.5, true and [7] are refused. 2147483647 is the largest int32_t; one more is
    // refused and not wrapped round to a negative code. An empty msg is valid, but a missing or
    // null one is not.
    const Case cases[] = {
        {R"({"type":"2","msg":"abc"})", true, 2, "abc"},
        {R"({"type":2,"msg":"abc"})", true, 2, "abc"},
        {R"({"msg":"","type":" 13 "})", true, 13, ""},
        {R"({"type":-4,"msg":"x"})", true, -4, "x"},
        {R"({"type":7,"msg":1})", true, 7, "1"},  // a non-string msg is read as its text
        {R"({"type":12,"msg":{"gameArchive":"a"}})", true, 12, R"({"gameArchive":"a"})"},
        {R"({"type":2147483647,"msg":""})", true, 2147483647, ""},
        {R"({"type":7})", false, 0, nullptr},
        {R"({"type":7,"msg":null})", false, 0, nullptr},
        {R"({"msg":"1"})", false, 0, nullptr},
        {R"({"type":null,"msg":"1"})", false, 0, nullptr},
        {R"({"type":"seven","msg":"1"})", false, 0, nullptr},
        {R"({"type":7.5,"msg":"1"})", false, 0, nullptr},
        {R"({"type":true,"msg":"1"})", false, 0, nullptr},
        {R"({"type":2147483648,"msg":""})", false, 0, nullptr},
        {R"({"type":[7],"msg":"1"})", false, 0, nullptr},
        {R"([7,"1"])", false, 0, nullptr},
        {R"({"type":7,"msg":"1")", false, 0, nullptr},
        {"", false, 0, nullptr},
        {"\xff\xfe", false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // A fresh string for each case, so a reason found below was written by this very call.
        std::string why;
        const auto reply = DecodeHostReply(c.data, &why);
        ASSERT_EQ(reply.has_value(), c.ok) << why;
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
            // Refused cases stop here. Their msg in the table is a null pointer and must not reach
            // the comparison below.
            continue;
        }
        EXPECT_EQ(reply->type, c.type);
        EXPECT_EQ(reply->msg, c.msg);
    }
}

TEST(HostJsonTest, StructuredPayloadsDecodeOnlyWhenEveryMemberIsRight) {
    std::string why;
    // payResult is accepted as quoted digits here and as a plain number further down, and an
    // orderId sent as the number 7 comes back as the text "7".
    const auto pay = DecodePayReply(R"({"payResult":"0","productId":"Coin5","orderId":"o-1"})", &why);
    ASSERT_TRUE(pay) << why;
    EXPECT_EQ(pay->payResult, 0);
    EXPECT_EQ(pay->productId, "Coin5");
    EXPECT_EQ(pay->orderId, "o-1");
    EXPECT_EQ(DecodePayReply(R"({"payResult":1,"productId":"p","orderId":7})", &why)->orderId, "7");
    for (const char* bad : {R"({"payResult":0,"productId":"p"})", R"({"payResult":"x","productId":"p","orderId":"o"})",
                            R"({"payResult":0,"productId":null,"orderId":"o"})", "payResult=0", ""}) {
        EXPECT_FALSE(DecodePayReply(bad, &why)) << bad;
    }

    // Stricter than the pay reply: propNumber must be a plain JSON number. 4294967296 is two to
    // the power of 32, which would turn into 0 if it were cut down to 32 bits, so it has to be
    // refused.
    const auto redeem = DecodeRedeemReply(R"({"propNumber":5,"propType":"golds","msg":"success"})", &why);
    ASSERT_TRUE(redeem) << why;
    EXPECT_EQ(redeem->propNumber, 5);
    EXPECT_EQ(redeem->propType, "golds");
    EXPECT_EQ(redeem->msg, "success");
    for (const char* bad : {R"({"propNumber":"5","propType":"golds","msg":"success"})",  // quoted: refused
                            R"({"propNumber":5.5,"propType":"golds","msg":"success"})",
                            R"({"propNumber":4294967296,"propType":"golds","msg":"success"})",
                            R"({"propNumber":5,"msg":"success"})"}) {
        EXPECT_FALSE(DecodeRedeemReply(bad, &why)) << bad;
    }

    struct Words {
        const char* msg;
        bool ok, reqSuccess, isContain;
    };
    // The text is split at underscores, and the first two pieces must each read true or false,
    // with case and outer blanks ignored. Further pieces do not matter, so
    // "false_true_extra_pieces" gives false and true, whereas "True" has no second piece and
    // "_true" has an empty first one.
    for (const Words& w : {Words{"True_false", true, true, false}, Words{" TRUE _ true ", true, true, true},
                           Words{"false_true_extra_pieces", true, false, true}, Words{"True", false, false, false},
                           Words{"yes_no", false, false, false}, Words{"_true", false, false, false},
                           Words{"true_", false, false, false}}) {
        SCOPED_TRACE(w.msg);
        const auto r = DecodeBlockedWordsReply(w.msg, &why);
        ASSERT_EQ(r.has_value(), w.ok);
        if (w.ok) {
            EXPECT_EQ(r->reqSuccess, w.reqSuccess);
            EXPECT_EQ(r->isContain, w.isContain);
        }
    }

    // The archive text is returned as plain UTF-8, and a missing gameArchive member is a refusal
    // rather than an empty archive.
    EXPECT_EQ(ArchiveText(R"({"gameArchive":"存档"})", &why), "存档");
    EXPECT_FALSE(ArchiveText(R"({"other":1})", &why));
    EXPECT_FALSE(ArchiveText("not json", &why));
}

}  // namespace
}  // namespace game
