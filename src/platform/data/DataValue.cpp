#include "platform/data/DataValue.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <nlohmann/json.hpp>

#include "platform/text/Utf8.h"
#include "platform/FloatChars.h"

namespace platform {

// ---- values ----

int64_t DataValue::Int64() const {
    switch (kind_) {
        case Kind::Integer: return i_;
        case Kind::Unsigned: return static_cast<int64_t>(u_);
        case Kind::Float:
            // Saturating: converting a double outside the int64 range is undefined.
            if (!(d_ > -9.2233720368547758e18)) return std::isnan(d_) ? 0 : std::numeric_limits<int64_t>::min();
            if (!(d_ < 9.2233720368547758e18)) return std::numeric_limits<int64_t>::max();
            return static_cast<int64_t>(d_);
        default: return 0;
    }
}

uint64_t DataValue::Uint64() const {
    switch (kind_) {
        case Kind::Integer: return static_cast<uint64_t>(i_);
        case Kind::Unsigned: return u_;
        case Kind::Float:
            if (!(d_ > 0.0)) return 0;
            if (!(d_ < 1.8446744073709552e19)) return std::numeric_limits<uint64_t>::max();
            return static_cast<uint64_t>(d_);
        default: return 0;
    }
}

double DataValue::Double() const {
    switch (kind_) {
        case Kind::Integer: return static_cast<double>(i_);
        case Kind::Unsigned: return static_cast<double>(u_);
        case Kind::Float: return d_;
        default: return 0.0;
    }
}

const DataValue* DataValue::Find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const DataValue& m : *this)
        if (m.Key() == key) return &m;
    return nullptr;
}

namespace {

// Strings and floats are written the way the JSON library writes them, so error lines read the same
// whichever parser produced the value.
void DumpString(std::string_view s, std::string& out) {
    out += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void DumpTo(const DataValue& v, std::string& out) {
    switch (v.kind()) {
        case DataValue::Kind::Null: out += "null"; break;
        case DataValue::Kind::Boolean: out += v.Bool() ? "true" : "false"; break;
        case DataValue::Kind::Integer: out += std::to_string(v.Int64()); break;
        case DataValue::Kind::Unsigned: out += std::to_string(v.Uint64()); break;
        case DataValue::Kind::Float: out += nlohmann::json(v.Double()).dump(); break;
        case DataValue::Kind::String: DumpString(v.String(), out); break;
        case DataValue::Kind::Array:
            out += '[';
            for (size_t i = 0; i < v.Size(); ++i) {
                if (i) out += ',';
                DumpTo(v[i], out);
            }
            out += ']';
            break;
        case DataValue::Kind::Object:
            out += '{';
            for (size_t i = 0; i < v.Size(); ++i) {
                if (i) out += ',';
                DumpString(v[i].Key(), out);
                out += ':';
                DumpTo(v[i], out);
            }
            out += '}';
            break;
    }
}

}  // namespace

std::string DataValue::Dump() const {
    std::string out;
    DumpTo(*this, out);
    return out;
}

// ---- documents ----

DataDocument::DataDocument() = default;
DataDocument::~DataDocument() = default;
DataDocument::DataDocument(DataDocument&&) noexcept = default;
DataDocument& DataDocument::operator=(DataDocument&&) noexcept = default;

DataValue* DataDocument::Allocate(size_t count) {
    static_assert(alignof(DataValue) <= alignof(std::max_align_t));
    static_assert(std::is_trivially_copyable_v<DataValue>, "values are moved into blocks with memcpy");
    const size_t bytes = count * sizeof(DataValue);
    if (bytes > left_) {
        // A container larger than a block gets a block of its own; the current block stays in use.
        // Blocks double, so a document needs few of them whatever its size.
        const size_t size = std::max(bytes, blockBytes_);
        blockBytes_ = std::min<size_t>(blockBytes_ * 2, 1 << 20);
        blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[size]));  // no need to zero it
        if (bytes == size) return reinterpret_cast<DataValue*>(blocks_.back().get());
        free_ = blocks_.back().get();
        left_ = size;
    }
    auto* out = reinterpret_cast<DataValue*>(free_);
    free_ += bytes;
    left_ -= bytes;
    return out;
}

char* DataDocument::AllocateChars(size_t count) {
    // Keep the block aligned for the values that follow.
    const size_t values = (count + sizeof(DataValue) - 1) / sizeof(DataValue);
    return reinterpret_cast<char*>(Allocate(std::max<size_t>(values, 1)));
}

namespace {

// Asks the JSON library to read the text, for its description of the first syntax error (line, column,
// what it read): the fast parser below only needs to know that the text is not valid.
class SyntaxProbe final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        what = e.what();
        return false;
    }
    std::string what;
};

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while parsing value -
// invalid literal; last read: 'th'" becomes "at line 1, column 2 (invalid literal; last read: 'th')".
std::string DescribeSyntaxError(const std::string& what) {
    std::string where, detail = what;
    if (size_t at = what.find(" at line "); at != std::string::npos) {
        const size_t colon = what.find(": ", at);
        where = what.substr(at + 4, colon == std::string::npos ? std::string::npos : colon - at - 4);
        detail = colon == std::string::npos ? std::string() : what.substr(colon + 2);
    }
    if (size_t dash = detail.find(" - "); dash != std::string::npos) detail = detail.substr(dash + 3);
    return (where.empty() ? "" : " at " + where) + (detail.empty() ? "" : " (" + detail + ")");
}

}  // namespace

// Recursive descent over the text. Containers collect their children on one shared stack and move them
// into the document's blocks when they close, so siblings end up next to each other.
class DataParser {
public:
    DataParser(DataDocument& doc, const std::string& text)
        : doc_(doc), begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {
        stack_.reserve(256);  // the values that the open containers of most documents collect: seldom regrown
    }

    // True when the whole text is one JSON value (a UTF-8 byte order mark may come first).
    bool ParseDocument(DataValue& out) {
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        SkipSpace();
        stack_.emplace_back();
        if (!ParseValue(0, 0)) return false;
        out = stack_[0];
        SkipSpace();
        return p_ == end_ || Syntax();
    }

    // Set when the text is valid JSON that a data document must not hold (a key given twice, nesting
    // too deep): the path and the complaint.
    std::string path, problem;

    // "line L, column C" of the first syntax error (1-based, counting bytes).
    std::string SyntaxPosition() const {
        const char* at = failedAt_ ? failedAt_ : end_;
        size_t line = 1;
        const char* lineStart = begin_;
        for (const char* q = begin_; q < at; ++q)
            if (*q == '\n') {
                ++line;
                lineStart = q + 1;
            }
        return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
    }

private:
    static constexpr int kMaxDepth = 256;
    // Digits are gathered into one integer while it stays below this (any further digit still fits).
    static constexpr uint64_t kMantissaLimit = 100000000000000000ULL;  // 10^17

    // A syntax error: remembers where the first one was found.
    bool Syntax() {
        if (!failedAt_) failedAt_ = std::min(p_, end_);
        return false;
    }
    bool SyntaxAt(const char* at) {
        p_ = at;
        return Syntax();
    }

    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Literal(const char* word, size_t n) {
        if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return Syntax();
        p_ += n;
        return true;
    }

    // Values are parsed in place, into their slot on the stack: a value built elsewhere and copied in
    // would be read back whole right after being written field by field, which stalls the processor.
    bool ParseValue(size_t slot, int depth) {
        if (p_ == end_) return Syntax();
        switch (*p_) {
            case '{': return ParseObject(slot, depth + 1);
            case '[': return ParseArray(slot, depth + 1);
            default: return ParseScalar(stack_[slot]);
        }
    }

    // An element or a member's value: scalars, most of a document's values, are read right here, without
    // the call into ParseValue that containers need.
    bool ParseElement(size_t slot, int depth) {
        if (p_ == end_) return Syntax();
        if (*p_ == '{' || *p_ == '[') return ParseValue(slot, depth);
        return ParseScalar(stack_[slot]);
    }

    bool ParseScalar(DataValue& out) {
        switch (*p_) {
            case '"': {
                out.kind_ = DataValue::Kind::String;
                std::string_view s;
                if (!ParseString(s)) return false;
                out.s_ = s.data();
                out.count_ = static_cast<uint32_t>(s.size());
                return true;
            }
            case 't':
                out.kind_ = DataValue::Kind::Boolean;
                out.b_ = true;
                return Literal("true", 4);
            case 'f':
                out.kind_ = DataValue::Kind::Boolean;
                out.b_ = false;
                return Literal("false", 5);
            case 'n': out.kind_ = DataValue::Kind::Null; return Literal("null", 4);
            default: return ParseNumber(out);
        }
    }

    bool TooDeep(int depth) { return depth > kMaxDepth && NestedTooDeep(); }
    [[gnu::noinline]] bool NestedTooDeep() {
        problem = "expected at most " + std::to_string(kMaxDepth) + " nested arrays and objects, found more";
        return true;
    }

    // Moves the children collected after `slot` into the document.
    void Close(size_t slot, DataValue::Kind kind) {
        const size_t start = slot + 1;
        const size_t n = stack_.size() - start;
        DataValue& out = stack_[slot];
        out.kind_ = kind;
        out.count_ = static_cast<uint32_t>(n);
        DataValue* items = n ? doc_.Allocate(n) : nullptr;
        if (n) std::memcpy(static_cast<void*>(items), stack_.data() + start, n * sizeof(DataValue));
        out.items_ = items;
        stack_.resize(start);
    }

    // At the opening bracket of a container: steps inside; `empty` tells whether it closes at once.
    bool Open(char close, int depth, bool& empty) {
        if (TooDeep(depth)) return false;
        ++p_;
        SkipSpace();
        empty = p_ < end_ && *p_ == close;
        if (empty) ++p_;
        return true;
    }

    // After an element: a comma (more follow) or the closing bracket (`done`).
    bool Next(char close, bool& done) {
        SkipSpace();
        if (p_ == end_ || (*p_ != ',' && *p_ != close)) return Syntax();
        done = *p_++ == close;
        SkipSpace();
        return true;
    }

    bool ParseArray(size_t slot, int depth) {
        bool done;
        if (!Open(']', depth, done)) return false;
        for (size_t index = 0; !done; ++index) {
            stack_.emplace_back();
            if (!ParseElement(stack_.size() - 1, depth)) return UnwindIndex(index);
            if (!Next(']', done)) return false;
        }
        Close(slot, DataValue::Kind::Array);
        return true;
    }

    bool ParseObject(size_t slot, int depth) {
        const size_t start = slot + 1;
        bool done;
        if (!Open('}', depth, done)) return false;
        while (!done) {
            if (p_ == end_ || *p_ != '"') return Syntax();
            std::string_view key;
            if (!ParseString(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return Syntax();
            ++p_;
            SkipSpace();
            stack_.emplace_back();
            const size_t member = stack_.size() - 1;
            if (!ParseElement(member, depth)) return UnwindKey(key);
            for (size_t i = start; i < member; ++i)
                if (SameKey(stack_[i], key)) return KeyTwice(key);
            DataValue& v = stack_[member];
            v.key_ = key.data();
            v.keyLength_ = static_cast<uint32_t>(key.size());
            if (!Next('}', done)) return false;
        }
        Close(slot, DataValue::Kind::Object);
        return true;
    }

    // Keys of one object mostly differ in length or first letter: checked before the bytes are compared.
    static bool SameKey(const DataValue& member, std::string_view key) {
        return member.keyLength_ == key.size() &&
               (key.empty() || (member.key_[0] == key[0] && std::memcmp(member.key_, key.data(), key.size()) == 0));
    }

    // A failure below a container: the container's segment goes in front of the path.
    // The error paths, apart from the loops that call them.
    [[gnu::noinline]] bool UnwindIndex(size_t index) { return Unwind("/" + std::to_string(index)); }
    [[gnu::noinline]] bool UnwindKey(std::string_view key) { return Unwind("/" + std::string(key)); }
    [[gnu::noinline]] bool KeyTwice(std::string_view key) {
        path = "/" + std::string(key);
        problem = "expected a key used once, found \"" + std::string(key) + "\" a second time";
        return false;
    }

    bool Unwind(const std::string& segment) {
        if (!problem.empty()) path = segment + path;
        return false;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool ReadHex4(unsigned& out) {
        if (end_ - p_ < 4) return Syntax();
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(p_[i]);
            if (h < 0) return Syntax();
            out = out * 16 + static_cast<unsigned>(h);
        }
        p_ += 4;
        return true;
    }

    static void AppendUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // A mask with the high bit set in each of the eight bytes at p that is a quote, a backslash, a control
    // character or part of a multi-byte character. Bits above the lowest one may be set for plain bytes (a
    // borrow runs on), so only the lowest is exact: it marks the first byte that is not plain.
    static uint64_t SpecialBytes(const char* p) {
        constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
        uint64_t w;
        std::memcpy(&w, p, 8);
        if constexpr (std::endian::native != std::endian::little) w = ByteSwap(w);  // first byte lowest
        const uint64_t quote = w ^ (kOnes * '"'), backslash = w ^ (kOnes * '\\');
        const uint64_t zeroInQuote = (quote - kOnes) & ~quote;
        const uint64_t zeroInBackslash = (backslash - kOnes) & ~backslash;
        const uint64_t control = (w - kOnes * 0x20) & ~w;
        return (zeroInQuote | zeroInBackslash | control | w) & kHighs;
    }
    static uint64_t ByteSwap(uint64_t w) {
        uint64_t r = 0;
        for (int i = 0; i < 8; ++i) r = (r << 8) | ((w >> (8 * i)) & 0xff);
        return r;
    }

    // A string at p (on its opening quote). Without escapes the result points into the text; with them
    // the decoded bytes go into the document.
    bool ParseString(std::string_view& out) {
        // The scan works on a local pointer (kept in a register), stored back before any return.
        const char* const start = p_ + 1;
        const char* p = start;
        bool escaped = false;
        for (;;) {
#if defined(__SSE2__)
            if (end_ - p >= 16) {
                // Sixteen bytes at a time where the processor has the instructions: the signed compare
                // against 0x20 takes both the control characters and the bytes from 0x80 up.
                const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i special = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8('"')), _mm_cmpeq_epi8(w, _mm_set1_epi8('\\'))),
                    _mm_cmplt_epi8(w, _mm_set1_epi8(0x20)));
                const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
                if (mask == 0) {
                    p += 16;
                    continue;
                }
                p += std::countr_zero(mask);
            } else
#endif
            if (end_ - p >= 8) {
                // Eight bytes at a time up to the first one that needs a look of its own.
                const uint64_t special = SpecialBytes(p);
                if (special == 0) {
                    p += 8;
                    continue;
                }
                p += std::countr_zero(special) / 8;
            } else if (p >= end_) {
                break;
            }
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') break;
            if (c < 0x20) {
                p_ = p;
                return Syntax();
            }
            if (c == '\\') {
                escaped = true;
                p += 2;
                continue;
            }
            if (c < 0x80) {
                ++p;
                continue;
            }
            const size_t n = Utf8SequenceLength(std::string_view(p, static_cast<size_t>(end_ - p)), 0);
            if (n == 0) {
                p_ = p;
                return Syntax();
            }
            p += n;
        }
        p_ = p;
        if (p_ >= end_) return Syntax();
        const char* stop = p_++;
        if (!escaped) {
            out = std::string_view(start, static_cast<size_t>(stop - start));
            return true;
        }
        return DecodeEscapes(start, stop, out);
    }

    // Second pass over a string with escapes, now that its end is known; p is just past its closing quote.
    // Apart, so that the scan above stays small (it runs for every key and string of a document).
    [[gnu::noinline]] bool DecodeEscapes(const char* start, const char* stop, std::string_view& out) {
        decoded_.clear();
        const char* resume = p_;
        p_ = start;
        while (p_ < stop) {
            if (*p_ != '\\') {
                decoded_ += *p_++;
                continue;
            }
            ++p_;
            const char e = *p_++;
            switch (e) {
                case '"': decoded_ += '"'; break;
                case '\\': decoded_ += '\\'; break;
                case '/': decoded_ += '/'; break;
                case 'b': decoded_ += '\b'; break;
                case 'f': decoded_ += '\f'; break;
                case 'n': decoded_ += '\n'; break;
                case 'r': decoded_ += '\r'; break;
                case 't': decoded_ += '\t'; break;
                case 'u': {
                    unsigned cp;
                    if (stop - p_ < 4 || !ReadHex4(cp)) return Syntax();
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return Syntax();  // a low surrogate on its own
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned lo;
                        if (stop - p_ < 6 || p_[0] != '\\' || p_[1] != 'u') return Syntax();
                        p_ += 2;
                        if (!ReadHex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return Syntax();
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    }
                    AppendUtf8(decoded_, cp);
                    break;
                }
                default: return Syntax();
            }
        }
        if (p_ != stop) return Syntax();  // an escape ran over the closing quote
        p_ = resume;
        char* chars = doc_.AllocateChars(decoded_.size());
        std::memcpy(chars, decoded_.data(), decoded_.size());
        out = std::string_view(chars, decoded_.size());
        return true;
    }

    bool ParseNumber(DataValue& out) {
        // The scan works on a local pointer (kept in a register), stored back before any return.
        const char* p = p_;
        const char* start = p;
        const bool negative = p < end_ && *p == '-';
        if (negative) ++p;
        if (p == end_ || *p < '0' || *p > '9') return SyntaxAt(p);
        uint64_t magnitude = 0;
        bool overflow = false;
        const char* digits = p;
        if (*p == '0') {
            ++p;
        } else {
            while (p < end_ && *p >= '0' && *p <= '9') {
                const uint64_t d = static_cast<uint64_t>(*p - '0');
                if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10) overflow = true;
                magnitude = magnitude * 10 + d;
                ++p;
            }
        }
        const char* intEnd = p;
        bool isFloat = false;
        // The decimal digits as one integer and the power of ten that scales it, for the quick conversion
        // below; `exact` stays set while the digits fit.
        uint64_t mantissa = magnitude;
        bool exact = !overflow && magnitude < kMantissaLimit;
        int scale = 0;
        if (p < end_ && *p == '.') {
            isFloat = true;
            ++p;
            if (p == end_ || *p < '0' || *p > '9') return SyntaxAt(p);
            while (p < end_ && *p >= '0' && *p <= '9') {
                if (mantissa < kMantissaLimit) {
                    mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
                    --scale;
                } else {
                    exact = false;
                }
                ++p;
            }
        }
        if (p < end_ && (*p == 'e' || *p == 'E')) {
            isFloat = true;
            ++p;
            const bool negativeExponent = p < end_ && *p == '-';
            if (p < end_ && (*p == '+' || *p == '-')) ++p;
            if (p == end_ || *p < '0' || *p > '9') return SyntaxAt(p);
            int written = 0;
            while (p < end_ && *p >= '0' && *p <= '9') {
                if (written < 1000) written = written * 10 + (*p - '0');
                ++p;
            }
            scale += negativeExponent ? -written : written;
        }
        p_ = p;
        if (!isFloat && !overflow) {
            if (!negative) {
                out.kind_ = DataValue::Kind::Unsigned;
                out.u_ = magnitude;
                return true;
            }
            if (magnitude <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1) {
                out.kind_ = DataValue::Kind::Integer;
                out.i_ = magnitude == 0 ? 0 : static_cast<int64_t>(~(magnitude - 1));  // two's complement
                return true;
            }
        }
        out.kind_ = DataValue::Kind::Float;
        // Most numbers of a document have a few digits. When the digits make an integer below 2^53 and the
        // power of ten is at most 22, both are exact doubles and one multiplication or division rounds
        // correctly: the same value as the full conversion, much sooner.
        if (exact && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
            static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            double d = static_cast<double>(mantissa);
            d = scale < 0 ? d / kPowers[-scale] : d * kPowers[scale];
            out.d_ = negative ? -d : d;
            return true;
        }
        return ConvertNumber(out, start, digits, intEnd, negative);
    }

    // The full conversion of a number the quick one cannot take, from start to p: too many digits, a large
    // power of ten, or beyond the range of a double. Apart, so that the common path stays small.
    [[gnu::noinline]] bool ConvertNumber(DataValue& out, const char* start, const char* digits, const char* intEnd,
                                         bool negative) {
        double d = 0.0;
        const auto r = platform::FromChars(start, p_, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Beyond the double range: too large is an error (it would read as infinity), too small reads
            // as zero. The decimal exponent tells which: where the first significant digit sits, plus the
            // written exponent.
            long exponent = 0;
            const char* q = digits;
            while (q < intEnd && *q == '0') ++q;
            if (q < intEnd) {
                exponent = static_cast<long>(intEnd - q);
            } else if (intEnd < p_ && *intEnd == '.') {
                for (q = intEnd + 1; q < p_ && *q == '0'; ++q) --exponent;
            }
            for (q = intEnd; q < p_; ++q)
                if (*q == 'e' || *q == 'E') {
                    long written = 0;
                    const auto e = std::from_chars(q + 1 + (q[1] == '+'), p_, written);
                    if (e.ec == std::errc::result_out_of_range) written = q[1] == '-' ? -100000 : 100000;
                    exponent += std::clamp(written, -100000L, 100000L);
                    break;
                }
            if (exponent > 0) {
                problem = "expected a number within the range of a double, found " + std::string(start, p_);
                return false;
            }
            d = negative ? -0.0 : 0.0;
        } else if (r.ec != std::errc() || r.ptr != p_) {
            return Syntax();
        }
        out.d_ = d;
        return true;
    }

    DataDocument& doc_;
    const char* begin_;
    const char* failedAt_ = nullptr;
    const char* p_;
    const char* end_;
    std::vector<DataValue> stack_;
    std::string decoded_;
};

std::string DataDocument::Parse(std::string text) {
    text_ = std::make_unique<std::string>(std::move(text));
    blocks_.clear();
    free_ = nullptr;
    left_ = 0;
    // About two values per ten bytes of text in our documents: the first block usually holds them all.
    blockBytes_ = std::clamp<size_t>(text_->size() / 10 * 2 * sizeof(DataValue), 1024, 1 << 20);
    root_ = DataValue();
    DataParser parser(*this, *text_);
    DataValue root;
    if (parser.ParseDocument(root)) {
        root_ = root;
        return {};
    }
    if (!parser.problem.empty()) return (parser.path.empty() ? "/" : parser.path) + ": " + parser.problem;
    // The library's description where it has one. It takes a zero byte for the end of the text, so it
    // accepts text with garbage after one, which a data document must not hold: then our own position.
    SyntaxProbe probe;
    nlohmann::json::sax_parse(*text_, &probe);
    return "/: expected a JSON document, found a syntax error" +
           (probe.what.empty() ? " at " + parser.SyntaxPosition() + " (unexpected byte)" : DescribeSyntaxError(probe.what));
}

}  // namespace platform
