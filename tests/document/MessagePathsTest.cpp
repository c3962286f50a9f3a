// Message numbers and paths: numbered names, file titles, the free-number
// search through the document, and the status texts of saving and
// recording.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "platform/services/ServiceSlot.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/message/MessageNumbers.h"
#include "document/DocumentCommands.h"
#include "document/ports/InputState.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/MessageNumberBar.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/graph/SceneGraph.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace orvia::test {
namespace {

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// The main frame's answers with the status line kept.
class StatusFrame : public MessageFrameDefaults
{
public:
    int GetMessageSearchCount() const override { return searchCount; }
    int searchCount = 10;
};

TEST(MessagePaths, NumberedNamesKeepTheLastEightDigitsAndOneDotBeforeTheExtension)
{
    struct Case
    {
        int32_t number;
        const char* extension;
        bool named;
        const char* path;
    } cases[] = {
        {123, ".orv", false, "/m/00000123.orv"},
        {123, "orv", false, "/m/00000123.orv"},
        {123456789, ".orv", false, "/m/23456789.orv"},
        {0, ".kyf", false, "/m/00000000.kyf"},
        {123, ".orv", true, "/m/123.orv"},
        {42, "", false, "/m/00000042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CTimelineDoc::BuildNumberedFileName(c.number, QStringLiteral("/m"), QString::fromLatin1(c.extension),
                                                      c.named),
                  QString::fromLatin1(c.path));
    }
    EXPECT_EQ(CTimelineDoc::BuildNumberedFileName(7, QStringLiteral("/m/"), QStringLiteral(".orv")),
              QStringLiteral("/m/00000007.orv"));
}

TEST(MessagePaths, FileTitlesDropTheFoldersOfEitherSeparator)
{
    EXPECT_EQ(CTimelineDoc::GetFileTitle(QStringLiteral("C:\\a\\b.c.d"), true), QStringLiteral("b"));
    EXPECT_EQ(CTimelineDoc::GetFileTitle(QStringLiteral("/x/y/b.c.d"), false), QStringLiteral("b.c.d"));
    EXPECT_EQ(CTimelineDoc::GetFileTitle(QStringLiteral("plain"), true), QStringLiteral("plain"));
}

TEST(MessagePaths, TheFreeNumberSearchReportsTheFirstRunOfFreeNumbers)
{
    TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    for (int n : {5, 6, 8})
        Touch(CTimelineDoc::BuildNumberedFileName(n, folder, QStringLiteral(".orv")));
    FreeNumbers found = FindFreeMessageNumbers(folder, 5, 10);
    EXPECT_EQ(found.first, 7);
    EXPECT_EQ(found.count, 1);
    found = FindFreeMessageNumbers(folder, 9, 3);
    EXPECT_EQ(found.first, 9);
    EXPECT_EQ(found.count, 3);
    found = FindFreeMessageNumbers(folder, 5, 10, [] { return true; });
    EXPECT_EQ(found.first, -1);
}

class MessageNumberTest : public CanvasDocumentTest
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
    StatusFrame m_frame;
    ScopedService<IMessageFrame> m_frameService{&m_frame};
    QString m_folder;
};

TEST_F(MessageNumberTest, NextMessageNumberMovesToTheFirstFreeNumberAndShowsTheRun)
{
    for (int n : {5, 6, 8})
        Touch(CTimelineDoc::BuildNumberedFileName(n, m_folder, QStringLiteral(".orv")));
    m_doc->SetMessageNumber(5);
    EXPECT_TRUE(m_doc->NextMessageNumber());
    EXPECT_EQ(m_doc->GetMessageNumber(), 7);
    EXPECT_TRUE(m_frame.LastStatusText().endsWith(QStringLiteral(" - 7 thru 7 free")))
        << m_frame.LastStatusText().toStdString();
}

// The message-number bar: notes every text it is given.
class NotedNumberBar : public IMessageNumberBar
{
public:
    void SetText(const QString& text) override { texts.append(text); }
    QString GetMessagePath() const override { return {}; }
    bool NextFile(int32_t) override { return false; }
    bool PreviousFile(int32_t) override { return false; }
    QStringList texts;
};

// Escape pressed after the search polled it `pollsBefore` times.
class EscapeAfter : public IInputState
{
public:
    bool ControlDown() const override { return false; }
    bool ShiftDown() const override { return false; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
    void ResetEscape() override { ++resets; }
    bool EscapePressed() override { return ++polls > pollsBefore; }
    int pollsBefore = 1000000;
    int polls = 0;
    int resets = 0;
};

TEST_F(MessageNumberTest, TheSearchShowsEachNumberTestedAndEscapeStopsIt)
{
    for (int n = 20; n < 30; ++n)
        Touch(CTimelineDoc::BuildNumberedFileName(n, m_folder, QStringLiteral(".orv")));
    NotedNumberBar bar;
    ScopedService<IMessageNumberBar> barService(&bar);
    EscapeAfter input;
    ScopedService<IInputState> inputService(&input);

    // Left to run: every number from the start to the end of the free run.
    m_frame.searchCount = 2;
    m_doc->SetMessageNumber(27);
    bar.texts.clear();
    ASSERT_TRUE(m_doc->OnCommand(cmd::ID_NEXT_MESSAGE_NUMBER));
    EXPECT_EQ(m_doc->GetMessageNumber(), 30);
    EXPECT_EQ(input.resets, 1);
    EXPECT_EQ(bar.texts.mid(0, 5), (QStringList{"27", "28", "29", "30", "31"}));
    EXPECT_EQ(bar.texts.last(), QStringLiteral("30"));
    EXPECT_TRUE(m_frame.LastStatusText().endsWith(QStringLiteral(" - 30 thru 31 free")));

    // Escape after three numbers, all in use: nothing found, the number as it was.
    input.polls = 0;
    input.pollsBefore = 3;
    m_doc->SetMessageNumber(20);
    bar.texts.clear();
    PromptCollector prompts;
    EXPECT_FALSE(m_doc->NextMessageNumber());
    EXPECT_EQ(m_doc->GetMessageNumber(), 20);
    EXPECT_EQ(bar.texts, (QStringList{"20", "21", "22", "20"}));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Next message number not found"));
    EXPECT_EQ(m_frame.LastStatusText(), QStringLiteral("Next message number not found"));
}

TEST_F(MessageNumberTest, WithoutAFreeNumberTheSearchSaysSo)
{
    Touch(CTimelineDoc::BuildNumberedFileName(99999999, m_folder, QStringLiteral(".orv")));
    m_doc->SetMessageNumber(99999999);
    PromptCollector prompts;
    EXPECT_FALSE(m_doc->NextMessageNumber());
    EXPECT_EQ(m_doc->GetMessageNumber(), 99999999);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Next message number not found"));
}

// The current output keeps the document's number as the number of the
// message it shows: set, searched, stored out of range and advanced after a
// record.
TEST_F(MessageNumberTest, TheCurrentOutputKeepsACopyOfTheMessageNumber)
{
    CFrameBuffer buffer(nullptr);
    m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get(), &buffer));
    EXPECT_EQ(buffer.GetMessageNumber(), -1) << "none known before the document sets one";
    m_doc->SetMessageNumber(42);
    EXPECT_EQ(buffer.GetMessageNumber(), 42);
    m_doc->SetMessageNumber(-5);
    EXPECT_EQ(buffer.GetMessageNumber(), 0);

    for (int n : {5, 6})
        Touch(CTimelineDoc::BuildNumberedFileName(n, m_folder, QStringLiteral(".orv")));
    m_doc->SetMessageNumber(5);
    ASSERT_TRUE(m_doc->OnCommand(cmd::ID_NEXT_MESSAGE_NUMBER));
    EXPECT_EQ(buffer.GetMessageNumber(), 7);

    ASSERT_TRUE(m_doc->Record(0));
    EXPECT_EQ(m_doc->GetMessageNumber(), 8);
    EXPECT_EQ(buffer.GetMessageNumber(), 8);
    m_doc.reset();
}

TEST_F(MessageNumberTest, OutOfRangeNumbersStoreZero)
{
    for (int32_t number : {-5, 100000000}) {
        m_doc->SetMessageNumber(77);
        EXPECT_FALSE(m_doc->SetMessageNumber(number));
        EXPECT_EQ(m_doc->GetMessageNumber(), 0);
    }
}

TEST_F(MessageNumberTest, RecordWritesTheNumberedFileSaysRecordedAndAdvancesTheNumber)
{
    m_doc->SetMessageNumber(123);
    ASSERT_TRUE(m_doc->Record(0));
    EXPECT_TRUE(QFile::exists(m_folder + QStringLiteral("/00000123.orv")));
    EXPECT_TRUE(m_frame.LastStatusText().startsWith(QStringLiteral("Recorded 00000123 in ")))
        << m_frame.LastStatusText().toStdString();
    EXPECT_EQ(m_doc->GetMessageNumber(), 124);
}

TEST_F(MessageNumberTest, SavingBackToTheMessagesOwnPathSaysSaved)
{
    const QString path = m_folder + QStringLiteral("/00000050.orv");
    ASSERT_TRUE(m_doc->SaveToPath(path, true));
    EXPECT_TRUE(m_frame.LastStatusText().startsWith(QStringLiteral("Recorded 00000050")));
    ASSERT_TRUE(m_doc->SaveToPath(path, true));
    EXPECT_TRUE(m_frame.LastStatusText().startsWith(QStringLiteral("Saved 00000050")))
        << m_frame.LastStatusText().toStdString();
}

TEST_F(MessageNumberTest, SavesIntoAMissingFolderOrOverAReadOnlyFileAreRefused)
{
    PromptCollector prompts;
    EXPECT_FALSE(m_doc->SaveToPath(m_folder + QStringLiteral("/missing/00000001.orv"), false));
    const QString readOnly = m_folder + QStringLiteral("/00000002.orv");
    Touch(readOnly);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    const bool refused = !m_doc->SaveToPath(readOnly, false);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_GE(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Records()[0].text.startsWith(QStringLiteral("Directory ")));
    EXPECT_TRUE(prompts.Records()[0].text.endsWith(QStringLiteral("does not exist. Cannot save")));
    if (::geteuid() != 0) {
        EXPECT_TRUE(refused);
        ASSERT_EQ(prompts.Count(), 2u);
        EXPECT_TRUE(prompts.Records()[1].text.endsWith(QStringLiteral("is read only. Cannot save")));
    }
    EXPECT_TRUE(m_doc->IsMessageNumberValid());
}

} // namespace
} // namespace orvia::test
