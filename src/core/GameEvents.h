#pragma once
// Counts of what happened in this process (kills, gates, gifts, adverts, ...), for the headless report and
// the tests. Game code calls GameEvents::Count("kills") where the thing happens. "coins_added" and
// "coins_removed" sum the amounts that went into and out of the wallet.
#include <cstdint>
#include <map>
#include <string>

namespace game {

class GameEvents {
public:
    static void Count(const std::string& name, int64_t by = 1) { counts_[name] += by; }
    static int64_t Get(const std::string& name) {
        auto it = counts_.find(name);
        return it == counts_.end() ? 0 : it->second;
    }
    static const std::map<std::string, int64_t>& All() { return counts_; }
    static void Reset() { counts_.clear(); }

private:
    static inline std::map<std::string, int64_t> counts_;
};

}  // namespace game
