// Prints every key and value of a settings database as "KEY VALUE" lines, for the command tests, which
// check what the game left on disk without starting the game again.
#include <cstdio>
#include <filesystem>

#include "platform/settings/SqliteSettingsStore.h"

int main(int argc, char** argv) {
    if (argc != 2 || !std::filesystem::exists(argv[1])) {
        std::fprintf(stderr, "usage: settings_dump FILE (an existing settings.db)\n");
        return 2;
    }
    auto store = platform::SqliteSettingsStore::Open(argv[1]);
    for (const auto& [key, value] : store->All()) std::printf("%s %d\n", key.c_str(), value);
    return 0;
}
