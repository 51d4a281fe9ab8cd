#pragma once
// A map from names to small values (indices, pointers) for the loader's look-ups: field names of a type,
// type names, ids of a document. One array with open addressing, a power-of-two size and a multiply-mix
// hash, so a look-up takes a few instructions, no division and no allocation.
//
// The table does not own the names: each must outlive it (a registered type's strings, a document's text).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

template <class V>
class NameTable {
public:
    // Room for n names without growing.
    void Reserve(size_t n) {
        size_t want = 8;
        while (want < n * 2) want *= 2;
        if (want > slots_.size()) Rehash(want);
    }

    // Adds name → value unless the name is there; the stored value and whether it was added.
    std::pair<V*, bool> Emplace(std::string_view name, V value) {
        if ((count_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 8 : slots_.size() * 2);
        const uint64_t h = Hash(name);
        for (size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (!s.data) {
                s = {name.data() ? name.data() : "", name.size(), static_cast<uint32_t>(h), std::move(value)};
                ++count_;
                return {&s.value, true};
            }
            if (s.Is(name, h)) return {&s.value, false};
        }
    }

    V* Find(std::string_view name) { return const_cast<V*>(std::as_const(*this).Find(name)); }
    const V* Find(std::string_view name) const {
        if (slots_.empty()) return nullptr;
        const uint64_t h = Hash(name);
        for (size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (!s.data) return nullptr;
            if (s.Is(name, h)) return &s.value;
        }
    }

    size_t size() const { return count_; }

    // Every entry, in no particular order.
    template <class F>
    void ForEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.data) f(std::string_view(s.data, s.size), s.value);
    }

    // Eight bytes at a time, each mixed in with a multiplication, then a final mix; the length goes in
    // first, so that names that differ only in trailing zero bytes differ too. The last one to seven bytes
    // are read as two overlapping words (or, below four, as their first, middle and last byte), which
    // together hold every byte: names of one length still give different words.
    static uint64_t Hash(std::string_view s) {
        constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;
        uint64_t h = (s.size() + 1) * kMul;
        const char* p = s.data();
        size_t n = s.size();
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * kMul;
            h ^= h >> 29;
        }
        uint64_t w = 0;
        if (n >= 4) {
            uint32_t lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + n - 4, 4);
            w = lo | (static_cast<uint64_t>(hi) << 32);
        } else if (n > 0) {
            w = static_cast<uint64_t>(static_cast<unsigned char>(p[0])) |
                static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
                static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
        }
        h = (h ^ w) * kMul;
        // A multiplication carries each bit only upwards; this spreads every bit over the low ones, which
        // pick the slot (names that differ only in their last letters must not share a slot).
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ULL;
        return h ^ (h >> 33);
    }

private:
    // Small, so that a probe touches few cache lines: the name's bytes, its length, the low half of its
    // hash (checked first) and the value. A null data pointer marks a free slot.
    struct Slot {
        const char* data = nullptr;
        size_t size = 0;
        uint32_t hash = 0;
        V value{};
        bool Is(std::string_view name, uint64_t h) const {
            if (hash != static_cast<uint32_t>(h) || size != name.size()) return false;
            const char* a = data;
            const char* b = name.data();
            size_t n = size;
            for (; n >= 8; n -= 8, a += 8, b += 8) {
                uint64_t x, y;
                std::memcpy(&x, a, 8);
                std::memcpy(&y, b, 8);
                if (x != y) return false;
            }
            for (; n > 0; --n)
                if (*a++ != *b++) return false;
            return true;
        }
    };

    void Rehash(size_t size) {
        std::vector<Slot> old(size);
        old.swap(slots_);
        count_ = 0;
        for (Slot& s : old)
            if (s.data) Emplace(std::string_view(s.data, s.size), std::move(s.value));
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

}  // namespace platform
