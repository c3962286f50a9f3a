// The playlist grid as an operator drives it: keys, clicks on cells and
// header buttons, the choice and channel rules, the markers, its picture.

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/grid/PlayListButton.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/grid/PlayListCursor.h"
#include "playlist/grid/PlayListPopupEdit.h"
#include "playlist/lines/PlayListClipboard.h"
#include "playlist/panel/PlayListDialog.h"
#include "support/ReferenceImage.h"
#include "support/scene/FakePauseGpi.h"
#include "support/WidgetApplication.h"

#include <QTest>

#include <gtest/gtest.h>

namespace playlist_grid_test {

using orvia::playlist::CPlayListButton;
using orvia::playlist::CPlayListCtrl;
using orvia::playlist::CPlayListCursor;
using orvia::playlist::CPlayListDialog;
namespace field = orvia::playlist::field;

class PlayListGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_panel = std::make_unique<CPlayListDialog>(nullptr);
        m_panel->resize(800, 360);
        m_panel->Initialise(true, [this](bool made) { m_undo += made ? 1 : -1; });
        m_panel->show();
        grid()->SetCursor(0, 0);
        grid()->RedrawCursor();
    }

    CPlayListCtrl* grid() const { return m_panel->Grid(); }

    QPoint CellCentre(int32_t row, int32_t column) const { return grid()->CellRect(row, column).center(); }

    void Click(int32_t row, int32_t column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, CellCentre(row, column));
    }

    std::unique_ptr<CPlayListDialog> m_panel;
    int m_undo = 0;
};

TEST_F(PlayListGrid, ANewPlaylistHasFiveHundredLines)
{
    EXPECT_EQ(grid()->Body().LineCount(), 500);
    EXPECT_FALSE(grid()->Body().Line(0)->IsEnabled(field::kSpeed));
}

TEST_F(PlayListGrid, TabAndShiftTabStepOverTheHiddenTimeColumns)
{
    struct Case
    {
        int32_t from;
        int key;
        Qt::KeyboardModifiers modifiers;
        int32_t to;
    };
    for (const Case& c : {Case{5, Qt::Key_Tab, Qt::NoModifier, 8}, Case{8, Qt::Key_Tab, Qt::ShiftModifier, 5},
                          Case{8, Qt::Key_Backtab, Qt::NoModifier, 5}, Case{5, Qt::Key_Right, Qt::NoModifier, 8},
                          Case{9, Qt::Key_Right, Qt::NoModifier, 0}, Case{0, Qt::Key_Left, Qt::NoModifier, 9},
                          Case{3, Qt::Key_Space, Qt::NoModifier, 3}}) {
        grid()->SetCursor(4, c.from);
        grid()->RedrawCursor();
        EXPECT_TRUE(grid()->HandleKey(c.key, c.modifiers, QString()));
        EXPECT_EQ(grid()->CursorColumn(), c.to) << "from " << c.from << " key " << c.key;
        EXPECT_EQ(grid()->CursorRow(), 4);
    }
}

TEST_F(PlayListGrid, ArrowsWrapTheCursorAndCtrlMovesTheCurrentLine)
{
    grid()->SetCursor(0, field::kControl);
    grid()->RedrawCursor();
    QTest::keyClick(grid(), Qt::Key_Up);
    EXPECT_EQ(grid()->CursorRow(), 499) << "Up on row 0 wraps to the last line";
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(grid()->CursorRow(), 0);

    grid()->SetCurrentLine(499, true);
    QTest::keyClick(grid(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(grid()->CurrentLine(), 0) << "Ctrl+Down after the last line";
    QTest::keyClick(grid(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(grid()->CurrentLine(), 0) << "Ctrl+Up stops at 0";
    QTest::keyClick(grid(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(grid()->CurrentLine(), 495) << "Ctrl+Page Up wraps from the end";
    EXPECT_EQ(grid()->CursorRow(), 0) << "the cursor stays";
}

TEST_F(PlayListGrid, RowMovesSkipLinesWhoseCellIsDisabled)
{
    grid()->Body().Line(1)->SetEnabled(field::kParameter, false);
    grid()->SetCursor(0, field::kParameter);
    grid()->RedrawCursor();
    grid()->HandleKey(Qt::Key_Down, Qt::NoModifier, QString());
    EXPECT_EQ(grid()->CursorRow(), 2);
}

TEST_F(PlayListGrid, EndFindsTheNextSectionBoundary)
{
    grid()->Body().Line(0)->SetFieldText(field::kFileName, "1");
    grid()->Body().Line(1)->SetFieldText(field::kFileName, "2");
    grid()->Body().Line(2)->SetFieldText(field::kControl, "End");
    EXPECT_EQ(grid()->SectionBoundary(0), 2);
    EXPECT_EQ(grid()->SectionBoundary(2), 3) << "the first line whose filled state differs";
    EXPECT_EQ(grid()->SectionBoundary(3), 499);
}

TEST_F(PlayListGrid, ASoleSelectedChoiceAdvancesOnAClick)
{
    grid()->Body().Line(2)->SetFieldText(field::kControl, "Skip");
    Click(2, field::kControl);
    EXPECT_EQ(grid()->Body().Line(2)->Text(field::kControl), "Skip") << "the first click selects";
    EXPECT_TRUE(grid()->Body().Line(2)->Field(field::kControl)->selected);
    Click(2, field::kControl);
    EXPECT_EQ(grid()->Body().Line(2)->Text(field::kControl), "End");
    EXPECT_EQ(m_undo, 1);
    Click(2, field::kControl);
    EXPECT_EQ(grid()->Body().Line(2)->Text(field::kControl), "Goto");
}

TEST_F(PlayListGrid, TypedLettersPickChoices)
{
    grid()->SetCursor(1, field::kControl);
    grid()->RedrawCursor();
    grid()->HandleKey(Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    EXPECT_EQ(grid()->Body().Line(1)->Text(field::kControl), "Goto");
    grid()->HandleKey(Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    EXPECT_EQ(grid()->Body().Line(1)->Text(field::kControl), "GPI") << "the first G that differs";
}

TEST_F(PlayListGrid, ACtrlClickOnATextCellTakesItOutOfTheSelection)
{
    grid()->SelectColumn(field::kParameter);
    Click(3, field::kParameter, Qt::ControlModifier);
    EXPECT_FALSE(grid()->Body().Line(3)->Field(field::kParameter)->selected);
    EXPECT_TRUE(grid()->Body().Line(2)->Field(field::kParameter)->selected);
    EXPECT_EQ(grid()->Editor(), nullptr) << "no editor opens";
    Click(3, field::kParameter, Qt::ControlModifier);
    EXPECT_FALSE(grid()->Body().Line(3)->Field(field::kParameter)->selected) << "an unselected cell stays so";
    EXPECT_EQ(grid()->CurrentLine(), 3) << "Ctrl+click moves the current line";
}

TEST_F(PlayListGrid, ClearingTheChannelKeepsTheEffectUntilAChannelIsSetAgain)
{
    orvia::playlist::CPlayListLine* line = grid()->Body().Line(0);
    line->SetFieldText(field::kEffect, "Sqz-In");
    line->SetFieldText(field::kSpeed, "5");
    grid()->SetChoice(0, field::kChannel, "");
    EXPECT_EQ(line->Text(field::kEffect), "");
    EXPECT_EQ(line->Text(field::kSpeed), "");
    EXPECT_FALSE(line->IsEnabled(field::kEffect));
    EXPECT_FALSE(line->IsEnabled(field::kSpeed));
    grid()->SetChoice(0, field::kChannel, "2");
    EXPECT_EQ(line->Text(field::kEffect), "Sqz-In");
    EXPECT_TRUE(line->IsEnabled(field::kEffect));
}

TEST_F(PlayListGrid, AWidthOfZeroChangesNoColumn)
{
    const std::vector<int32_t> before = [this] {
        std::vector<int32_t> rights;
        for (const auto& column : grid()->Body().Columns())
            rights.push_back(column.right);
        return rights;
    }();
    grid()->ApplyWidth(0);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(grid()->Body().Columns()[i].right, before[i]);
    grid()->ApplyWidth(900);
    EXPECT_EQ(grid()->Body().Column(field::kChannel)->right, 900) << "the last shown column meets the edge";
}

TEST_F(PlayListGrid, AHeaderPressNearAnEdgeDragsFurtherInItClicks)
{
    CPlayListButton* button = m_panel->HeaderButton(field::kEffect);
    ASSERT_NE(button, nullptr);
    const int y = button->height() / 2;
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 5, y));
    EXPECT_TRUE(button->IsDragging());
    EXPECT_EQ(button->DragEdge(), CPlayListButton::Edge::Right);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 5, y));
    EXPECT_FALSE(grid()->IsColumnSelected(field::kEffect));
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 6, y));
    EXPECT_FALSE(button->IsDragging());
    EXPECT_TRUE(grid()->IsColumnSelected(field::kEffect));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 6, y));
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, y));
    EXPECT_EQ(button->DragEdge(), CPlayListButton::Edge::Left);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, y));
}

TEST_F(PlayListGrid, ARightEdgeDragMovesTheNextColumn)
{
    const int32_t width = grid()->Body().Column(field::kEffect)->Width();
    const int32_t nextLeft = grid()->Body().Column(field::kSpeed)->left;
    grid()->ResizeStep(field::kEffect, 1, width - 10, 3);
    EXPECT_EQ(grid()->Body().Column(field::kEffect)->Width(), width - 7);
    EXPECT_EQ(grid()->Body().Column(field::kSpeed)->left, nextLeft - 7);
}

TEST_F(PlayListGrid, MarkersShadeBy0x40SaturatingAtTheEnds)
{
    EXPECT_EQ(CPlayListCursor::Brighten(QColor(0xF0, 0x20, 0x80)), QColor(0xFF, 0x60, 0xC0));
    EXPECT_EQ(CPlayListCursor::Darken(QColor(0xF0, 0x20, 0x80)), QColor(0xB0, 0x00, 0x40));
}

TEST_F(PlayListGrid, ATextCellIsEditedInPlaceAndEnterGoesDown)
{
    Click(1, field::kFileName);
    orvia::playlist::CPlayListPopupEdit* editor = grid()->Editor();
    ASSERT_NE(editor, nullptr);
    // Typed text replaces the selected cell text.
    editor->insert(QStringLiteral("Ünïcode "));
    QTest::keyClicks(editor, QStringLiteral("42"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid()->Body().Line(1)->Text(field::kFileName), "Ünïcode 42") << "cells hold UTF-8";
    // The File Name and the defaults a named line takes: Control "Delay" and its Parameter.
    EXPECT_EQ(m_undo, 3);
    EXPECT_EQ(grid()->Body().Line(1)->Text(field::kControl), "Delay");
    ASSERT_NE(grid()->Editor(), nullptr);
    EXPECT_EQ(grid()->Editor()->Row(), 2);
    QTest::keyClick(grid()->Editor(), Qt::Key_Escape);
    EXPECT_EQ(grid()->Editor(), nullptr);
    EXPECT_EQ(m_undo, 3) << "Escape changes nothing";
}

TEST_F(PlayListGrid, CopiedCellsPasteAtTheCursor)
{
    grid()->Body().Line(0)->SetFieldText(field::kControl, "Delay");
    grid()->Body().Line(0)->SetFieldText(field::kFileName, "12");
    grid()->Body().Line(0)->Field(field::kControl)->selected = true;
    grid()->Body().Line(0)->Field(field::kFileName)->selected = true;
    EXPECT_EQ(orvia::playlist::FormatClipboardRecords(grid()->Body()), QByteArray("0\r\n1\r\nDelay\r\n0\r\n5\r\n12\r\n"));
    EXPECT_EQ(orvia::playlist::FormatClipboardText(grid()->Body()), QByteArray("Delay\t12\t\r\n"));
    grid()->Copy();
    grid()->ClearSelection();
    grid()->SetCursor(7, field::kControl);
    grid()->RedrawCursor();
    grid()->Paste();
    EXPECT_EQ(grid()->Body().Line(7)->Text(field::kControl), "Delay");
    EXPECT_EQ(grid()->Body().Line(7)->Text(field::kFileName), "12");
}

TEST_F(PlayListGrid, AGpiInputOfAGlobalActionIsAskedAboutWhenThePlaylistLoads)
{
    orvia::test::FakePauseGpi gpis;
    gpis.globalNumbers = {3};
    orvia::InstallService<orvia::IPauseGpi>(&gpis);
    QByteArray bytes = QByteArray::fromHex("03000000") + "2\n";
    for (const char* parameter : {"1 - Input", "3 - Input"})
        bytes += QByteArray("\nGPI\n") + parameter + "\n\n" + QByteArray(40, '\xFF') + "\n\n\n\n\n\n";
    bytes += "0\n";
    orvia::PromptCollector prompts;
    CMemFile file(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size())));
    {
        CArchive ar(&file, CArchive::load);
        grid()->Serialize(ar, false);
    }
    orvia::InstallService<orvia::IPauseGpi>(nullptr);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text,
              QStringLiteral("Use of GPI 3 on line 2 of this playlist may yield unexpected results"));
    EXPECT_EQ(prompts.Records()[0].caption, QStringLiteral("Global GPI Conflict!"));
    EXPECT_EQ(grid()->Body().LineCount(), 2) << "the line loads as it is";
    EXPECT_EQ(grid()->CursorRow(), 0);
}

TEST(PlayListClipboardRecords, BadRecordsAreSkippedAndAnIncompleteOneEndsThem)
{
    const auto cells = orvia::playlist::ParseClipboardRecords(
        "0\r\n1\r\nEnd\r\n0\r\n99\r\nx\r\n-1\r\n2\r\ny\r\nq\r\n5\r\nz\r\n1\r\n5\r\n42\r\n2\r\n3\r\n", 10);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].field, 1);
    EXPECT_EQ(cells[0].text, "End");
    EXPECT_EQ(cells[1].row, 1);
    EXPECT_EQ(cells[1].text, "42");
}

TEST_F(PlayListGrid, TenLinesWithCursorSelectionDisabledCellsAndMarkers)
{
    m_panel->resize(720, 26 + 20 + 10 * CPlayListCtrl::kItemHeight);
    QApplication::processEvents();
    auto& body = grid()->Body();
    body.Line(0)->SetFieldText(field::kControl, "Wait For Key");
    body.Line(0)->SetFieldText(field::kFileName, "1001");
    body.Line(1)->SetFieldText(field::kEffect, "Dissolve/Push");
    body.Line(1)->SetFieldText(field::kFileName, "1002");
    body.Line(2)->SetFieldText(field::kControl, "End");
    body.Line(3)->SetEnabled(field::kParameter, false);
    body.Line(4)->Field(field::kFileName)->selected = true;
    body.Line(5)->Field(field::kFileName)->selected = true;
    grid()->SetCurrentLine(2, false);
    grid()->SetCursor(1, field::kEffect);
    grid()->RedrawCursor();
    m_panel->SetAirLine(0);
    // The picture without the panel's texts, whose fonts differ between machines.
    const QImage shot = grid()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    orvia::Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (uint32_t(qRed(p)) << 24) | (uint32_t(qGreen(p)) << 16) | (uint32_t(qBlue(p)) << 8)
                                         | uint32_t(qAlpha(p)));
        }
    }
    orvia::test::ExpectImageMatchesReference(image, "playlist/grid_ten_lines", 8);
    EXPECT_TRUE(m_panel->AirMarker()->isVisibleTo(m_panel.get()));
    EXPECT_TRUE(m_panel->CueMarker()->isVisibleTo(m_panel.get()));
}

} // namespace playlist_grid_test
