// The loader's name look-up table: ids of a document, field and type names.
#include "platform/data/NameTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Names of a scene differ mostly in their last letters ("leaf0" .. "leaf9", "branch10" ..), in the middle
// of a word of eight bytes or past it; each must keep its own value through every growth of the table.
TEST(NameTableTest, KeepsEveryNameApartThroughGrowth) {
    std::vector<std::string> names = {"", "a", "ab", "abcdefg", "abcdefgh", "abcdefghi", "abcdefgh\0"};
    names.back().push_back('\0');  // differs from "abcdefgh" only by a trailing zero byte
    for (int i = 0; i < 600; ++i) {
        names.push_back("leaf" + std::to_string(i));
        names.push_back("branch_with_a_long_name_" + std::to_string(i));
    }
    NameTable<int> table;
    for (size_t i = 0; i < names.size(); ++i) {
        auto [value, added] = table.Emplace(names[i], static_cast<int>(i));
        ASSERT_TRUE(added) << names[i];
        EXPECT_EQ(*value, static_cast<int>(i));
    }
    EXPECT_EQ(table.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const int* found = table.Find(names[i]);
        ASSERT_NE(found, nullptr) << names[i];
        EXPECT_EQ(*found, static_cast<int>(i)) << names[i];
    }
    EXPECT_EQ(table.Find("leaf600"), nullptr);
    EXPECT_EQ(table.Find("abcdef"), nullptr);

    // A second Emplace of a name keeps the first value and says so.
    auto [value, added] = table.Emplace("leaf7", -1);
    EXPECT_FALSE(added);
    EXPECT_NE(*value, -1);

    size_t seen = 0;
    table.ForEach([&](std::string_view name, int v) {
        ++seen;
        EXPECT_EQ(names[static_cast<size_t>(v)], name);
    });
    EXPECT_EQ(seen, names.size());
}

TEST(NameTableTest, AnEmptyTableFindsNothing) {
    const NameTable<int> table;
    EXPECT_EQ(table.Find(""), nullptr);
    EXPECT_EQ(table.Find("name"), nullptr);
}

}  // namespace
}  // namespace platform
