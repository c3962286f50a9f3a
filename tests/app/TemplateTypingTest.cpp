// Keys typed into a 3D template through the canvas view, and the canvas
// document's Undo and Redo of each typed edit, with the program's own
// services.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/undo/UndoList.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

LOGFONTA TypingFace(const char* name)
{
    LOGFONTA font{};
    font.lfHeight = -40;
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, name, sizeof font.lfFaceName - 1);
    return font;
}

// The paragraph's text with its paragraph ends as "|".
QString TypedText(const C3DTemplate& target)
{
    QString text = target.GetPara() ? target.GetPara()->GetText() : QString();
    return text.replace(QChar(CRichTextChar::kParagraphEnd), QLatin1Char('|'));
}

// The paragraph's characters without the soft line breaks of the wrap.
QString RealText(const C3DTemplate& target)
{
    return target.GetPara()->GetText().remove(QChar(CRichTextChar::kSoftLineBreak));
}

// The index of the first soft line break of the wrap, or -1.
int32_t FirstSoftBreak(const C3DTemplate& target)
{
    const CRichTextPara* para = target.GetPara();
    for (int32_t i = 0; para && i < para->GetCharCount(); ++i) {
        if (para->GetChar(i)->GetCode() == CRichTextChar::kSoftLineBreak && !para->GetChar(i)->IsEmbeddedObject())
            return i;
    }
    return -1;
}

// Whether every character that is not a break or blank draws through a
// glyph node of its own code.
bool EveryCharacterHasItsGlyphNode(const C3DTemplate& target)
{
    const CRichTextPara* para = target.GetPara();
    if (!para)
        return false;
    for (int32_t i = 0; i < para->GetCharCount(); ++i) {
        const CRichTextChar* c = para->GetChar(i);
        if (c->IsBreakOrControl() || c->GetCode() == u' ')
            continue;
        const CRichTextGlyph* glyph = para->GetGlyph(c->GetFirstGlyph());
        if (!glyph || !glyph->GetNode())
            return false;
    }
    return true;
}

class TemplateTyping : public orvia::test::InProcessProgramTest
{
};

TEST_F(TemplateTyping, KeysThroughTheCanvasViewTypeIntoTheTemplateAndTheDocumentUndoesAndRedoesEachKey)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* headline = new C3DTemplate;
    auto* node = new CNode(headline, scene, true);
    node->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    headline->SetDefaultFont(TypingFace("DejaVu Sans"));
    headline->ReplaceText(QStringLiteral("Rates"));
    document->SelectNode(node, true, false, false);
    ASSERT_EQ(view->GetActiveTemplate(), headline);
    headline->SetSelection(5, 5);
    const int32_t eventsBefore = document->GetUndoList().Count();

    auto press = [&](Qt::Key key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(view, &event);
    };
    // Each key from the text before it; the selection set before the key
    // when given.
    const struct
    {
        int32_t from;
        int32_t to;
        Qt::Key key;
        const char* typed;
        const char* after;
        int32_t caret;
    } keys[] = {
        {-1, -1, Qt::Key_Space, " ", "Rates ", 6},
        {-1, -1, Qt::Key_U, "u", "Rates u", 7},
        {-1, -1, Qt::Key_P, "p", "Rates up", 8},
        {-1, -1, Qt::Key_Backspace, "", "Rates u", 7},
        {-1, -1, Qt::Key_Return, "\r", "Rates u|", 8},
        {-1, -1, Qt::Key_N, "n", "Rates u|n", 9},
        {0, 0, Qt::Key_Delete, "", "ates u|n", 0},
        {0, 4, Qt::Key_D, "D", "D u|n", 1},
        {5, 5, Qt::Key_Delete, "", "D u|n", 5},
        {0, 0, Qt::Key_Backspace, "", "D u|n", 0},
    };
    std::vector<QString> texts{TypedText(*headline)};
    for (const auto& k : keys) {
        if (k.from >= 0)
            headline->SetSelection(k.from, k.to);
        press(k.key, QString::fromLatin1(k.typed));
        EXPECT_EQ(TypedText(*headline), QString::fromLatin1(k.after)) << k.after;
        EXPECT_TRUE(EveryCharacterHasItsGlyphNode(*headline)) << k.after;
        int32_t from = -1;
        int32_t to = -1;
        headline->GetSelectionRange(&from, &to);
        EXPECT_EQ(from, k.caret) << k.after << ": the caret after the key";
        EXPECT_EQ(to, k.caret) << k.after;
        if (texts.back() != TypedText(*headline))
            texts.push_back(TypedText(*headline));
    }
    EXPECT_EQ(document->GetUndoList().Count() - eventsBefore, static_cast<int32_t>(texts.size()) - 1)
        << "one undo event a key that changed the text, none for a key at an end";
    EXPECT_TRUE(document->IsModified());

    // Undo goes back key by key, Redo forward again, the glyphs with the text.
    for (size_t i = texts.size() - 1; i > 0; --i) {
        EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_UNDO));
        EXPECT_EQ(TypedText(*headline), texts[i - 1]);
        EXPECT_TRUE(EveryCharacterHasItsGlyphNode(*headline)) << texts[i - 1].toStdString();
    }
    int32_t caret = -1;
    headline->GetSelectionRange(&caret, nullptr);
    EXPECT_EQ(caret, 5) << "the selection before the first key";
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_REDO));
        EXPECT_EQ(TypedText(*headline), texts[i]);
    }
    EXPECT_TRUE(EveryCharacterHasItsGlyphNode(*headline));
    EXPECT_EQ(document->GetUndoList().Count() - eventsBefore, static_cast<int32_t>(texts.size()) - 1)
        << "undo and redo record nothing of their own";

    // A numeric template takes only its characters; capitals with AllCaps.
    headline->SetSelection(0, -1);
    headline->SetNumeric(true);
    {
        // The refusal says why.
        orvia::PromptCollector prompts;
        press(Qt::Key_X, QStringLiteral("x"));
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Invalid character for a numeric template!"));
    }
    EXPECT_EQ(TypedText(*headline), QStringLiteral("D u|n")) << "a letter refused";
    press(Qt::Key_5, QStringLiteral("5"));
    press(Qt::Key_Period, QStringLiteral("."));
    EXPECT_EQ(TypedText(*headline), QStringLiteral("5."));
    headline->SetNumeric(false);
    headline->SetFlag(C3DTemplate::kAllCaps, true);
    press(Qt::Key_K, QStringLiteral("k"));
    EXPECT_EQ(TypedText(*headline), QStringLiteral("5.K"));
    headline->SetFlag(C3DTemplate::kAllCaps, false);

    // An entry outside the text is refused and changes nothing.
    EXPECT_EQ(headline->CommitTextEntry({2, 9, QStringLiteral("z")}), orvia::E_INVALIDARG);
    EXPECT_EQ(headline->CommitTextEntry({2, 1, QStringLiteral("z")}), orvia::E_INVALIDARG);
    EXPECT_EQ(TypedText(*headline), QStringLiteral("5.K"));

    // With AutoErase the first key after the template was selected replaces
    // its whole text, and Undo brings the old text back; a caret placed
    // first, or another key, types as usual.
    headline->SetAutoErase(true);
    headline->ReplaceText(QStringLiteral("Old news"));
    document->SelectNode(node, true, false, false);
    EXPECT_TRUE(headline->IsAutoErasePending());
    press(Qt::Key_F, QStringLiteral("F"));
    press(Qt::Key_I, QStringLiteral("i"));
    EXPECT_EQ(TypedText(*headline), QStringLiteral("Fi"));
    EXPECT_TRUE(EveryCharacterHasItsGlyphNode(*headline));
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(TypedText(*headline), QStringLiteral("Old news"));
    document->SelectNode(node, true, false, false);
    headline->SetSelection(3, 3);
    press(Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(TypedText(*headline), QStringLiteral("Oldx news")) << "a caret placed before the key";
    document->SelectNode(node, true, false, false);
    press(Qt::Key_Backspace);
    EXPECT_EQ(TypedText(*headline), QString()) << "Backspace as the first key erases all";
    headline->SetAutoErase(false);
    headline->ReplaceText(QStringLiteral("Kept"));
    document->SelectNode(node, true, false, false);
    headline->SetSelection(4, 4);
    press(Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(TypedText(*headline), QStringLiteral("Kepts")) << "without AutoErase nothing is erased";

    // In a wrapped text Backspace and Delete pass over the soft break the
    // wrap put in and take the character beyond it.
    headline->ReplaceText(QStringLiteral("Markets open higher on the news from abroad"));
    const std::array<float, 6> box = headline->GetExtents();
    const double width = (box[1] - box[0]) / 3.0;
    headline->Editor().SetBox(0.0, width, 1.0, 1.0 - width / 2.0);
    headline->SetWordWrap(true);
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        const int32_t soft = FirstSoftBreak(*headline);
        ASSERT_GT(soft, 0) << "the text wraps";
        QString expected = RealText(*headline);
        expected.remove(key == Qt::Key_Backspace ? soft - 1 : soft, 1);
        headline->SetSelection(key == Qt::Key_Backspace ? soft + 1 : soft, key == Qt::Key_Backspace ? soft + 1 : soft);
        press(key);
        EXPECT_EQ(RealText(*headline), expected) << (key == Qt::Key_Backspace ? "Backspace" : "Delete");
    }

    // Without a template under edit the key types nothing into it.
    const QString untouched = TypedText(*headline);
    document->SetCurrentNode(nullptr);
    press(Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(TypedText(*headline), untouched);
}

} // namespace
