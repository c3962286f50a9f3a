// The message-number bar stepping back (the main frame's read-previous):
// from a number that names no file it counts down, showing each candidate,
// to the nearest file below; the search count bounds the search and the
// last file of the folder is the fallback; an existing file steps back
// wrapping from the first to the last; Escape stops the search; names are
// in natural order.

#include "document/message/MessageNumberModel.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <initializer_list>

namespace orvia {
namespace {

class MessageNumberStepBack : public ::testing::Test
{
protected:
    void Make(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            QFile file(QDir(m_folder).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    test::TempDir m_dir;
    QString m_folder = QString::fromStdString(m_dir.path());
};

TEST_F(MessageNumberStepBack, ANumberWithoutAFileCountsDownToTheNearestOneBelow)
{
    Make({"00000100.orv", "00000105.orv"});
    QStringList shown;
    CMessageNumberModel bar(m_folder, false, 10, [&shown](const QString& text) { shown.append(text); });
    bar.SetText(QStringLiteral("00000103"));
    EXPECT_TRUE(bar.PreviousFile(1));
    EXPECT_EQ(bar.GetText(), QStringLiteral("00000100"));
    EXPECT_EQ(shown, (QStringList{"Searching for 00000102*...", "Searching for 00000101*...",
                                  "Searching for 00000100*..."}));
}

TEST_F(MessageNumberStepBack, TheSearchCountBoundsTheSearchAndTheLastFileIsTheFallback)
{
    Make({"00000100.orv", "00000105.orv"});
    QStringList shown;
    CMessageNumberModel shallow(m_folder, false, 2, [&shown](const QString& text) { shown.append(text); });
    shallow.SetText(QStringLiteral("00000103"));
    EXPECT_TRUE(shallow.PreviousFile(1));
    EXPECT_EQ(shallow.GetText(), QStringLiteral("00000105")) << "the last file of the folder";
    EXPECT_EQ(shown, (QStringList{"Searching for 00000102*..."}));

    // A search count far beyond the files ends where the numbers do.
    CMessageNumberModel deep(m_folder, false, 1000000000, nullptr);
    deep.SetText(QStringLiteral("00000099"));
    EXPECT_TRUE(deep.PreviousFile(1));
    EXPECT_EQ(deep.GetText(), QStringLiteral("00000105"));

    CMessageNumberModel named(m_folder, true, 10, nullptr);
    named.SetText(QStringLiteral("evening"));
    EXPECT_TRUE(named.PreviousFile(1));
    EXPECT_EQ(named.GetText(), QStringLiteral("00000105")) << "a name that is no file";

    test::TempDir empty;
    CMessageNumberModel none(QString::fromStdString(empty.path()), false, 10, nullptr);
    none.SetText(QStringLiteral("00000003"));
    EXPECT_FALSE(none.PreviousFile(1));
}

TEST_F(MessageNumberStepBack, AnExistingFileStepsBackWrappingAndEscapeStopsTheSearch)
{
    Make({"00000100.orv", "00000105.orv", "00000107.orv"});
    CMessageNumberModel bar(m_folder, false, 10, nullptr);
    bar.SetText(QStringLiteral("00000105"));
    EXPECT_TRUE(bar.PreviousFile(1));
    EXPECT_EQ(bar.GetText(), QStringLiteral("00000100"));
    EXPECT_TRUE(bar.PreviousFile(1));
    EXPECT_EQ(bar.GetText(), QStringLiteral("00000107")) << "back from the first wraps to the last";

    int asked = 0;
    bar.SetEscapeQuery([&asked] { return ++asked > 1; });
    bar.SetText(QStringLiteral("00000104"));
    EXPECT_TRUE(bar.PreviousFile(1));
    EXPECT_EQ(bar.GetText(), QStringLiteral("00000107")) << "Escape after 103: the fallback, not 100";
}

TEST_F(MessageNumberStepBack, NamesAreInNaturalOrder)
{
    Make({"news10.orv", "News2.orv", "news1.orv"});
    CMessageNumberModel bar(m_folder, true, 10, nullptr);
    bar.SetText(QStringLiteral("news10"));
    EXPECT_TRUE(bar.PreviousFile(1));
    EXPECT_EQ(bar.GetFileNames(), (QStringList{"news1", "News2", "news10"}));
    EXPECT_EQ(bar.GetText(), QStringLiteral("News2"));
    bar.SetHideExtensions(true);
    EXPECT_EQ(bar.GetDisplayName(QStringLiteral("news1.orv")), QStringLiteral("news1"));
    bar.SetHideExtensions(false);
    EXPECT_EQ(bar.GetDisplayName(QStringLiteral("news1.orv")), QStringLiteral("news1.orv"));
}

} // namespace
} // namespace orvia
