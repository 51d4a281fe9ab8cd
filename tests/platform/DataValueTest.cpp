// The document parser against the JSON library it stands in for: the same texts accepted, the same
// values read, the same syntax errors described.
#include "platform/data/DataValue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {
namespace {

using nlohmann::json;

// Compares a parsed value with the library's reading of the same text; the first difference as text.
std::string Difference(const DataValue& v, const json& j, const std::string& at = "") {
    // The path grows with the recursion: element 1 of member "a" is "/a/1". The root has an empty
    // path and is shown as "/".
    const std::string where = at.empty() ? "/" : at;
    // The library's type picks the case, and the parsed value must be of the matching kind; equal
    // numbers of different kinds count as a difference.
    switch (j.type()) {
        case json::value_t::null:
            return v.IsNull() ? "" : where + ": expected null";
        case json::value_t::boolean:
            return v.IsBool() && v.Bool() == j.get<bool>() ? "" : where + ": boolean differs";
        case json::value_t::number_unsigned:
            // The library stores integers written without a minus sign as unsigned, so "7" is
            // compared here and "-7" in the next case.
            return v.IsUnsigned() && v.Uint64() == j.get<uint64_t>() ? "" : where + ": unsigned differs, " + v.Dump();
        case json::value_t::number_integer:
            return v.kind() == DataValue::Kind::Integer && v.Int64() == j.get<int64_t>()
                       ? ""
                       : where + ": integer differs, " + v.Dump();
        case json::value_t::number_float: {
            const double d = j.get<double>();
            if (v.kind() != DataValue::Kind::Float) return where + ": expected a float, found " + v.Dump();
            if (std::isinf(d) && v.Double() == d) return "";
            // Exact comparison on purpose: both parsers must round the same digits to the same
            // double.
            return v.Double() == d ? "" : where + ": float differs, " + v.Dump() + " vs " + j.dump();
        }
        case json::value_t::string:
            return v.IsString() && v.String() == j.get<std::string>() ? "" : where + ": string differs";
        case json::value_t::array: {
            // The size check comes first, so the loop never indexes past the end of the parsed
            // array.
            if (!v.IsArray() || v.Size() != j.size()) return where + ": array differs";
            for (size_t i = 0; i < j.size(); ++i)
                if (auto d = Difference(v[i], j[i], at + "/" + std::to_string(i)); !d.empty()) return d;
            return "";
        }
        case json::value_t::object: {
            if (!v.IsObject() || v.Size() != j.size()) return where + ": object differs";
            for (auto& [k, jv] : j.items()) {
                // With equal sizes and no repeated keys, finding each library key is enough to
                // show that neither side has an extra member.
                const DataValue* m = v.Find(k);
                if (!m) return where + ": member " + k + " missing";
                if (auto d = Difference(*m, jv, at + "/" + k); !d.empty()) return d;
            }
            return "";
        }
        default:
            return where + ": unexpected library type";
    }
}

// Parses with both; they must agree on whether the text is JSON and, when it is, on every value.
void ExpectSameReading(const std::string& text) {
    DataDocument doc;
    // An empty string means success; anything else is a path followed by what was expected and
    // found.
    const std::string problem = doc.Parse(text);
    json j;
    bool libraryAccepts = true;
    try {
        j = json::parse(text);
    } catch (const json::exception&) {
        // The base exception type covers syntax errors and also numbers beyond a double, such as
        // 1e400.
        libraryAccepts = false;
    }
    if (!libraryAccepts) {
        EXPECT_NE(problem, "") << "accepted what the library rejects: " << text;
        // rfind with position 0 can only match at the start, so it acts as a prefix test. Syntax
        // errors are always reported at the root, while range errors carry the path of the number.
        const bool syntax = problem.rfind("/: expected a JSON document, found a syntax error", 0) == 0;
        const bool range = problem.find(": expected a number within the range of a double, found ") != std::string::npos;
        EXPECT_TRUE(syntax || range) << problem;
        return;
    }
    // Valid JSON that a data document must not hold: a key given twice.
    if (problem.find("a key used once") != std::string::npos) return;
    // Stops here on a failure, since comparing the values of a failed parse would only add noise.
    ASSERT_EQ(problem, "") << text;
    EXPECT_EQ(Difference(doc.root(), j), "") << text;
}

TEST(DataValueTest, ReadsWhatTheLibraryReads) {
    // Many of the numbers sit on type limits: 18446744073709551615 is the largest unsigned 64-bit
    // integer and the one after it has to become a float, as does -9223372036854775809, one below
    // the signed minimum. 4.9e-324 is the smallest positive double. The text starting with EF BB
    // BF carries a byte order mark, which must be skipped.
    const char* texts[] = {
        "{}", "[]", "null", "true", "false", "0", "-0", "7", "-7", "0.5", "-0.5", "1e3", "1E+3", "2.5e-3",
        "18446744073709551615", "18446744073709551616", "9223372036854775807", "-9223372036854775808",
        "-9223372036854775809", "123456789012345678901234567890", "1e308", "1e-300", "4.9e-324",
        "\"\"", "\"plain\"", R"("esc \" \\ \/ \b \f \n \r \t")", R"("\u00e9\u4e2d\ud83d\ude00")", R"("\u0000x")",
        "\"é中😀\"", "\xEF\xBB\xBF{\"bom\": 1}", " \t\r\n[ 1 , 2 ]\n ", R"({"a": [1, {"b": [[], {}]}], "c": null})",
        R"({"objects": [{"name": "A", "components": [{"type": "T", "v": [1, 2.5, -3]}]}]})",
    };
    for (const char* t : texts) ExpectSameReading(t);
}

TEST(DataValueTest, RejectsWhatTheLibraryRejectsWithItsDescription) {
    // The byte strings each break UTF-8 in a different way: C0 AF is an overlong form, ED A0 80 an
    // encoded surrogate, F4 90 80 80 lies above U+10FFFF, E4 B8 is cut short and 80 is a lone
    // continuation byte. The last three numbers are valid syntax but too large for a double.
    const char* texts[] = {
        "", " ", "{", "[", "[1,]", "[1 2]", "{\"a\" 1}", "{\"a\":}", "{,}", "{\"a\":1,}", "{a:1}", "'x'", "01",
        "-", "1.", ".5", "1e", "1e+", "+1", "0x10", "tru", "nul", "truex", "[1]x", "\"open", "\"bad \\q\"",
        "\"\\u12\"", "\"\\uZZZZ\"", "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"", "\"tab\there\"",
        "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE4\xB8\"", "\"\x80\"", "// c\n{}",
        "NaN", "[Infinity]", "1e400", "-1e400", "[1e999999999999999999999]",
    };
    for (const char* t : texts) ExpectSameReading(t);

    DataDocument doc;
    // The "t" could begin "true", so the error comes at the "h" in column 2, with both characters
    // quoted.
    EXPECT_EQ(doc.Parse("this is not json"),
              "/: expected a JSON document, found a syntax error at line 1, column 2 (invalid literal; last read: "
              "'th')");
    // A failed parse leaves a null root, not a partly built one.
    EXPECT_TRUE(doc.root().IsNull());

    // The library stops at a zero byte as if the text ended there; a document with one is damaged.
    const char zeroInside[] = "{\"a\": 1}\n\0{\"b\": 2}";
    EXPECT_EQ(doc.Parse(std::string(zeroInside, sizeof zeroInside - 1)),
              "/: expected a JSON document, found a syntax error at line 2, column 1 (unexpected byte)");
    // Length 4 takes in the zero after "[1]", which is reported at column 4.
    EXPECT_EQ(doc.Parse(std::string("[1]\0", 4)),
              "/: expected a JSON document, found a syntax error at line 1, column 4 (unexpected byte)");
}

TEST(DataValueTest, AgreesWithTheLibraryOnEveryMangledByte) {
    const std::string good =
        R"({"objects": [{"name": "Gate \u00e9", "layer": 12, "active": false,)"
        R"( "transform": {"position": [0, -1.5, 2e1], "scale": 1},)"
        R"( "components": [{"type": "Door", "amount": -3, "big": 18446744073709551615, "tag": "中"}],)"
        R"( "children": [{"name": "B", "list": [true, null, [], {}]}]}]})";
    // The unchanged text has to pass first, or the failures below would say nothing about the
    // mangling.
    ExpectSameReading(good);
    // Structural characters, pieces of numbers and escapes, a control character, and the UTF-8
    // bytes E4, which opens a three-byte sequence, and 80, which only continues one.
    const char replacements[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '0', '-', '.', 'e', ' ', 'x', '\x01',
                                 '\xE4', '\x80'};
    for (size_t i = 0; i < good.size(); ++i) {
        for (char r : replacements) {
            // A fresh copy each time, so every text differs from the good one in at most one byte.
            std::string mangled = good;
            mangled[i] = r;
            ExpectSameReading(mangled);
        }
        // Cuts the text off before byte i; i = 0 gives the empty text. The next line removes byte
        // i alone.
        ExpectSameReading(good.substr(0, i));
        ExpectSameReading(good.substr(0, i) + good.substr(i + 1));
    }
}

// Short decimals take a quick conversion (digits below 2^53, a power of ten up to 22); the rest the full
// one. Both must give the correctly rounded double, on each side of those limits.
TEST(DataValueTest, DecimalsReadExactlyOnBothSidesOfTheQuickConversion) {
    const char* numbers[] = {
        "0.1", "0.5", "-1.6", "1.7600000000000002", "0.30000000000000004", "4.35", "-0.0", "0.000001",
        "123.456e-20", "2.5E-3", "1e22", "1e23", "1e-22", "1e-23", "9e22", "-9e-22", "1.5e21",
        "9007199254740992.0", "9007199254740993.0", "900719925474099.3", "900719925474099.25",
        "1234567890123456.7", "12345678901234567.0", "0.12345678901234567", "99999999999999999e-17",
        "0.00000000000000000000001", "3.141592653589793238462643383279", "1.00000000000000000000000001",
        "123e+2", "7.0e0", "5e-324", "2.2250738585072014e-308",
    };
    for (const char* n : numbers) {
        SCOPED_TRACE(n);
        ExpectSameReading(n);
        DataDocument doc;
        ASSERT_EQ(doc.Parse(std::string("[") + n + "]"), "");
        const double expected = std::strtod(n, nullptr);
        const double read = doc.root()[0].Double();
        EXPECT_EQ(read, expected);
        EXPECT_EQ(std::signbit(read), std::signbit(expected));
    }
}

// Strings are scanned eight bytes at a time: a quote, an escape, a control character or a multi-byte
// character must be found at every place in a word, and in the short tail after the last whole word.
TEST(DataValueTest, StringsReadTheSameWhereverTheirSpecialBytesFall) {
    const std::string specials[] = {"\\\"", "\\\\", "\\n", "\\u00e9", "é", "中", "😀", "\x01", "\x7f", "\xff", "\""};
    for (size_t length = 0; length <= 20; ++length)
        for (const std::string& special : specials)
            for (size_t at = 0; at <= length; ++at)
                for (size_t lead = 0; lead < 3; ++lead) {
                    const std::string body = std::string(at, 'a') + special + std::string(length - at, 'b');
                    ExpectSameReading(std::string(lead, ' ') + "[\"" + body + "\", \"x\"]");
                    ExpectSameReading(std::string(lead, ' ') + "{\"" + body + "\": 1}");
                }
}

TEST(DataValueTest, RefusesDuplicateKeysAndDeepNestingWithAPath) {
    DataDocument doc;
    // The path counts from zero, so the second object is /objects/1.
    EXPECT_EQ(doc.Parse(R"({"objects": [{"name": "A"}, {"name": "B", "name": "C"}]})"),
              R"(/objects/1/name: expected a key used once, found "name" a second time)");
    EXPECT_TRUE(doc.root().IsNull());

    // Deep enough to overflow the stack of a naive recursive reader.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string problem = doc.Parse(deep);
    // Nesting is refused by a fixed limit of 256, well before the 100000 levels could use up the
    // stack; 200 levels still pass.
    EXPECT_NE(problem.find("expected at most 256 nested arrays and objects"), std::string::npos) << problem;
    const std::string fine = std::string(200, '[') + std::string(200, ']');
    EXPECT_EQ(doc.Parse(fine), "");

    // A number too large for a double would read as infinity.
    EXPECT_EQ(doc.Parse(R"({"speed": [1, -2e400]})"),
              "/speed/1: expected a number within the range of a double, found -2e400");
    // Too small is treated differently from too large: an underflowing number is accepted and
    // reads as 0.
    EXPECT_EQ(doc.Parse("[1e-400, 0.0000000000000000000000000000000000000000000000000000000000000001e-300]"), "");
    EXPECT_EQ(doc.root()[0].Double(), 0.0);
}

TEST(DataValueTest, ValuesSurviveMovingTheDocument) {
    // A short text lives inside a std::string object; moving it would move the characters the string
    // values point at, so the document keeps its text where it does not move.
    std::vector<DataDocument> docs;
    for (int i = 0; i < 20; ++i) {
        DataDocument d;
        ASSERT_EQ(d.Parse("[\"x" + std::to_string(i) + "\"]"), "");
        // Each push_back moves the new document in, and when the vector grows the earlier ones may
        // move again.
        docs.push_back(std::move(d));
    }
    // Read only after all the moves, so a string value pointing at old storage would show up here.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(docs[i].root()[0].String(), "x" + std::to_string(i));
}

TEST(DataValueTest, LargeDocumentsSpanBlocks) {
    // Many containers and one array bigger than any block.
    std::string text = "[";
    for (int i = 0; i < 20000; ++i) text += (i ? "," : "") + std::string("{\"i\":") + std::to_string(i) + "}";
    text += "]";
    DataDocument doc;
    // The text holds 20000 small objects such as {"i":7} in one array, so both many small
    // allocations and a single very large one are exercised.
    ASSERT_EQ(doc.Parse(text), "");
    ASSERT_EQ(doc.root().Size(), 20000u);
    // Samples every 997th element, up to 19940; the last element is checked separately below.
    for (size_t i = 0; i < doc.root().Size(); i += 997) EXPECT_EQ(doc.root()[i].Find("i")->Int64(), int64_t(i));
    EXPECT_EQ(doc.root()[19999].Find("i")->Int64(), 19999);
}

TEST(DataValueTest, DumpsAsTheLibraryDoes) {
    const char* texts[] = {R"([1,-2,0.15,1e+300,"a\"b\n",true,null,[],{}])", R"({"a":1,"b":[{"c":"中"}]})",
                           "18446744073709551615", "-1e-400"};
    for (const char* t : texts) {
        DataDocument doc;
        ASSERT_EQ(doc.Parse(t), "") << t;
        // Compared with the library's compact form, byte for byte, including escapes and the
        // shortest digits of a float. "-1e-400" underflows to a negative zero, whose sign must
        // survive.
        EXPECT_EQ(doc.root().Dump(), json::parse(t).dump()) << t;
    }
}

TEST(DataValueTest, ConversionsSaturateInsteadOfOverflowing) {
    DataDocument doc;
    ASSERT_EQ(doc.Parse("[1e30, -1e30, 2.9, -2.9, 5, -5, \"s\"]"), "");
    const DataValue& v = doc.root();
    // Casting an out-of-range double to an integer is undefined in C++, so the conversion has to
    // clamp: 1e30 gives the maximum, -1e30 the signed minimum, or 0 when read as unsigned.
    EXPECT_EQ(v[0].Int64(), INT64_MAX);
    EXPECT_EQ(v[1].Int64(), INT64_MIN);
    EXPECT_EQ(v[0].Uint64(), UINT64_MAX);
    EXPECT_EQ(v[1].Uint64(), 0u);
    // Fractions are cut towards zero, not rounded: 2.9 gives 2 and -2.9 gives -2.
    EXPECT_EQ(v[2].Int64(), 2);
    EXPECT_EQ(v[3].Int64(), -2);
    EXPECT_EQ(v[4].Double(), 5.0);
    EXPECT_EQ(v[5].Double(), -5.0);
    // Asking a string for a number, a size or a member yields 0, 0 and nullptr, so a reader can
    // probe a value of the wrong kind without checking first.
    EXPECT_EQ(v[6].Int64(), 0);
    EXPECT_EQ(v[6].Size(), 0u);
    EXPECT_EQ(v[6].Find("x"), nullptr);
}

}  // namespace
}  // namespace platform
