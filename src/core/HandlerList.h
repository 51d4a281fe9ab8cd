#pragma once
// An ordered list of handlers, the game's notification mechanism. Handlers are identified by their owner
// and a name, so the component that added one can remove exactly that one when it is destroyed; the lists
// are static and outlive every scene. Invoking calls a snapshot in the order of adding, so a handler that
// adds or removes handlers does not disturb the call in progress.
#include <functional>
#include <string_view>
#include <vector>

namespace game {

template <class... Args>
class HandlerList {
public:
    using Fn = std::function<void(Args...)>;

    void Add(const void* owner, std::string_view name, Fn fn) { entries_.push_back({owner, name, std::move(fn)}); }

    // Removes the most recently added handler with this owner and name, if any.
    void Remove(const void* owner, std::string_view name) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->owner == owner && it->name == name) {
                entries_.erase(std::next(it).base());
                return;
            }
    }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot) e.fn(args...);
    }

    size_t Count() const { return entries_.size(); }
    bool Contains(const void* owner, std::string_view name) const {
        for (const auto& e : entries_)
            if (e.owner == owner && e.name == name) return true;
        return false;
    }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        const void* owner;
        std::string_view name;  // always a string literal
        Fn fn;
    };
    std::vector<Entry> entries_;
};

}  // namespace game
