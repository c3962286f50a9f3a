// The defines block of a shader source and the reading of shader files.

#include "gl/glsl/ShaderSource.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct DefinesCase
{
    const char* what;
    const char* source;
    const char* defines;
    const char* expected;
};

class InsertShaderDefinesTest : public ::testing::TestWithParam<DefinesCase>
{
};

TEST_P(InsertShaderDefinesTest, PutsTheBlockWhereTheVersionLineEnds)
{
    const DefinesCase& c = GetParam();
    EXPECT_EQ(orvia::InsertShaderDefines(c.source, c.defines), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, InsertShaderDefinesTest,
    ::testing::Values(
        DefinesCase{"CRLF version line", "#version 150\r\nvoid main() {}\r\n", "#define A 1",
                    "#version 150\r\n#define A 1\r\n\r\nvoid main() {}\r\n"},
        DefinesCase{"LF version line", "#version 150\nvoid main() {}\n", "#define A 1",
                    "#version 150\n#define A 1\n\nvoid main() {}\n"},
        DefinesCase{"no version: at the start", "void main() {}\n", "#define A 1",
                    "\r\n#define A 1\r\nvoid main() {}\n"},
        DefinesCase{"version on the last line", "// x\n#version 120", "#define B",
                    "// x\n#version 120\r\n#define B\r\n"},
        DefinesCase{"version after a comment", "// c\r\n#version 110\r\nx", "#define C 2\r\n#define D 3",
                    "// c\r\n#version 110\r\n#define C 2\r\n#define D 3\r\n\r\nx"},
        DefinesCase{"empty source", "", "", "\r\n\r\n"}));

TEST(ReadShaderFileTest, ReadsTextRefusesMissingAndStopsAtZero)
{
    orvia::test::TempDir dir;
    std::string text;
    EXPECT_EQ(orvia::ReadShaderFile(dir.file("missing.frag"), &text), orvia::ShaderFileStatus::Missing);
    EXPECT_EQ(orvia::ReadShaderFile(dir.path(), &text), orvia::ShaderFileStatus::Unreadable);

    orvia::test::writeFile(dir.file("a.frag"), std::string("void main() {}\0junk", 19));
    ASSERT_EQ(orvia::ReadShaderFile(dir.file("a.frag"), &text), orvia::ShaderFileStatus::Read);
    EXPECT_EQ(text, "void main() {}");

    orvia::test::writeFile(dir.file("big.frag"), std::string(orvia::kMaxShaderFileBytes + 1, ' '));
    EXPECT_EQ(orvia::ReadShaderFile(dir.file("big.frag"), &text), orvia::ShaderFileStatus::Unreadable);
}

} // namespace
