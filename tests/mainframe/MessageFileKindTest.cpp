#include "mainframe/MessageFileKind.h"
#include "mainframe/RemoteMessageName.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace orvia {
namespace {

struct KindCase
{
    std::string bytes;
    int32_t kind;
};

TEST(MessageFileKindTest, KindComesFromTheFirstBytes)
{
    test::TempDir dir;
    const KindCase cases[] = {
        {std::string("\x11\0\0\0rest", 8), filekind::kCanvas},
        {std::string("'Macro"), filekind::kMacro},
        {std::string("\0\0\x02\xC2", 4), filekind::kTemplateData},
        {std::string("\0\0\x04\xC2", 4), filekind::kTemplateData2},
        {std::string("\x01\0\x9A\x02", 4), filekind::kSceneManager},
        {std::string("\x01\0\x58\x46", 4), filekind::kDefaultEffects},
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1more", 12), filekind::kCompound},
        {std::string("abc"), filekind::kTooShort},
        {std::string(), filekind::kTooShort},
    };
    int index = 0;
    for (const KindCase& c : cases) {
        const std::string path = dir.file("f" + std::to_string(index++));
        test::writeFile(path, c.bytes);
        int error = -1;
        EXPECT_EQ(GetMessageFileKind(QString::fromStdString(path), &error), c.kind) << index;
        EXPECT_EQ(error, 0);
    }
    int error = 0;
    EXPECT_EQ(GetMessageFileKind(QString::fromStdString(dir.file("none")), &error), filekind::kMissing);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(GetMessageFileKind(QString::fromStdString(dir.path()), &error), filekind::kMissing);
}

TEST(MessageFileKindTest, NumberFromTheFileName)
{
    EXPECT_EQ(MessageNumberFromPath(QStringLiteral("/m/00000042.orv")), 42);
    EXPECT_EQ(MessageNumberFromPath(QStringLiteral("C:\\m\\99999999.orv")), 99999999);
    EXPECT_EQ(MessageNumberFromPath(QStringLiteral("42")), 42);
    EXPECT_EQ(MessageNumberFromPath(QStringLiteral("/m/news.orv")), -1);
    EXPECT_EQ(MessageNumberFromPath(QStringLiteral("/m/123456789.orv")), 123456789) << "no limit of eight digits";
    EXPECT_EQ(MessageNumberFromPath(QString()), -1);
}

TEST(RemoteMessageNameTest, NumbersBecomeEightDigitFilesOthersGainFolderAndExtension)
{
    const QString folder = QStringLiteral("/msgs");
    EXPECT_EQ(ExpandRemoteMessageName(QStringLiteral("42"), folder), QStringLiteral("/msgs/00000042.orv"));
    EXPECT_EQ(ExpandRemoteMessageName(QStringLiteral("99999999"), folder), QStringLiteral("/msgs/99999999.orv"));
    EXPECT_EQ(ExpandRemoteMessageName(QStringLiteral("123456789"), folder), QStringLiteral("/msgs/123456789.orv"));
    EXPECT_EQ(ExpandRemoteMessageName(QStringLiteral("news"), folder), QStringLiteral("/msgs/news.orv"));
    EXPECT_EQ(ExpandRemoteMessageName(QStringLiteral("news.orv"), folder), QStringLiteral("/msgs/news.orv"));
    EXPECT_EQ(ExpandRemoteMessageName(QStringLiteral("/other/news"), folder), QStringLiteral("/other/news.orv"));
    EXPECT_EQ(ExpandRemoteMessageName(QStringLiteral("D:\\m\\x.orv"), folder), QStringLiteral("D:\\m\\x.orv"));
}

} // namespace
} // namespace orvia
