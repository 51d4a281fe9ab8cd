#pragma once
// The parsed form of a data document: a read-only JSON tree built for loading scenes and templates fast.
//
// A document parses its text once into a few large blocks: every value is a small fixed-size record,
// the members of an object or the elements of an array lie next to each other, and strings without
// escapes point into the kept source text. Nothing is allocated per value, and freeing a document is
// freeing its blocks. Values stay valid (and their addresses stable) as long as the document lives.
//
// Numbers follow the usual JSON reading: a number without fraction or exponent is an integer (unsigned
// when it is not negative, so that the whole uint64 range reads exactly), anything else, or an integer
// beyond the 64-bit range, is a double.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DataValue {
public:
    enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Boolean; }
    bool IsNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float; }
    // Any integer, signed or not.
    bool IsInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    // A non-negative integer.
    bool IsUnsigned() const { return kind_ == Kind::Unsigned; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // The value as the given type; a number of another kind is converted, anything else reads as 0, false
    // or empty.
    bool Bool() const { return kind_ == Kind::Boolean && b_; }
    int64_t Int64() const;
    uint64_t Uint64() const;
    double Double() const;
    std::string_view String() const { return kind_ == Kind::String ? std::string_view(s_, count_) : std::string_view(); }

    // Elements of an array or members of an object (0 for anything else).
    size_t Size() const { return IsArray() || IsObject() ? count_ : 0; }
    // The i-th element of an array, or the value of the i-th member of an object; i < Size().
    const DataValue& operator[](size_t i) const { return items_[i]; }
    const DataValue* begin() const { return IsArray() || IsObject() ? items_ : nullptr; }
    const DataValue* end() const { return begin() + Size(); }
    // The member's key, for a value that is a member of an object.
    std::string_view Key() const { return std::string_view(key_, keyLength_); }
    // The member of an object by key; null when absent or when this is not an object.
    const DataValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // Compact JSON text of the value, as error lines quote it.
    std::string Dump() const;

private:
    friend class DataDocument;
    friend class DataParser;

    Kind kind_ = Kind::Null;
    bool b_ = false;
    uint32_t keyLength_ = 0;
    uint32_t count_ = 0;  // string length, or number of elements or members
    const char* key_ = nullptr;
    union {
        int64_t i_ = 0;
        uint64_t u_;
        double d_;
        const char* s_;
        const DataValue* items_;
    };
};

class DataDocument {
public:
    DataDocument();
    ~DataDocument();
    DataDocument(DataDocument&&) noexcept;
    DataDocument& operator=(DataDocument&&) noexcept;

    // Parses the text, which the document keeps. Empty on success; otherwise the problem as
    // "/json/path: expected X, found Y", and the root reads as null.
    std::string Parse(std::string text);
    const DataValue& root() const { return root_; }

private:
    friend class DataParser;
    DataValue* Allocate(size_t count);
    char* AllocateChars(size_t count);

    std::unique_ptr<std::string> text_;  // on the heap: string views point into it, and it must not move
    DataValue root_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_ = nullptr;
    size_t left_ = 0;
    size_t blockBytes_ = 1024;
};

}  // namespace platform
