// The TrueType preview over a canvas document that records its hints and
// a canvas view that records what is typed into it: the grid's rows, picks,
// keys and drawn characters, the range spins keeping their span, the font
// list's typed key, "&Add" and "A&pply".

#include "ui/fonts/TTFontPreviewDlg.h"

#include "ui/controls/SpinEditBase.h"
#include "ui/fonts/TTFontPreviewWnd.h"

#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "output/FrameBufferManager.h"
#include "platform/services/ServiceSlot.h"
#include "support/WidgetApplication.h"
#include "text/engine2d/EngineTypes.h"
#include "text/fonts/FontFaceList.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tt_font_preview_test {

using orvia::ui::CTTFontPreviewDlg;
using orvia::ui::CTTFontPreviewWnd;

// The canvas view: the hints it is told and the characters typed into it.
class CanvasLog : public QWidget, public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void* object) override
    {
        hints.push_back(hint);
        if (hint == 0x10009u && object)
            faces << QString::fromLocal8Bit(static_cast<const char*>(object));
    }
    bool IsCanvasView() const override { return true; }
    void inputMethodEvent(QInputMethodEvent* event) override { typed += event->commitString(); }

    std::vector<uint32_t> hints;
    QStringList faces;
    QString typed;
};

class TTFontPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.AddView(&canvas);
        dialog = std::make_unique<CTTFontPreviewDlg>(nullptr, QStringLiteral("Arial"), 32, 255, nullptr, faces);
    }
    void TearDown() override
    {
        dialog.reset();
        document.RemoveView(&canvas);
    }
    void Click(int column, int row)
    {
        CTTFontPreviewWnd* grid = dialog->Grid();
        const QPointF at(column * grid->CellWidth() + 5, row * grid->CellHeight() + 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
    }
    void Key(QWidget* to, Qt::Key key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
    }

    const QStringList faces{QStringLiteral("Verdana"), QStringLiteral("Arial"), QStringLiteral("arial narrow"),
                            QStringLiteral("Latha")};
    QApplication& application = orvia::test::WidgetApplication();
    CTimelineDoc document;
    CanvasLog canvas;
    orvia::ScopedService<CTimelineDoc> current{&document};
    std::unique_ptr<CTTFontPreviewDlg> dialog;
};

TEST_F(TTFontPreview, TheGridHoldsItsWholeRowsAndAClickPicksOrClearsACell)
{
    CTTFontPreviewWnd* grid = dialog->Grid();
    ASSERT_EQ(grid->Columns(), 10);
    EXPECT_EQ(grid->TotalRows(), 22) << "224 codes in rows of ten, truncated";
    EXPECT_EQ(grid->ScrollRange(), 22 * 30);
    EXPECT_EQ(grid->VisibleRows(), 8);
    EXPECT_EQ(dialog->FontList()->currentItem()->text(), QStringLiteral("Arial"));

    Click(3, 1);
    EXPECT_EQ(grid->CurrentCode(), 32 + 13);
    EXPECT_EQ(dialog->KeyboardCode(), QStringLiteral("45 '-'"));
    EXPECT_EQ(grid->SelectedRow(), 1);
    EXPECT_EQ(grid->SelectedColumn(), 3);

    // On the last rows, a cell past the last code clears the pick.
    dialog->ScrollBar()->setValue(dialog->ScrollBar()->maximum());
    EXPECT_EQ(grid->FirstVisibleRow(), 21) << "the last row of all may stand at the top";
    Click(5, 1);
    EXPECT_EQ(grid->SelectedRow(), -1);
    EXPECT_TRUE(dialog->KeyboardCode().isEmpty());
    Click(3, 1);
    EXPECT_EQ(grid->CurrentCode(), 255) << "row 22's fourth cell";
}

TEST_F(TTFontPreview, KeysMoveThePickWrappingAtTheRowEndsAndTypedCharactersFindTheirCell)
{
    CTTFontPreviewWnd* grid = dialog->Grid();
    Click(9, 0);
    Key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->CurrentCode(), 42) << "the next row's first cell";
    Key(grid, Qt::Key_Left);
    EXPECT_EQ(grid->CurrentCode(), 41);
    Key(grid, Qt::Key_Up);
    EXPECT_EQ(grid->CurrentCode(), 41) << "nothing above the first row";

    // Down at the window's bottom row scrolls one row.
    Click(0, 7);
    Key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->FirstVisibleRow(), 1);
    EXPECT_EQ(grid->CurrentCode(), 32 + 80);
    EXPECT_EQ(dialog->ScrollBar()->value(), 30) << "the scroll bar follows";

    Key(grid, Qt::Key_Z, QStringLiteral("Z"));
    EXPECT_EQ(grid->CurrentCode(), 90);
    Key(grid, Qt::Key_AsciiTilde, QStringLiteral("~"));
    EXPECT_EQ(grid->CurrentCode(), 126);
    EXPECT_EQ(dialog->KeyboardCode(), QStringLiteral("126 '~'"));
    EXPECT_TRUE(grid->SelectChar(250));
    EXPECT_GE(grid->FirstVisibleRow() + grid->VisibleRows() - 1, (250 - 32) / 10) << "scrolled into sight";
    EXPECT_FALSE(grid->SelectChar(256));
    EXPECT_FALSE(grid->SelectChar(31));
}

TEST_F(TTFontPreview, ACodeAbove255IsItsLowByteWithoutUnicode)
{
    struct Shown
    {
        int32_t code;
        bool unicode;
        QString cell;
        QString label;
    };
    const Shown shown[] = {
        {0x3042, true, QString(QChar(0x3042)), QStringLiteral("12354 '") + QChar(0x3042) + QLatin1Char('\'')},
        {0x3042, false, QStringLiteral("B"), QStringLiteral("12354 'B'")},
        {65, false, QStringLiteral("A"), QStringLiteral("65 'A'")},
        {10, true, QString(QChar(10)), QStringLiteral("10")},
        {0xE9, true, QString(QChar(0xE9)), QStringLiteral("233")},
    };
    for (const Shown& s : shown) {
        EXPECT_EQ(CTTFontPreviewWnd::CellText(s.code, s.unicode), s.cell) << s.code;
        EXPECT_EQ(CTTFontPreviewWnd::KeyboardCodeText(s.code, s.unicode), s.label) << s.code;
    }
    EXPECT_TRUE(dialog->IsUnicode()) << "on at the start";
}

TEST_F(TTFontPreview, TheRangeKeepsASpanUnlessTheOtherEndIsBeingEdited)
{
    dialog->MinSpin()->setValue(300.0);
    EXPECT_EQ(dialog->FirstCode(), 300);
    EXPECT_EQ(dialog->LastCode(), 523);
    EXPECT_EQ(dialog->MaxSpin()->value(), 523.0);
    EXPECT_EQ(dialog->Grid()->FirstCode(), 300);
    EXPECT_EQ(dialog->Grid()->LastCode(), 523);

    dialog->MaxSpin()->setValue(100.0);
    EXPECT_EQ(dialog->FirstCode(), 0) << "the span cannot go below 0";
    EXPECT_EQ(dialog->Grid()->FirstCode(), 0);
    EXPECT_EQ(dialog->Grid()->LastCode(), 100);

    // The operator on the maximum: it is not moved under him.
    dialog->show();
    dialog->activateWindow();
    QCoreApplication::processEvents();
    dialog->MaxSpin()->setFocus();
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() == nullptr)
        GTEST_SKIP() << "this platform gives no focus";
    dialog->MinSpin()->setValue(150.0);
    EXPECT_EQ(dialog->LastCode(), 100);
    EXPECT_EQ(dialog->Grid()->FirstCode(), 0) << "no range: the grid stays";
}

TEST_F(TTFontPreview, AKeyInTheFontListGoesToTheFirstFaceBeginningWithIt)
{
    QListWidget* list = dialog->FontList();
    Key(list, Qt::Key_L, QStringLiteral("L"));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Latha"));
    EXPECT_EQ(dialog->FaceName(), QStringLiteral("Latha"));
    EXPECT_EQ(dialog->Grid()->Face(), QStringLiteral("Latha"));
    Key(list, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("arial narrow")) << "case counts";
}

TEST_F(TTFontPreview, AddTypesThePickedCodeIntoTheCanvasAndApplySendsTheFaceOnce)
{
    Click(9, 4);
    dialog->InsertChar();
    EXPECT_EQ(canvas.typed, QStringLiteral("Q"));
    dialog->MaxSpin()->setValue(0x3042);
    ASSERT_TRUE(dialog->Grid()->SelectChar(0x3042));
    dialog->InsertChar();
    EXPECT_EQ(canvas.typed, QStringLiteral("Q") + QChar(0x3042));
    dialog->UnicodeBox()->setChecked(false);
    dialog->InsertChar();
    EXPECT_EQ(canvas.typed.right(1), QStringLiteral("B")) << "as the grid shows it";

    const QStringList installed = orvia::FontFaceNames();
    ASSERT_FALSE(installed.isEmpty());
    LOGFONTA font{};
    font.lfHeight = 40;
    font.lfWeight = 400;
    orvia::engine2d::SetFaceName(font, installed.front());
    document.RestoreTextStyle(font, EFFPAR(), 0);
    dialog->FontList()->setCurrentRow(dialog->FontList()->count() - 1);
    const QString face = dialog->FaceName();
    dialog->ApplyFont();
    ASSERT_EQ(canvas.hints.size(), 2u);
    EXPECT_EQ(canvas.hints[0], 0x10009u);
    EXPECT_EQ(canvas.faces, QStringList{face});
    EXPECT_EQ(canvas.hints[1], 0x4000Cu);
    EXPECT_GT(document.GetStoredSpaceWidth(), 0);
    canvas.hints.clear();
    dialog->ApplyFont();
    EXPECT_EQ(canvas.hints, std::vector<uint32_t>{0x10009u}) << "the stored width is the same";
}

} // namespace tt_font_preview_test
