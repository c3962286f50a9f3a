// The clock/timer message file the record dialog's "Cloc&ks/Timers" writes:
// only the canvas's clocks and timers go into it, with the document's clock
// and timer name counters, and reading it back adds them to the scene and
// puts the counters back. Without a clock, or where the file cannot be
// written, nothing is written and an old file stays as it was.

#include "EditorTestSupport.h"
#include "document/TimelineDoc.h"
#include "objects2d/clocks/ClockTimer.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "text/window/Window2D.h"
#include "ui/ClockTimerControl.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t kClockFileClockNames = 3;
constexpr int32_t kClockFileTimerNames = 4;

class ClockTimerFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        // The reader makes the clocks through the primitive factory.
        CClockTimer::RegisterType();
        m_editor = std::make_unique<orvia::test::EditorCanvas>(CS(640, 360, 1, 1, 0, 0, 25.0f));
        m_documentService = std::make_unique<orvia::ScopedService<CTimelineDoc>>(&m_editor->Document());
    }
    void TearDown() override
    {
        m_documentService.reset();
        m_editor.reset();
    }
    CSceneGraph& Scene() { return *m_editor->Document().GetCurrentScene(); }
    void AddClock(int32_t kind, const QString& name)
    {
        auto* clock = new CClockTimer(kind);
        EXPECT_EQ(clock->SetFormat("ss"), 0);
        auto* node = new CNode(clock, &Scene(), true);
        node->AddRef();
        node->SetName(name);
        EXPECT_GE(Scene().AddLink(node, nullptr, -1, true), 0);
        node->Release();
    }
    int32_t Count(bool clocks)
    {
        int32_t count = 0;
        for (CNode* node = Scene().GetNextNode(nullptr); node; node = Scene().GetNextNode(node))
            if (node->GetPrimitive() && (dynamic_cast<CClockTimer*>(node->GetPrimitive()) != nullptr) == clocks)
                ++count;
        return count;
    }

    orvia::CClockTimerControl m_control;
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<orvia::ScopedService<CTimelineDoc>> m_documentService;
    orvia::test::TempDir m_folder;
};

TEST_F(ClockTimerFileTest, TheClocksAndTheNameCountersComeBackAndNothingElseIsWritten)
{
    m_editor->AddText(QStringLiteral("headline"), 10, 10, 200, 40);
    AddClock(CWindow2D::kTimerUp, QStringLiteral("Timer 1"));
    AddClock(CWindow2D::kTimerUp, QStringLiteral("Timer 2"));
    CTimelineDoc& document = m_editor->Document();
    document.SetObjectNumber(kClockFileClockNames, 5);
    document.SetObjectNumber(kClockFileTimerNames, 7);
    const int32_t others = Count(false);
    ASSERT_TRUE(m_control.HasClocksToWrite());
    const QString file = QString::fromStdString(m_folder.file("clocks.orv"));
    ASSERT_EQ(m_control.WriteClockTimerMessage(file), 0);

    document.SetObjectNumber(kClockFileClockNames, 0);
    document.SetObjectNumber(kClockFileTimerNames, 0);
    ASSERT_EQ(m_control.ReadClockTimerMessage(file), 0);
    EXPECT_EQ(Count(true), 4) << "both timers were read back beside the two there";
    EXPECT_EQ(Count(false), others) << "the text window was not in the file";
    EXPECT_EQ(document.GetObjectNumber(kClockFileClockNames), 5);
    EXPECT_EQ(document.GetObjectNumber(kClockFileTimerNames), 7);
}

TEST_F(ClockTimerFileTest, NothingIsWrittenWithoutAClockOrWhereTheFileCannotBe)
{
    m_editor->AddText(QStringLiteral("headline"), 10, 10, 200, 40);
    EXPECT_FALSE(m_control.HasClocksToWrite());
    const std::string old = m_folder.file("old.orv");
    orvia::test::writeFile(old, "kept");
    EXPECT_EQ(m_control.WriteClockTimerMessage(QString::fromStdString(old)), -1);
    EXPECT_EQ(orvia::test::readFile(old), "kept");

    AddClock(CWindow2D::kTimerUp, QStringLiteral("Timer 1"));
    const QString nowhere = QString::fromStdString(m_folder.file("missing/clocks.orv"));
    EXPECT_EQ(m_control.WriteClockTimerMessage(nowhere), -1);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

// A record over an older file that cannot be written whole (no file may grow
// past a few bytes, as on a full disk) answers -1 and keeps the older file:
// the bytes still buffered when the file is committed must reach the disk too.
TEST_F(ClockTimerFileTest, ARecordThatCannotBeWrittenWholeKeepsTheOlderFile)
{
    AddClock(CWindow2D::kTimerUp, QStringLiteral("Timer 1"));
    const std::string old = m_folder.file("clocks.orv");
    orvia::test::writeFile(old, "kept");
    int32_t result = 0;
    {
        orvia::test::ScopedFileSizeLimit full(16);
        ASSERT_TRUE(full.Held());
        result = m_control.WriteClockTimerMessage(QString::fromStdString(old));
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(orvia::test::readFile(old), "kept");
    EXPECT_EQ(QDir(QString::fromStdString(m_folder.path())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("clocks.orv")});
}

} // namespace
