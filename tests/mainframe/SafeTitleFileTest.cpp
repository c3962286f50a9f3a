// The ".saf" file of the safe-title area: the 28 bytes of version 1 read
// and written exactly, refused files giving no values at all, and a write
// that replaces the file in one step.

#include "mainframe/SafeTitleFile.h"

#include "support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvia::SafeTitleFile;

// Version 1; 192.5, 108.25, 1536, 864, 80 and 33.333332 (a float with every
// mantissa bit in use).
const QByteArray kSafeTitleGolden =
    QByteArray::fromHex("01000000008040430080d8420000c044000058440000a04255550542");
const SafeTitleFile::Values kSafeTitleGoldenValues{192.5f, 108.25f, 1536.0f, 864.0f, 80.0f, 100.0f / 3.0f};

std::vector<uint8_t> SafeTitleBytes(const QByteArray& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(SafeTitleFileTest, TheGoldenFileReadsAndWritesExactly)
{
    ASSERT_EQ(kSafeTitleGolden.size(), static_cast<int>(SafeTitleFile::kFileBytes));
    std::string error;
    const auto values = SafeTitleFile::Parse(SafeTitleBytes(kSafeTitleGolden), &error);
    ASSERT_TRUE(values) << error;
    EXPECT_EQ(*values, kSafeTitleGoldenValues);
    EXPECT_EQ(QByteArray::fromStdString(SafeTitleFile::Encode(kSafeTitleGoldenValues)), kSafeTitleGolden);

    orvia::test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("area.saf"));
    ASSERT_TRUE(SafeTitleFile::Write(path, kSafeTitleGoldenValues, &error)) << error;
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), kSafeTitleGolden);
    const auto back = SafeTitleFile::Read(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, kSafeTitleGoldenValues);
}

TEST(SafeTitleFileTest, AShortFileOrANewerVersionGivesNoValuesAndAReason)
{
    QByteArray version2 = kSafeTitleGolden;
    version2[0] = 2;
    QByteArray version0 = kSafeTitleGolden;
    version0[0] = 0;
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool accepted;
    } rows[] = {
        {"empty", QByteArray(), false},
        {"the version only", kSafeTitleGolden.left(4), false},
        {"one byte short", kSafeTitleGolden.left(27), false},
        {"version 2", version2, false},
        {"version 0, an older writer", version0, true},
        {"bytes after the values", kSafeTitleGolden + QByteArray("tail"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        const auto values = SafeTitleFile::Parse(SafeTitleBytes(row.bytes), &error);
        EXPECT_EQ(values.has_value(), row.accepted);
        if (row.accepted) {
            EXPECT_EQ(*values, kSafeTitleGoldenValues);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    std::string error;
    EXPECT_FALSE(SafeTitleFile::Read(QStringLiteral("/nonexistent/area.saf"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(SafeTitleFileTest, AFailedWriteLeavesWhatWasThereAndNoTemporaryFile)
{
    orvia::test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("area.saf"));
    std::string error;
    ASSERT_TRUE(SafeTitleFile::Write(path, kSafeTitleGoldenValues, &error)) << error;
    SafeTitleFile::Values other = kSafeTitleGoldenValues;
    other[SafeTitleFile::kLeft] = 0.0f;
    ASSERT_TRUE(SafeTitleFile::Write(path, other, &error)) << error;
    EXPECT_EQ(*SafeTitleFile::Read(path, &error), other) << "a second save replaces the first";

    // A folder where the file should be cannot be replaced: the write fails,
    // the folder stays and no temporary file is left beside it.
    const QString folder = QString::fromStdString(dir.file("taken.saf"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    error.clear();
    EXPECT_FALSE(SafeTitleFile::Write(folder, kSafeTitleGoldenValues, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(QDir(folder + QStringLiteral("/inside")).exists());
    const QStringList left = QDir(QString::fromStdString(dir.path())).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("area.saf")});
}

} // namespace
