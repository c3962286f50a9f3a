// The command fields' decimal reader.

#include "remote/FieldReader.h"

#include <gtest/gtest.h>

#include <string>

namespace orvia::vexlan {
namespace {

TEST(FieldReaderTest, DecimalFieldsEndAtTheirBackslash)
{
    const struct
    {
        const char* text;
        bool read;
        int32_t value;
        size_t cursor; // after the read
    } cases[] = {
        {"12\\", true, 12, 3},
        {"12\\34\\", true, 12, 3},
        {"  -5\\", true, -5, 5},
        {"+7\\", true, 7, 3},
        {"2147483647\\", true, 2147483647, 11},
        {"-2147483648\\", true, INT32_MIN, 12},
        {"2147483648\\", false, 99, 0},  // beyond 32 bits: refused, not clamped
        {"7", false, 99, 0},             // no backslash
        {"\\", false, 99, 0},            // no digits: refused, not read as 0
        {"-\\", false, 99, 0},
        {"12x\\", false, 99, 0},
        {"", false, 99, 0},
    };
    for (const auto& c : cases) {
        size_t cursor = 0;
        int32_t value = 99;
        EXPECT_EQ(ParseIntField(c.text, cursor, value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(cursor, c.cursor) << c.text;
    }
}

TEST(FieldReaderTest, ReadsFromTheCursorOn)
{
    const std::string text = "A\\42\\";
    size_t cursor = 2;
    int32_t value = 0;
    ASSERT_TRUE(ParseIntField(text, cursor, value));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(cursor, text.size());
    EXPECT_FALSE(ParseIntField(text, cursor, value)) << "nothing left";
}

} // namespace
} // namespace orvia::vexlan
