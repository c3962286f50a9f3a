// The message number a stored message's file name spells.

#include "core/files/MessageNumber.h"

#include <gtest/gtest.h>


namespace orvia {
namespace {

TEST(MessageNumberTest, TheFileNamesDigitsAreTheNumber)
{
    const struct
    {
        const char* path;
        int32_t number;
    } cases[] = {
        {"C:\\Messages\\00000042.orv", 42},
        {"C:\\Messages\\Intro.orv", -1},
        {"", -1},
        {"/m/00000042.txt", 42},            // the extension plays no part
        {"/m/42", 42},
        {"D:42.orv", 42},                   // a drive ends the folder too
        {"/m.d/7", 7},                      // a dot in a folder is no extension
        {"/m/0000.orv", 0},
        {"/m/.orv", -1},                    // no name
        {"/m/", -1},
        {"/m/4 2.orv", -1},
        {"/m/-1.orv", -1},
        {"/m/+42.orv", -1},
        {"/m/42.orv.bak", -1},              // the name is "42.orv"
        {"/m/2147483647.orv", 2147483647},
        {"/m/2147483648.orv", -1},          // would wrap to a negative number
        {"/m/4294967338.orv", -1},          // would wrap to 42
        {"/m/00000000000000000000042", 42}, // leading zeros do not overflow
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageNumberFromPath(QString::fromLatin1(c.path)), c.number) << c.path;
}

TEST(MessageNumberTest, WideNamesOutsideAsciiAreNoNumber)
{
    EXPECT_EQ(MessageNumberFromPath(QStringLiteral("/m/\u0664\u0662.orv")), -1) << "Arabic-Indic digits";
    EXPECT_EQ(MessageNumberFromPath(QStringLiteral("/m/Caf\u00e9/12.orv")), 12);
}

} // namespace
} // namespace orvia
