// The wide rich-edit field and the list on it: what the clipboard keys
// paste, paragraph marks read back as CR, the whole text however long,
// colours the selection setter leaves alone, the numeric input filter
// (shared by all fields once the application made their state), font
// fitting, the list's lines and highlight, and the DDE command a field
// hands on.

#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/DdeCommands.h"
#include "ui/texttools/PelmarInitRichEdit.h"
#include "ui/texttools/WideListBox.h"
#include "ui/texttools/WideRichEdit.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

using orvia::CharFormat2A;
using orvia::ui::CPelmarInitRichEdit;
using orvia::ui::CWideListBox;
using orvia::ui::CWideRichEdit;

const char* const kBoldRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Bold}\\par plain}";

void PutOnClipboard(const QByteArray& rtf, const QString& text)
{
    auto* mime = new QMimeData;
    if (!rtf.isEmpty())
        mime->setData(QStringLiteral("text/rtf"), rtf);
    mime->setText(text);
    QApplication::clipboard()->setMimeData(mime);
}

void Press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &event);
}

void Type(QWidget& widget, const QString& text)
{
    for (QChar c : text)
        Press(widget, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

class WideRichEdit : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
};

TEST_F(WideRichEdit, TheClipboardKeysPastePlainOrRichText)
{
    struct Case
    {
        const char* name;
        QByteArray rtf;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool firstBold;
        bool pastedRtf;
    };
    const Case cases[] = {
        {"Ctrl+V of rich text: its plain text", kBoldRtf, Qt::ControlModifier, QStringLiteral("Bold\rplain"), false,
         false},
        {"Ctrl+Alt+V of rich text: the rich text", kBoldRtf, Qt::ControlModifier | Qt::AltModifier,
         QStringLiteral("Bold\rplain"), true, true},
        {"Ctrl+Alt+V of plain text only: the plain text", {}, Qt::ControlModifier | Qt::AltModifier,
         QStringLiteral("Bold\rplain"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnClipboard(c.rtf, QStringLiteral("Bold\nplain"));
        CWideRichEdit field;
        Press(field, Qt::Key_V, c.modifiers, QStringLiteral("v"));
        EXPECT_EQ(field.GetWindowTextW(), c.text);
        EXPECT_EQ(field.GetCharFormat(0).IsBold(), c.firstBold);
        EXPECT_FALSE(field.GetCharFormat(6).IsBold());
        EXPECT_EQ(field.LastPasteWasRtf(), c.pastedRtf);
    }
}

TEST_F(WideRichEdit, ABrokenRichTextPastesWhatItRead)
{
    PutOnClipboard("{\\rtf1 {\\b half", QStringLiteral("fallback"));
    CWideRichEdit field;
    Press(field, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("v"));
    EXPECT_EQ(field.GetWindowTextW(), QStringLiteral("half"));
}

TEST_F(WideRichEdit, ParagraphMarksReadBackAsCarriageReturns)
{
    CWideRichEdit field;
    field.SetWindowTextW(QStringLiteral("A\rB"));
    EXPECT_EQ(field.GetWindowTextW(), QStringLiteral("A\rB"));
    EXPECT_EQ(field.GetTextLengthEx(), 3);
    field.SetWindowTextW(QStringLiteral("A\r\nB\nC"));
    EXPECT_EQ(field.GetWindowTextW(), QStringLiteral("A\rB\rC"));
    field.SetSelection(2, 5);
    EXPECT_EQ(field.GetSelTextW(), QStringLiteral("B\rC"));
    EXPECT_EQ(field.GetText(0, 3), QStringLiteral("A\rB"));
    field.SetWindowTextW(QString());
    EXPECT_EQ(field.GetWindowTextW(), QString());
}

// The text is read whole: nothing is cut at 1023 characters.
TEST_F(WideRichEdit, ALongTextIsReadWhole)
{
    CWideRichEdit field;
    const QString text = QString(3000, QChar(u'\x05D0')) + QStringLiteral("end");
    field.SetWindowTextW(text);
    EXPECT_EQ(field.GetWindowTextW(), text);
    EXPECT_EQ(field.GetTextLength(), 3003);
}

TEST_F(WideRichEdit, TheSelectionSetterLeavesColoursAlone)
{
    CWideRichEdit field;
    field.SetWindowTextW(QStringLiteral("colour"));
    field.SetSelection(0, -1);
    CharFormat2A format;
    format.dwMask = orvia::kCfmBold | orvia::kCfmColor | orvia::kCfmBackColor;
    format.dwEffects = orvia::kCfeBold;
    format.crTextColor = 0x0000FF;
    format.crBackColor = 0x00FF00;
    field.SetSelectionCharFormat(format);
    const CharFormat2A now = field.GetCharFormat(2);
    EXPECT_TRUE(now.IsBold());
    EXPECT_TRUE(now.dwEffects & orvia::kCfeAutoColor);
    EXPECT_TRUE(now.dwEffects & orvia::kCfeAutoBackColor);

    // The word setter keeps the mask as given.
    field.SetSelection(0, -1);
    field.SetWordCharFormat(format);
    EXPECT_EQ(field.GetCharFormat(2).crTextColor, 0x0000FFu);
    EXPECT_FALSE(field.GetCharFormat(2).dwEffects & orvia::kCfeAutoColor);
}

TEST_F(WideRichEdit, TheNumericFilterRefusesLetters)
{
    CWideRichEdit field;
    field.SendFieldMessage(orvia::msg::UWM_RICHEDIT_INPUT_FILTER, CWideRichEdit::kFilterNumeric, 0);
    Type(field, QStringLiteral("a1 $+,-.b"));
    EXPECT_EQ(field.GetWindowTextW(), QStringLiteral("1 $+,-."));
    field.SendFieldMessage(orvia::msg::UWM_RICHEDIT_INPUT_FILTER, 0, 0);
    Type(field, QStringLiteral("a"));
    EXPECT_EQ(field.GetWindowTextW(), QStringLiteral("1 $+,-.a"));
}

TEST_F(WideRichEdit, TheFilterIsSharedOnceTheApplicationMadeTheFieldsState)
{
    CPelmarInitRichEdit shared;
    orvia::ScopedService<CPelmarInitRichEdit> service(&shared);
    EXPECT_TRUE(shared.IsRegistered());
    CWideRichEdit first;
    CWideRichEdit* second = CPelmarInitRichEdit::MakeField(nullptr, 5352, false);
    EXPECT_EQ(second->objectName(), QStringLiteral("PELMAR_RICHEDITW"));
    EXPECT_EQ(second->property("controlId").toInt(), 5352);
    first.SendFieldMessage(orvia::msg::UWM_RICHEDIT_INPUT_FILTER, CWideRichEdit::kFilterNumeric, 0);
    Type(*second, QStringLiteral("a7"));
    EXPECT_EQ(second->GetWindowTextW(), QStringLiteral("7"));
    // A single-line field leaves Enter to its dialog.
    Press(*second, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(second->GetWindowTextW(), QStringLiteral("7"));
    delete second;
}

TEST_F(WideRichEdit, FitFontShrinksInStepsOfTwoDownToTen)
{
    QWidget parent;
    auto* field = new CWideRichEdit(&parent);
    QFont font(QStringLiteral("DejaVu Sans"));
    int32_t wanted = 1; // no font meets it
    CWideRichEdit::FitRequest request;
    request.font = &font;
    request.mode = CWideRichEdit::kFitShrink;
    request.startHeight = 30;
    request.wantedHeight = &wanted;
    field->FitFont(request);
    EXPECT_EQ(font.pixelSize(), 10);
    EXPECT_EQ(field->font().pixelSize(), 10);
    EXPECT_GT(wanted, 10);

    // A height that the start meets keeps it; mode 1 sizes the field.
    wanted = 200;
    request.mode = CWideRichEdit::kFitSizeField;
    request.startHeight = 24;
    field->FitFont(request);
    EXPECT_EQ(font.pixelSize(), 24);
    EXPECT_LT(wanted, 200);
    EXPECT_EQ(field->height(), wanted);
}

class FakeDdeCommands : public orvia::ui::IDdeCommands
{
public:
    bool OnDDECommandW(const QString& command) override
    {
        commands << command;
        return true;
    }
    QStringList commands;
};

TEST_F(WideRichEdit, AnEnabledFieldHandsDdeCommandsOn)
{
    FakeDdeCommands dde;
    CWideRichEdit field;
    EXPECT_FALSE(field.ExecuteDde(QStringLiteral("[open(\"a.orv\")]"))); // nobody to take it
    orvia::ScopedService<orvia::ui::IDdeCommands> service(&dde);
    EXPECT_TRUE(field.ExecuteDde(QStringLiteral("[open(\"a.orv\")]")));
    field.setEnabled(false);
    EXPECT_FALSE(field.ExecuteDde(QStringLiteral("[open(\"b.orv\")]")));
    EXPECT_EQ(dde.commands, QStringList{QStringLiteral("[open(\"a.orv\")]")});
}

// ---- the list ----

bool HighlightedAnywhere(CWideListBox& list)
{
    const uint32_t highlight = [&] {
        const QColor c = list.palette().color(QPalette::Highlight);
        return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8)
               | (static_cast<uint32_t>(c.blue()) << 16);
    }();
    for (int32_t i = 0; i < list.GetTextLength(); ++i) {
        const CharFormat2A format = list.GetCharFormat(i);
        if (!(format.dwEffects & orvia::kCfeAutoBackColor) && format.crBackColor == highlight)
            return true;
    }
    return false;
}

TEST_F(WideRichEdit, AListHoldsOneLinePerEntry)
{
    CWideListBox list;
    list.Initialize();
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.SetCurSel(0), -1); // empty
    EXPECT_EQ(list.AddString(QStringLiteral("one")), 0);
    EXPECT_EQ(list.AddString(QStringLiteral("zwei")), 1);
    EXPECT_EQ(list.AddString(QStringLiteral("\x0442\x0440\x0438")), 2);
    EXPECT_EQ(list.GetWindowTextW(), QStringLiteral("one\rzwei\r\x0442\x0440\x0438"));
    EXPECT_EQ(list.GetCount(), 3);
    for (int32_t line = 0; line < 3; ++line)
        EXPECT_EQ(list.GetItemData(line), 0);
    EXPECT_EQ(list.GetItemData(3), -1);
    EXPECT_EQ(list.SetItemData(3, 7), -1);
    EXPECT_EQ(list.SetItemData(1, 7), 0);
    EXPECT_EQ(list.GetItemData(1), 7);
    EXPECT_TRUE(list.isReadOnly());

    // A line past the last: current, and nothing highlighted.
    EXPECT_EQ(list.SetCurSel(3), 0);
    EXPECT_FALSE(HighlightedAnywhere(list));
    EXPECT_EQ(list.SetCurSel(-2), -1);

    // A click in the second line makes it current, in the highlight colours.
    list.SetSelection(6, 6);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_TRUE(HighlightedAnywhere(list));
    EXPECT_FALSE(list.GetCharFormat(0).dwEffects & orvia::kCfeAutoBackColor);

    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.GetWindowTextW(), QString());
    EXPECT_EQ(list.GetItemData(0), -1);
}

} // namespace
