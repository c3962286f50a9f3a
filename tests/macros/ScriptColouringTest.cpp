// The colouring script edit and the property script editor: keywords and
// constants rewritten and coloured, comments, open strings, numbers, a
// paste recolouring only its lines, and the editor's text round trip.

#include "macros/MacroSupport.h"
#include "macros/editor/ScriptColouring.h"
#include "macros/editor/TWScriptEdit.h"
#include "macros/editor/VBScriptEditDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using orvia::macros::ScriptTokenKind;

// The colour and weight the editor shows at a position of a line.
struct ShownStyle
{
    QColor colour;
    bool bold = false;
    bool coloured = false;
};

ShownStyle StyleAt(const orvia::macros::CTWScriptEdit& edit, int line, int column)
{
    const QTextBlock block = edit.document()->findBlockByNumber(line);
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length)
            return {range.format.foreground().color(), range.format.fontWeight() == QFont::Bold, true};
    }
    return {};
}

void TypeInto(orvia::macros::CTWScriptEdit& edit, const QString& text)
{
    for (const QChar character : text) {
        QTextCursor cursor = edit.textCursor();
        cursor.insertText(QString(character));
        edit.setTextCursor(cursor);
    }
}

class ScriptColouringEdit : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::EnsureMacroTestApplication(); }
};

TEST(ScriptColouringScan, TokensOfALine)
{
    const orvia::macros::ScriptSyntax syntax = orvia::macros::VBScriptSyntax();
    const struct
    {
        const char* line;
        int start;
        int length;
        ScriptTokenKind kind;
        const char* spelling;
    } rows[] = {
        {"dim a", 0, 3, ScriptTokenKind::Keyword, "Dim"},
        {"x = vbcrlf", 4, 6, ScriptTokenKind::Constant, "vbCrLf"},
        {"' all of it", 0, 11, ScriptTokenKind::Comment, ""},
        {"  REM the rest", 2, 12, ScriptTokenKind::Comment, ""},
        {"s = \"open", 4, 5, ScriptTokenKind::String, ""},
        {"s = \"shut\" + 1", 4, 6, ScriptTokenKind::String, ""},
        {"n = 1.5e3+2", 4, 5, ScriptTokenKind::Number, ""},
    };
    for (const auto& row : rows) {
        const auto tokens = orvia::macros::ScanScriptLine(QString::fromLatin1(row.line), syntax);
        ASSERT_FALSE(tokens.empty()) << row.line;
        const orvia::macros::ScriptToken& token = tokens.front();
        EXPECT_EQ(token.start, row.start) << row.line;
        EXPECT_EQ(token.length, row.length) << row.line;
        EXPECT_EQ(token.kind, row.kind) << row.line;
        EXPECT_EQ(token.spelling, QString::fromLatin1(row.spelling)) << row.line;
    }
    // Not a keyword: "dimension" stays plain.
    EXPECT_TRUE(orvia::macros::ScanScriptLine(QStringLiteral("dimension"), syntax).empty());
}

TEST_F(ScriptColouringEdit, TypedKeywordsAndConstantsAreRewrittenAndColoured)
{
    orvia::macros::CTWScriptEdit edit;
    TypeInto(edit, QStringLiteral("dim x\nx = vbcrlf\nrem note\ns = \"open\ny = 2"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Dim x\nx = vbCrLf\nrem note\ns = \"open\ny = 2"));
    const ShownStyle dim = StyleAt(edit, 0, 1);
    EXPECT_EQ(dim.colour, QColor(0, 0, 0xFF));
    EXPECT_FALSE(dim.bold);
    const ShownStyle constant = StyleAt(edit, 1, 6);
    EXPECT_EQ(constant.colour, QColor(0, 0, 0));
    EXPECT_TRUE(constant.bold);
    EXPECT_EQ(StyleAt(edit, 2, 6).colour, QColor(0, 0x80, 0));
    // The open string ends with its line; the next line is not a string.
    EXPECT_EQ(StyleAt(edit, 3, 7).colour, QColor(0xFF, 0, 0xFF));
    EXPECT_FALSE(StyleAt(edit, 4, 0).coloured);
}

TEST_F(ScriptColouringEdit, APasteRecoloursOnlyItsLines)
{
    orvia::macros::CTWScriptEdit edit;
    QString many;
    for (int line = 0; line < 50; ++line)
        many += QStringLiteral("x = %1\n").arg(line);
    edit.setPlainText(many);
    edit.Colouring().TakeColouredLines();
    QTextCursor cursor(edit.document()->findBlockByNumber(10));
    cursor.insertText(QStringLiteral("if a then\nend if"));
    // The two pasted lines (each again after its words were rewritten),
    // not the fifty of the text.
    EXPECT_LE(edit.Colouring().TakeColouredLines(), 8);
    EXPECT_EQ(edit.document()->findBlockByNumber(10).text(), QStringLiteral("If a Then"));
    edit.setPlainText(many);
    EXPECT_GE(edit.Colouring().TakeColouredLines(), 50);
}

TEST_F(ScriptColouringEdit, ThePropertyEditorGivesBackTheEditedText)
{
    orvia::macros::CCVBScriptEditDlg dialog;
    dialog.text = QStringLiteral("sub go\nend sub");
    QTimer::singleShot(0, [&dialog] {
        EXPECT_EQ(dialog.Edit()->toPlainText(), QStringLiteral("Sub go\nEnd Sub"));
        dialog.Edit()->appendPlainText(QStringLiteral("' done"));
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.text, QStringLiteral("Sub go\nEnd Sub\n' done"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Custom Property Editor"));
}

} // namespace
