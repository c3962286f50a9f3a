// The movie export's file operations: a file is in use while any other
// descriptor holds it (even one that shares everything), free otherwise and
// free again for others right after the check; a missing file counts as in
// use; both path forms answer alike. A text becomes length-prefixed in
// place, and one longer than 254 characters is refused with the buffer as
// it was.

#include "media/quicktime/MovieFileUse.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

using orvia::qt::ConvertToLengthPrefixed;
using orvia::qt::IsFileInUse;

TEST(MovieFileUse, AFileIsInUseWhileAnotherDescriptorHoldsIt)
{
    orvia::test::TempDir dir;
    const std::string path = dir.file("export.mov");
    orvia::test::writeFile(path, "movie");
    const std::u16string wide(path.begin(), path.end());
    EXPECT_FALSE(IsFileInUse(path));
    EXPECT_FALSE(IsFileInUse(wide));
    for (const int mode : {O_RDONLY, O_RDWR}) {
        SCOPED_TRACE(mode);
        const int holder = ::open(path.c_str(), mode);
        ASSERT_GE(holder, 0);
        EXPECT_TRUE(IsFileInUse(path));
        EXPECT_TRUE(IsFileInUse(wide));
        ::close(holder);
    }
    EXPECT_FALSE(IsFileInUse(path)) << "free once the holder closed it";
    const int after = ::open(path.c_str(), O_RDWR);
    EXPECT_GE(after, 0) << "the check keeps nothing open";
    ::close(after);
    EXPECT_TRUE(IsFileInUse(dir.file("missing.mov")));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    EXPECT_TRUE(IsFileInUse(dir.file("pipe"))) << "a pipe is no movie file, and the check does not wait on it";
}

TEST(MovieFileUse, TextsBecomeLengthPrefixedInPlace)
{
    std::array<char, 256> buffer{};
    buffer.fill('x');
    buffer[0] = '\0';
    ASSERT_TRUE(ConvertToLengthPrefixed(buffer.data(), buffer.size()));
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'x') << "the empty text writes its one zero byte only";

    std::strcpy(buffer.data(), "abc");
    ASSERT_TRUE(ConvertToLengthPrefixed(buffer.data(), buffer.size()));
    EXPECT_EQ(std::string(buffer.data(), 5), std::string("\x03" "abc\0", 5));

    const std::string longest(254, 'p');
    std::memcpy(buffer.data(), longest.c_str(), longest.size() + 1);
    ASSERT_TRUE(ConvertToLengthPrefixed(buffer.data(), buffer.size()));
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 254u);
    EXPECT_EQ(std::string(buffer.data() + 1, 254), longest);
    EXPECT_EQ(buffer[255], '\0');
}

TEST(MovieFileUse, ATextTooLongForTheBufferIsRefusedAndReported)
{
    orvia::test::LogCapture log;
    std::array<char, 300> buffer{};
    const std::string tooLong(255, 'q');
    std::memcpy(buffer.data(), tooLong.c_str(), tooLong.size() + 1);
    const std::array<char, 300> before = buffer;
    EXPECT_FALSE(ConvertToLengthPrefixed(buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, before);
    EXPECT_EQ(log.Count("Main", "ConvertToLengthPrefixed refused a text of 255 characters"), 1u);

    std::array<char, 4> unterminated{'a', 'b', 'c', 'd'};
    EXPECT_FALSE(ConvertToLengthPrefixed(unterminated.data(), unterminated.size()));
    std::array<char, 4> tight{'a', 'b', 'c', '\0'};
    EXPECT_FALSE(ConvertToLengthPrefixed(tight.data(), tight.size())) << "no room for the count";
    EXPECT_EQ(std::string(tight.data()), "abc");
}

} // namespace
