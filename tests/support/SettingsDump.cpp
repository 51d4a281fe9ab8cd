// Prints every key and value of a settings database as "KEY VALUE" lines, for the command tests, which
// check what the game left on disk without starting the game again. With KEY=VALUE arguments it first
// writes those values (creating the database when it does not exist), so a test can start the game from
// a given point of the progress.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/settings/SqliteSettingsStore.h"

int main(int argc, char** argv) {
    if (argc < 2 || (argc == 2 && !std::filesystem::exists(argv[1]))) {
        std::fprintf(stderr, "usage: settings_dump FILE [KEY=VALUE ...] (FILE must exist unless values are given)\n");
        return 2;
    }
    auto store = platform::SqliteSettingsStore::Open(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        char* end = nullptr;
        errno = 0;
        const long value = eq == std::string::npos ? 0 : std::strtol(arg.c_str() + eq + 1, &end, 10);
        if (eq == std::string::npos || eq == 0 || !end || *end != '\0' || end == arg.c_str() + eq + 1 ||
            errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
            std::fprintf(stderr, "settings_dump: expected KEY=VALUE with a 32-bit integer, found \"%s\"\n", argv[i]);
            return 2;
        }
        store->SetInt(arg.substr(0, eq), static_cast<int32_t>(value));
    }
    store->Flush();
    for (const auto& [key, value] : store->All()) std::printf("%s %d\n", key.c_str(), value);
    return 0;
}
