// Message-naming mode: the message-number bar's text and its stepping
// through the message folder, and the document recording to the file the
// bar names and following the bar after a record.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/message/MessageNumberModel.h"
#include "document/ports/MessageNumberBar.h"
#include "platform/paths/PathService.h"
#include "scene/graph/SceneGraph.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

namespace orvia::test {
namespace {

void TouchMessageFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

class MessageNumberModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = QString::fromStdString(m_dir.path());
        for (const char* name : {"alpha.orv", "beta.orv", "news0042.orv", "0007.orv", "0009.orv", "notes.txt"})
            TouchMessageFile(QDir(m_folder).filePath(QString::fromLatin1(name)));
    }

    TempDir m_dir;
    QString m_folder;
};

TEST_F(MessageNumberModelTest, NextFileStepsThroughTheFolderFindsDigitsAndCountsUp)
{
    struct Case
    {
        const char* text;
        int32_t step;
        const char* expected;
    };
    // In name order: 0007, 0009, alpha, beta, news0042.
    const Case cases[] = {
        {"alpha", 1, "beta"},          // an existing file moves on
        {"alpha.orv", 2, "news0042"},   // with its extension too
        {"news0042", 1, "0007"},       // wrapping past the last
        {"0007", -1, "news0042"},      // and before the first
        {"004", 1, "news0042"},        // digits followed by a further digit
        {"0008", 1, "0009"},           // counted up, zeros kept
        {"nothing", 1, "0007"},        // else the first file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMessageNumberModel bar(m_folder, true, 10);
        bar.SetText(QString::fromLatin1(c.text));
        EXPECT_TRUE(bar.NextFile(c.step));
        EXPECT_EQ(bar.GetText(), QString::fromLatin1(c.expected));
    }
}

TEST_F(MessageNumberModelTest, CountingUpStopsAtTheSearchCountAndShowsItsCandidates)
{
    QStringList shown;
    CMessageNumberModel bar(m_folder, false, 3, [&shown](const QString& text) { shown.append(text); });
    LogCapture log;
    bar.SetText(QStringLiteral("0005"));
    // 6 and 7 are tried (7 is 0007); the run is logged.
    EXPECT_TRUE(bar.NextFile(1));
    EXPECT_EQ(bar.GetText(), QStringLiteral("0007"));
    EXPECT_EQ(shown, (QStringList{"Searching for 0006*...", "Searching for 0007*..."}));
    EXPECT_EQ(log.Count("Main", "Searched from 5 to 7 in map"), 1u);
    // From 0100 nothing lies within 3 numbers: the first file is chosen.
    bar.SetText(QStringLiteral("0100"));
    EXPECT_TRUE(bar.NextFile(1));
    EXPECT_EQ(bar.GetText(), QStringLiteral("0007"));
    EXPECT_EQ(log.Count("Main", "Search failed; chose first file 0007"), 1u);

    TempDir empty;
    CMessageNumberModel none(QString::fromStdString(empty.path()), true, 10);
    none.SetText(QStringLiteral("x"));
    EXPECT_FALSE(none.NextFile(1));
    EXPECT_EQ(none.GetText(), QStringLiteral("x"));
}

TEST_F(MessageNumberModelTest, FileNamesAndPathsFollowTheMode)
{
    CMessageNumberModel numbered(m_folder, false, 10);
    numbered.SetText(QStringLiteral("00000123"));
    EXPECT_EQ(numbered.GetMessageFileName(true), QStringLiteral("00000123.orv"));
    EXPECT_EQ(numbered.GetMessageFileName(false), QStringLiteral("00000123"));
    EXPECT_EQ(numbered.GetMessagePath(), QDir(m_folder).filePath(QStringLiteral("00000123.orv")));
    CMessageNumberModel named(m_folder, true, 10);
    named.SetText(QStringLiteral("Evening News"));
    EXPECT_EQ(named.GetMessageFileName(true), QStringLiteral("Evening News"));
    EXPECT_EQ(named.GetMessagePath(), QDir(m_folder).filePath(QStringLiteral("Evening News.orv")));
}

// The main frame in naming mode.
class NamingFrame : public MessageFrameDefaults
{
public:
    bool IsNamedMessageMode() const override { return true; }
};

class NamedRecordTest : public CanvasDocumentTest
{
protected:
    void SetUp() override
    {
        CanvasDocumentTest::SetUp();
        ASSERT_TRUE(orvia::ServiceOrDefault<PathService>().CreateDataFolders());
        m_folder = QString::fromStdString(orvia::ServiceOrDefault<PathService>().MessagesFolder());
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
    }

    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    NamingFrame m_frame;
    ScopedService<IMessageFrame> m_frameService{&m_frame};
    QString m_folder;
};

TEST_F(NamedRecordTest, RecordWritesTheFileTheBarNamesAndTheBarStepsOn)
{
    TouchMessageFile(QDir(m_folder).filePath(QStringLiteral("late.orv")));
    CMessageNumberModel bar(m_folder, true, 10);
    ScopedService<IMessageNumberBar> barService(&bar);
    bar.SetText(QStringLiteral("evening"));
    ASSERT_TRUE(m_doc->Record(0));
    EXPECT_TRUE(QFile::exists(QDir(m_folder).filePath(QStringLiteral("evening.orv"))));
    EXPECT_EQ(m_doc->GetMessageDescription(), QStringLiteral("evening"));
    // Advance after save: the bar names the next file.
    EXPECT_EQ(bar.GetText(), QStringLiteral("late"));
    EXPECT_TRUE(m_frame.LastStatusText().startsWith(QStringLiteral("Recorded evening in ")))
        << m_frame.LastStatusText().toStdString();
}

TEST_F(NamedRecordTest, WithoutTheBarARecordGoesToTheUnpaddedNumber)
{
    m_doc->SetMessageNumber(123);
    ASSERT_TRUE(m_doc->Record(0));
    EXPECT_TRUE(QFile::exists(QDir(m_folder).filePath(QStringLiteral("123.orv"))));
    EXPECT_EQ(m_doc->GetMessageNumber(), 123);
}

} // namespace
} // namespace orvia::test
