// The playlist's in-place editors and the rules a changed Control or a
// dropped message file run on a line.

#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "platform/prompt/PromptService.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/grid/PlayListPopupLoop.h"
#include "playlist/grid/PlayListPopupNumeric.h"
#include "playlist/grid/TimeCodeEdit.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/view/PlayListDoc.h"
#include "playlist/view/PlayListView.h"
#include "core/files/DragStreams.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace playlist_editors_test {

using orvia::playlist::CPlayListCtrl;
using orvia::playlist::CPlayListDialog;
namespace field = orvia::playlist::field;

// A time-code editor that counts its beeps.
class CountingTimeCodeEdit : public orvia::playlist::CTimeCodeEdit
{
public:
    using CTimeCodeEdit::CTimeCodeEdit;
    int beeps = 0;

protected:
    void Beep() override { ++beeps; }
};

class PlayListEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_panel = std::make_unique<CPlayListDialog>(nullptr);
        m_panel->resize(800, 360);
        m_panel->Initialise(true, [](bool) {});
    }
    CPlayListCtrl& grid() const { return *m_panel->Grid(); }
    const orvia::playlist::CPlayListLine& line(int32_t row) const { return *grid().Body().Line(row); }

    std::unique_ptr<CPlayListDialog> m_panel;
};

TEST_F(PlayListEditors, TheTimeCodeEditorKeepsItsFieldsInRange)
{
    CountingTimeCodeEdit edit(nullptr, 0, field::kParameter, nullptr);
    edit.SetCellText(QString());
    EXPECT_EQ(edit.text(), QStringLiteral("00:00:00:00"));
    struct Case
    {
        int caret;
        char digit;
        const char* text;
        int beeps;
    };
    for (const Case& c : {Case{3, '7', "00:00:00:00", 1}, Case{3, '5', "00:50:00:00", 0}, Case{9, '3', "00:00:00:00", 1},
                          Case{6, '6', "00:00:00:00", 1}, Case{0, '9', "90:00:00:00", 0}}) {
        edit.SetCellText(QString());
        edit.beeps = 0;
        edit.setCursorPosition(c.caret);
        QTest::keyClick(&edit, c.digit);
        EXPECT_EQ(edit.text().toStdString(), c.text) << c.caret << " " << c.digit;
        EXPECT_EQ(edit.beeps, c.beeps) << c.caret << " " << c.digit;
    }
    edit.SetCellText(QString());
    edit.setCursorPosition(9);
    QTest::keyClicks(&edit, QStringLiteral("29"));
    EXPECT_EQ(edit.text(), QStringLiteral("00:00:00:29")) << "below the frame limit of 30";
    EXPECT_EQ(edit.cursorPosition(), 11);
    edit.setText(QStringLiteral("12:34:56:12"));
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.cursorPosition(), 1) << "past the colon";
    EXPECT_EQ(edit.text(), QStringLiteral("10:34:56:12"));
}

TEST_F(PlayListEditors, TheLoopEditorSkipsItsCommaAndLeavesAtTheEnd)
{
    grid().SetCell(0, field::kControl, "Loop");
    auto* edit = new orvia::playlist::CPlayListPopupLoop(&grid(), 0, field::kParameter, grid().viewport());
    edit->SetCellText(QString());
    EXPECT_EQ(edit->text(), QStringLiteral("000,000"));
    edit->setCursorPosition(2);
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_EQ(edit->cursorPosition(), 4);
    QTest::keyClicks(edit, QStringLiteral("123"));
    EXPECT_EQ(edit->text(), QStringLiteral("000,123"));
    EXPECT_EQ(edit->cursorPosition(), 7);
    QTest::keyClick(edit, 'x');
    EXPECT_EQ(edit->text(), QStringLiteral("000,123")) << "other characters are ignored";
    grid().SetCursor(0, field::kParameter);
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_EQ(line(0).Text(field::kParameter), "000,123") << "Right at the end leaves for the next cell";
    EXPECT_EQ(grid().CursorColumn(), field::kEffect);
}

TEST_F(PlayListEditors, AGpiLineTypesTwoDigitsBeforeItsInput)
{
    grid().SetCell(0, field::kControl, "GPI");
    auto* edit = new orvia::playlist::CPlayListPopupNumeric(&grid(), 0, field::kParameter, grid().viewport());
    edit->SetCellText(QString());
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("123"));
    EXPECT_EQ(edit->text(), QStringLiteral("12 - Input")) << "the third digit is ignored";
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("1  - Input"));
    EXPECT_EQ(edit->cursorPosition(), 1);
}

TEST_F(PlayListEditors, TheControlRuleSetsTheParameter)
{
    grid().SetChoice(0, field::kControl, "Loop");
    EXPECT_EQ(line(0).Text(field::kParameter), "000,000");
    EXPECT_TRUE(line(0).IsEnabled(field::kParameter));
    EXPECT_EQ(line(0).Field(field::kParameter)->editor, orvia::playlist::CellEditor::Loop);
    grid().SetChoice(0, field::kControl, "Delay");
    EXPECT_EQ(line(0).Text(field::kParameter), "00:00:00:00");
    grid().SetChoice(0, field::kControl, "End");
    EXPECT_EQ(line(0).Text(field::kParameter), "");
    EXPECT_FALSE(line(0).IsEnabled(field::kParameter));
}

TEST_F(PlayListEditors, ALineInsideAGroupTakesOnlyGpi)
{
    grid().Groups().SetAnchor(0);
    grid().Groups().JoinAnchor(1);
    grid().RefreshGroupMarks();
    ASSERT_FALSE(line(1).firstOfGroup);
    grid().SetChoice(1, field::kControl, "Delay");
    EXPECT_EQ(line(1).Text(field::kControl), "");
    EXPECT_EQ(line(1).Text(field::kParameter), "");
    EXPECT_FALSE(line(1).IsEnabled(field::kParameter));
    grid().SetChoice(1, field::kControl, "GPI");
    EXPECT_EQ(line(1).Text(field::kControl), "GPI");
    EXPECT_TRUE(line(1).IsEnabled(field::kParameter));
}

TEST_F(PlayListEditors, ADroppedMessageGivesItsLengthAsOutTime)
{
    orvia::test::TempDir folder;
    const auto message = [&](const char* name, uint8_t version, int32_t frames) {
        std::string bytes(8, '\0');
        bytes[0] = static_cast<char>(version);
        std::memcpy(bytes.data() + 4, &frames, sizeof frames);
        orvia::test::writeFile(folder.file(name), bytes);
        return QString::fromStdString(folder.file(name));
    };
    ASSERT_TRUE(m_panel->DropFileOnLine(0, message("new.orv", 9, 90)));
    EXPECT_EQ(line(0).Text(field::kOutTime), "00:00:03:00") << "90 frames at 30 a second";
    EXPECT_EQ(line(0).Text(field::kControl), "Delay") << "a named line takes its defaults";
    ASSERT_TRUE(m_panel->DropFileOnLine(1, message("old.orv", 8, 90)));
    EXPECT_EQ(line(1).Text(field::kOutTime), "00:00:00:00") << "version 8 has no length";
    ASSERT_TRUE(m_panel->DropFileOnLine(2, QString::fromStdString(folder.file("missing.orv"))));
    EXPECT_EQ(line(2).Text(field::kOutTime), "00:00:00:00");
}

TEST_F(PlayListEditors, AnOffsetMovesTheSelectedTimesInOneStep)
{
    // In times are hidden and disabled unless a line uses them.
    grid().Body().Line(0)->SetEnabled(field::kInTime, true);
    grid().Body().Line(1)->SetEnabled(field::kInTime, true);
    grid().SetCell(0, field::kInTime, "00:00:10:00");
    grid().SetCell(1, field::kInTime, "00:00:20:00");
    grid().Body().Line(0)->Field(field::kInTime)->selected = true;
    grid().Body().Line(1)->Field(field::kInTime)->selected = true;
    EXPECT_EQ(m_panel->CommandEnabled(orvia::cmd::ID_PLAYLIST_ADD_OFFSET), true);
    const std::size_t steps = grid().UndoStack().StepCount();
    EXPECT_TRUE(m_panel->AddTimeCodeOffset("00:00:05:00", true));
    EXPECT_EQ(line(0).Text(field::kInTime), "00:00:15:00");
    EXPECT_EQ(line(1).Text(field::kInTime), "00:00:25:00");
    EXPECT_EQ(grid().UndoStack().StepCount(), steps + 1);
    EXPECT_TRUE(m_panel->AddTimeCodeOffset("00:00:05:00", false));
    EXPECT_EQ(line(0).Text(field::kInTime), "00:00:10:00");
}

TEST(PlayListViewDrop, AMessageDroppedOnAFileNameBecomesTheLinesMessage)
{
    orvia::test::WidgetApplication();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    orvia::playlist::CPlayListDoc doc;
    orvia::playlist::CPlayListView view(doc);
    doc.OnNewDocument(QStringLiteral("Drops"));
    view.resize(800, 400);
    view.OnInitialUpdate();
    view.show();
    CPlayListCtrl& grid = *view.Panel()->Grid();
    const QPoint onFileName = grid.viewport()->mapTo(&view, grid.CellRect(2, field::kFileName).center());
    const QPoint onEffect = grid.viewport()->mapTo(&view, grid.CellRect(2, field::kEffect).center());
    int32_t hitRow = -1;
    ASSERT_TRUE(view.IsOverFileNameColumn(onFileName, &hitRow));
    EXPECT_EQ(hitRow, 2);
    QMimeData data;
    data.setData(orvia::DraggedFilesMime(orvia::kMessageAssetKind),
                 QByteArray(reinterpret_cast<const char*>(orvia::WriteDraggedFiles({"/media/42.orv"}).data()),
                            static_cast<qsizetype>(orvia::WriteDraggedFiles({"/media/42.orv"}).size())));
    QDropEvent elsewhere(QPointF(onEffect), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &elsewhere);
    EXPECT_EQ(grid.Body().Line(2)->Text(field::kFileName), "") << "only the File Name column takes a drop";
    QDragEnterEvent enter(onFileName, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(onFileName), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    EXPECT_EQ(grid.Body().Line(2)->Text(field::kFileName), "/media/42.orv");
    data.setData(orvia::DraggedFilesMime(orvia::kMessageAssetKind), QByteArray("\xff\xff\xff\x7f", 4));
    EXPECT_FALSE(view.DropMessages(onFileName, data.data(orvia::DraggedFilesMime(orvia::kMessageAssetKind))));
}

// A time code whose label a drop-frame count skips is refused with a
// warning only while the system's time code is drop frame (the hardware
// sheet's "Timecode" page sets the main frame's flag).
TEST_F(PlayListEditors, ADropFrameLabelIsWarnedOfOnlyWhileTheTimeCodeIsDropFrame)
{
    EXPECT_FALSE(m_panel->WarnDropFrame("00:01:00:00")) << "no main frame";
    orvia::CMainFrame frame;
    orvia::ScopedService<orvia::CMainFrame> service(&frame);
    EXPECT_FALSE(m_panel->WarnDropFrame("00:01:00:00"));
    frame.SetDropFrame(true);
    orvia::PromptCollector prompts;
    EXPECT_TRUE(m_panel->WarnDropFrame("00:01:00:00"));
    EXPECT_FALSE(m_panel->WarnDropFrame("00:01:00:02"));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Timecode 00:01:00:00 is a drop frame. Please modify"));
    frame.SetDropFrame(false);
}

} // namespace playlist_editors_test
