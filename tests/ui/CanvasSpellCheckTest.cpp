// The canvas's Spell Check key (F7) as the operator presses it on the main
// window: the key goes through the window's forwarding to the canvas view,
// which checks the 3D template under edit in the "Spelling" dialog or else
// every 2D text window of the scene word by word. Small fixture
// dictionaries (English and German) stand for the system's.

#include "ui/MainFrameWnd.h"

#include "EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/undo/UndoList.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/richtext/RichTextPara.h"
#include "text/window/Window2D.h"
#include "ui/spelling/CanvasSpellCheck.h"
#include "ui/spelling/SpellWordDialog.h"
#include "ui/spelling/SpellingLibrary.h"
#include "ui/spelling/TemplateSpellCheckDlg.h"
#include "views/MfcglView.h"
#include "views/ports/SpellCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace orvia::test {
namespace {

using ui::SpellAnswer;
using ui::SpellQuestion;

const CS kSpellCanvas(720, 486, 9, 10, 0, 0, 29.97f);
constexpr uint16_t kSpellEnglish = 0x0409;
constexpr uint16_t kSpellGerman = 0x0407;

class CanvasSpellCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Playout", "Preference"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        const QString fixtures = QString::fromStdString(testDataDir()) + QStringLiteral("/ui/spelling");
        m_library = std::make_unique<ui::CSpellingLibrary>(
            QStringList{fixtures},
            std::vector<ui::SpellingLanguage>{
                {kSpellEnglish, QStringLiteral("English United States"), QStringLiteral("en_US")},
                {kSpellGerman, QStringLiteral("German Germany"), QStringLiteral("de_DE")}});
        m_spellCheck = std::make_unique<ui::CCanvasSpellCheck>(*m_library);
        m_spellService = std::make_unique<ScopedService<views::ISpellCheck>>(m_spellCheck.get());
        m_spellCheck->SetWordPrompt([this](const SpellQuestion& question) {
            m_questions.push_back(question);
            m_selectedAtQuestion.push_back(m_asked ? m_asked->LegacyWindow().DLObject().SelectedText() : QString());
            SpellAnswer answer;
            answer.flags = m_answers.empty() ? ui::kSpellAnswerIgnored : m_answers.front().flags;
            answer.replacement = m_answers.empty() ? QString() : m_answers.front().replacement;
            if (!m_answers.empty())
                m_answers.erase(m_answers.begin());
            return answer;
        });

        m_core = std::make_unique<CMainFrame>();
        m_coreService = std::make_unique<ScopedService<CMainFrame>>(m_core.get());
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_editor = std::make_unique<EditorCanvas>(kSpellCanvas);
        m_documentService = std::make_unique<ScopedService<CTimelineDoc>>(&m_editor->Document());
        m_view = new CMfcglView(&m_editor->Document());
        ASSERT_TRUE(m_view->OnCreate());
        m_editor->Outputs().Bind(m_view);
        m_view->AttachFrameBuffer(m_editor->CanvasBuffer());
        m_window->AddCanvasView(m_view);
        m_window->OnIdleUpdate();
        m_scene = m_editor->Document().GetCurrentScene();
        ASSERT_NE(m_scene, nullptr);
    }
    void TearDown() override
    {
        if (m_view) {
            m_view->SetTemplateOverride(nullptr);
            m_editor->Outputs().Unbind();
            m_view->DetachDocument();
        }
        m_spellService.reset();
        m_spellCheck.reset();
        m_window.reset();
        m_documentService.reset();
        m_editor.reset();
        m_coreService.reset();
        m_core.reset();
        CCharacterPrimitive::ClearDefaultFontData();
    }

    // The operator's F7 on the main window.
    void PressF7()
    {
        m_window->OnIdleUpdate();
        QKeyEvent event(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &event);
        QApplication::processEvents();
    }

    CWindow2D* AddWindow(const QString& text)
    {
        CWindow2D* window = m_editor->AddText(text, 80, 240, 500, 100);
        m_asked = window;
        return window;
    }

    static QString TextOf(CWindow2D* window)
    {
        CMyDisplayData& data = window->LegacyWindow().DisplayData();
        data.Layout();
        QString text;
        for (const auto& element : data.ElementList().Elements()) {
            if (element->Kind() == 0 && !element->IsDeleted()) {
                const char32_t code = static_cast<CMyCharObj*>(element.get())->Code();
                text += QString::fromUcs4(&code, 1);
            }
        }
        return text;
    }

    QStringList AskedWords() const
    {
        QStringList words;
        for (const SpellQuestion& question : m_questions)
            words.append(question.word);
        return words;
    }

    // A template under edit in the view, with `text` typed in `layout`.
    C3DTemplate* AddTemplate(const QString& text, uint32_t layout = kSpellEnglish)
    {
        auto* made = new C3DTemplate;
        EXPECT_GE(m_scene->AddLink(new CNode(made, m_scene, true), nullptr, -1, true), 0);
        LogFontA font;
        font.lfHeight = -48;
        std::strcpy(font.lfFaceName, "DejaVu Sans");
        made->ApplyDefaultFont(font);
        made->SetDefaultKeyboardLayout(layout);
        made->ReplaceText(text);
        SetLayout(made, 0, static_cast<int32_t>(text.size()), layout);
        m_view->SetTemplateOverride(made);
        return made;
    }
    static void SetLayout(C3DTemplate* target, int32_t from, int32_t to, uint32_t layout)
    {
        target->LockPara();
        for (int32_t i = from; i < to; ++i) {
            if (CRichTextChar* c = target->GetPara()->GetChar(i))
                c->SetKeyboardLayout(layout);
        }
        target->UnlockPara();
    }
    // The canvas's "Spelling" dialog, once the first template check made it.
    ui::CTemplateSpellCheckDlg* Dialog() const
    {
        // (A class without its own meta-object: found by its C++ type.)
        for (QDialog* dialog : m_window->findChildren<QDialog*>()) {
            if (auto* spelling = dynamic_cast<ui::CTemplateSpellCheckDlg*>(dialog))
                return spelling;
        }
        return nullptr;
    }
    // The word the dialog shows in red (empty when none is).
    static QString RedWord(const ui::CTemplateSpellCheckDlg& dialog)
    {
        if (!dialog.IsRunning())
            return {};
        QString word;
        const QTextDocument* text = dialog.Text()->document();
        for (int i = 0; i < text->characterCount() - 1; ++i) {
            QTextCursor cursor(const_cast<QTextDocument*>(text));
            cursor.setPosition(i);
            cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
            if (cursor.charFormat().foreground().color() == QColor(255, 0, 0))
                word += cursor.selectedText();
        }
        return word;
    }
    static QStringList SuggestionTexts(const ui::CTemplateSpellCheckDlg& dialog)
    {
        QStringList texts;
        for (int i = 0; i < dialog.Suggestions()->count(); ++i)
            texts.append(dialog.Suggestions()->item(i)->text());
        return texts;
    }
    static int CountText(const PromptCollector& prompts, const char* text)
    {
        int count = 0;
        for (const PromptRecord& record : prompts.Records())
            count += record.text == QString::fromLatin1(text) ? 1 : 0;
        return count;
    }

    std::unique_ptr<ui::CSpellingLibrary> m_library;
    std::unique_ptr<ui::CCanvasSpellCheck> m_spellCheck;
    std::unique_ptr<ScopedService<views::ISpellCheck>> m_spellService;
    std::vector<SpellQuestion> m_questions;
    std::vector<QString> m_selectedAtQuestion;
    std::vector<SpellAnswer> m_answers;
    CWindow2D* m_asked = nullptr;

    std::unique_ptr<CMainFrame> m_core;
    std::unique_ptr<ScopedService<CMainFrame>> m_coreService;
    std::unique_ptr<CMainFrameWnd> m_window;
    std::unique_ptr<EditorCanvas> m_editor;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_documentService;
    CMfcglView* m_view = nullptr; // the window's
    CSceneGraph* m_scene = nullptr;
};

// ---- 2D text windows -----------------------------------------------------------

TEST_F(CanvasSpellCheck, TheMisspeltWordOfASentenceIsShownSelectedWithItsSuggestions)
{
    AddWindow(QStringLiteral("It's a tset."));
    PromptCollector prompts;
    PressF7();
    ASSERT_EQ(AskedWords(), QStringList{QStringLiteral("tset")}) << "It's keeps its apostrophe; a is a word";
    EXPECT_EQ(m_questions[0].suggestions.value(0), QStringLiteral("test"));
    EXPECT_FALSE(m_questions[0].canAdd) << "no user dictionary";
    EXPECT_EQ(m_selectedAtQuestion[0], QStringLiteral("tset"));
    EXPECT_EQ(CountText(prompts, "The spelling check is complete."), 0) << "a word was reported";
    EXPECT_TRUE(m_asked->LegacyWindow().DLObject().SelectedText().isEmpty()) << "an ignored word is not left selected";
}

TEST_F(CanvasSpellCheck, ADigitDropsItsWordAndOnlyMisspeltWordsAreAsked)
{
    AddWindow(QStringLiteral("abc123 tset"));
    PressF7();
    EXPECT_EQ(AskedWords(), QStringList{QStringLiteral("tset")}) << "abc went with its digits";
}

TEST_F(CanvasSpellCheck, WithoutAMisspeltWordInAnyWindowOnlyTheEndIsSaid)
{
    AddWindow(QStringLiteral("this is a test"));
    AddWindow(QStringLiteral("the red tree"));
    PromptCollector prompts;
    PressF7();
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(CountText(prompts, "The spelling check is complete."), 1);
    EXPECT_FALSE(m_editor->Document().GetUndoList().CanUndo()) << "nothing changed, nothing to undo";
}

TEST_F(CanvasSpellCheck, AReplacedBoldRedWordStaysBoldRedAndIsUndone)
{
    CWindow2D* window = AddWindow(QStringLiteral("a "));
    CPelmar2dCGDLObject& editing = window->LegacyWindow().DLObject();
    editing.CtrlEndCursor();
    LOGFONTA bold = editing.CurrentFont();
    bold.lfWeight = 700;
    EFFPAR red = editing.CurrentEffects();
    red.SetFaceColorWithAlpha(0xFF0000FFu);
    const LOGFONTA plain = editing.CurrentFont();
    const EFFPAR plainEffects = editing.CurrentEffects();
    editing.SetFont(bold);
    editing.SetEff(red);
    editing.AddWideText(QStringLiteral("tset"));
    editing.SetFont(plain);
    editing.SetEff(plainEffects);
    editing.AddWideText(QStringLiteral(" one"));
    ASSERT_EQ(TextOf(window), QStringLiteral("a tset one"));

    m_answers.push_back({ui::kSpellAnswerReplace, QStringLiteral("test")});
    PressF7();
    ASSERT_EQ(AskedWords(), QStringList{QStringLiteral("tset")});
    EXPECT_EQ(TextOf(window), QStringLiteral("a test one"));
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    int checkedLetters = 0;
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() != 0 || element->IsDeleted())
            continue;
        const char32_t code = static_cast<CMyCharObj*>(element.get())->Code();
        LOGFONTA font{};
        EFFPAR effects;
        ASSERT_TRUE(data.GetFontEffect(element.get(), &font, &effects));
        const bool inWord = element->GetX() > 0 && (code == U't' || code == U'e' || code == U's');
        if (code == U'o' || code == U'n') {
            EXPECT_EQ(font.lfWeight, plain.lfWeight) << "the text after the word keeps its own font";
        } else if (inWord && font.lfWeight == 700) {
            EXPECT_EQ(effects.FaceColorWithAlpha(), 0xFF0000FFu);
            ++checkedLetters;
        }
    }
    EXPECT_EQ(checkedLetters, 4) << "every letter of the new word is bold and red";
    // The window's changes are one step of the history.
    ASSERT_TRUE(m_editor->Document().GetUndoList().CanUndo());
    ASSERT_TRUE(m_editor->Document().OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(TextOf(window), QStringLiteral("a tset one"));
}

TEST_F(CanvasSpellCheck, CancelStopsTheRunAndChangeAllReplacesLaterOccurrences)
{
    CWindow2D* first = AddWindow(QStringLiteral("tset one tset"));
    AddWindow(QStringLiteral("wrod"));
    m_answers.push_back({ui::kSpellAnswerReplaceAll, QStringLiteral("test")});
    m_answers.push_back({ui::kSpellAnswerCancel, QString()});
    PressF7();
    EXPECT_EQ(AskedWords(), (QStringList{QStringLiteral("tset"), QStringLiteral("wrod")}))
        << "the second tset was changed without asking";
    EXPECT_EQ(TextOf(first), QStringLiteral("test one test"));
    m_questions.clear();
    m_answers.push_back({ui::kSpellAnswerCancel, QString()});
    AddWindow(QStringLiteral("tset"));
    PressF7();
    EXPECT_EQ(AskedWords(), QStringList{QStringLiteral("wrod")}) << "a cancel ends the whole run";
}

TEST_F(CanvasSpellCheck, ATemplatesRowsComeFirstAndUnderlinedCharactersAreNotRead)
{
    CWindow2D* window = AddWindow(QStringLiteral("wrod xqzv"));
    CPelmar2dCGDLObject& editing = window->LegacyWindow().DLObject();
    // "xqzv" is underlined: it is not read.
    int column = 0;
    for (const auto& element : window->LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element->Kind() == 0 && column++ >= 5)
            element->SetFlags(element->Flags() | CMyElementObj::kFlagUnderline);
    }
    tagTemplate0 settings{};
    const QString fieldText = QStringLiteral("one tset.");
    ASSERT_NE(editing.AddLegacy2D(&settings, &fieldText), nullptr);
    CLegacyRowBased* field = editing.ActiveTemplate();
    ASSERT_NE(field, nullptr);

    m_answers.push_back({ui::kSpellAnswerReplace, QStringLiteral("test")});
    m_answers.push_back({ui::kSpellAnswerIgnored, QString()});
    PressF7();
    EXPECT_EQ(AskedWords(), (QStringList{QStringLiteral("tset"), QStringLiteral("wrod")}));
    EXPECT_EQ(field->GetUnicodeText(), QStringLiteral("one test.")) << "the full stop stays";
    ASSERT_TRUE(m_editor->Document().OnCommand(orvia::cmd::ID_EDIT_UNDO));
    CLegacyRowBased* undone = nullptr;
    for (const auto& element : window->LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element->Kind() == orvia::engine2d::kElementRowBased)
            undone = static_cast<CLegacy2DElement*>(element.get())->RowBased();
    }
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->GetUnicodeText(), QStringLiteral("one tset."));
}

TEST_F(CanvasSpellCheck, WithoutAnyDictionaryTheCheckSaysSoAndChangesNothing)
{
    ui::CSpellingLibrary empty({QString::fromStdString(testDataDir()) + QStringLiteral("/no-such-folder")},
                               {{kSpellEnglish, QStringLiteral("English United States"), QStringLiteral("en_US")}});
    ui::CCanvasSpellCheck checks(empty);
    ScopedService<views::ISpellCheck> service(&checks);
    AddWindow(QStringLiteral("tset"));
    PromptCollector prompts;
    PressF7();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Records()[0].text.contains(QStringLiteral("no spelling dictionary")));
    C3DTemplate* made = AddTemplate(QStringLiteral("tset"));
    PressF7();
    EXPECT_EQ(prompts.Count(), 2u);
    EXPECT_FALSE(made->IsSpellChecked());
}

TEST_F(CanvasSpellCheck, TheWordDialogAnswersWithTheSuggestionChosen)
{
    CWindow2D* window = AddWindow(QStringLiteral("one tset"));
    m_spellCheck->SetWordPrompt({});
    QString shownWord;
    // The operator answers once the dialog is up (looked for a bounded number of times).
    int looks = 0;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        ui::CSpellWordDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* word = dynamic_cast<ui::CSpellWordDialog*>(widget); word && word->isVisible())
                dialog = word;
        }
        if (!dialog) {
            if (++looks > 500) {
                answer.stop();
                ADD_FAILURE() << "no word dialog";
            }
            return;
        }
        answer.stop();
        shownWord = dialog->findChild<QLineEdit*>(QStringLiteral("NotInDictionary"))->text();
        EXPECT_EQ(dialog->ChangeTo()->text(), QStringLiteral("test"));
        EXPECT_FALSE(dialog->Button(QStringLiteral("Add"))->isEnabled());
        dialog->Button(QStringLiteral("Change"))->click();
    });
    answer.start();
    PressF7();
    EXPECT_EQ(shownWord, QStringLiteral("tset"));
    EXPECT_EQ(TextOf(window), QStringLiteral("one test"));
}

// ---- 3D templates --------------------------------------------------------------

TEST_F(CanvasSpellCheck, ATemplateWithoutAnErrorIsCompleteAtOnceAndAgainUntilItsTextChanges)
{
    C3DTemplate* made = AddTemplate(QStringLiteral("this is a test"));
    PromptCollector prompts;
    PressF7();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_TRUE(made->IsSpellChecked());
    EXPECT_EQ(CountText(prompts, "The Spelling Check is Complete"), 1);
    EXPECT_TRUE(m_questions.empty()) << "the text windows' check did not run";

    PressF7();
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(CountText(prompts, "The Spelling Check is Complete"), 2);

    made->ReplaceText(QStringLiteral("this is a tset"));
    EXPECT_FALSE(made->IsSpellChecked());
    PressF7();
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(RedWord(*Dialog()), QStringLiteral("tset"));
    EXPECT_EQ(Dialog()->windowTitle().left(11), QStringLiteral("Spelling - "));
    EXPECT_EQ(SuggestionTexts(*Dialog()).value(0), QStringLiteral("test"));
    // The word is red in the text shown.
    QTextCursor cursor(Dialog()->Text()->document());
    cursor.setPosition(11);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
    Dialog()->Change()->click();
    QApplication::processEvents();
    EXPECT_EQ(made->GetUntrimmedText(), QStringLiteral("this is a test"));
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(CountText(prompts, "The Spelling Check is Complete"), 3);
}

TEST_F(CanvasSpellCheck, IgnoreAllPassesLaterOccurrencesAndChangeAllReplacesThem)
{
    C3DTemplate* made = AddTemplate(QStringLiteral("tset one tset two tset"));
    PromptCollector prompts;
    PressF7();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_EQ(RedWord(*Dialog()), QStringLiteral("tset"));
    Dialog()->IgnoreAll()->click();
    QApplication::processEvents();
    EXPECT_FALSE(Dialog()->isVisible()) << "the three occurrences were passed without stopping";
    EXPECT_EQ(CountText(prompts, "The Spelling Check is Complete"), 1);
    EXPECT_EQ(made->GetUntrimmedText(), QStringLiteral("tset one tset two tset"));

    made->ReplaceText(QStringLiteral("tset one tset two tset one"));
    PressF7();
    ASSERT_TRUE(Dialog()->isVisible()) << "a new check forgets the ignored words";
    Dialog()->ChangeAll()->click();
    QApplication::processEvents();
    EXPECT_EQ(made->GetUntrimmedText(), QStringLiteral("test one test two test one"));
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(CountText(prompts, "The Spelling Check is Complete"), 2);
}

TEST_F(CanvasSpellCheck, AWordWithoutSuggestionsCannotBeChanged)
{
    AddTemplate(QStringLiteral("one xqzv"));
    PressF7();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_EQ(RedWord(*Dialog()), QStringLiteral("xqzv"));
    EXPECT_EQ(SuggestionTexts(*Dialog()), QStringList{QStringLiteral("No Spelling Suggestions")});
    EXPECT_FALSE(Dialog()->Change()->isEnabled());
    EXPECT_FALSE(Dialog()->ChangeAll()->isEnabled());
    EXPECT_TRUE(Dialog()->IgnoreOnce()->isEnabled());
    EXPECT_FALSE(Dialog()->AddToDictionary()->isEnabled()) << "no user dictionary";
    Dialog()->CloseButton()->click();
}

TEST_F(CanvasSpellCheck, EachKeyboardLayoutsRunIsCheckedInItsOwnLanguage)
{
    // "house" typed on the English layout, "Haus" on the German one.
    C3DTemplate* made = AddTemplate(QStringLiteral("house Haus"));
    SetLayout(made, 6, 10, kSpellGerman);
    PromptCollector prompts;
    PressF7();
    EXPECT_EQ(CountText(prompts, "The Spelling Check is Complete"), 1) << "each word is right in its language";

    // The last run is checked too, in German: its suggestions are German.
    made->ReplaceText(QStringLiteral("house Hauss"));
    SetLayout(made, 0, 5, kSpellEnglish);
    SetLayout(made, 6, 11, kSpellGerman);
    PressF7();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_EQ(RedWord(*Dialog()), QStringLiteral("Hauss"));
        EXPECT_EQ(Dialog()->Language()->currentData().toUInt(), kSpellGerman);
    EXPECT_TRUE(SuggestionTexts(*Dialog()).contains(QStringLiteral("Haus")));

    // Checked as English, the same word is English's error.
    made->ReplaceText(QStringLiteral("house Hauss"));
    SetLayout(made, 0, 11, kSpellEnglish);
    PressF7();
    ASSERT_EQ(RedWord(*Dialog()), QStringLiteral("Hauss"));
    EXPECT_EQ(Dialog()->Language()->currentData().toUInt(), kSpellEnglish);
    Dialog()->CloseButton()->click();
}

TEST_F(CanvasSpellCheck, AWordAddedToTheDictionaryIsRightFromThenOn)
{
    TempDir dir;
    m_library->SetUserDictionary(QString::fromStdString(dir.file("custom.u")));
    C3DTemplate* made = AddTemplate(QStringLiteral("Orvia one Orvia"));
    PromptCollector prompts;
    PressF7();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_EQ(RedWord(*Dialog()), QStringLiteral("Orvia"));
    ASSERT_TRUE(Dialog()->AddToDictionary()->isEnabled());
    Dialog()->AddToDictionary()->click();
    QApplication::processEvents();
    EXPECT_EQ(CountText(prompts, "The Spelling Check is Complete"), 1);
    EXPECT_TRUE(m_library->IsCorrect(kSpellEnglish, QStringLiteral("Orvia")));
    EXPECT_TRUE(made->IsSpellChecked());
}

TEST_F(CanvasSpellCheck, AnotherWindowTakingTheFocusPausesTheCheckAndResumeStartsAgain)
{
    C3DTemplate* made = AddTemplate(QStringLiteral("tset one wrod"));
    PressF7();
    ASSERT_NE(Dialog(), nullptr);
    QApplication::setActiveWindow(Dialog());
    ASSERT_EQ(RedWord(*Dialog()), QStringLiteral("tset"));
    Dialog()->IgnoreOnce()->click();
    ASSERT_EQ(RedWord(*Dialog()), QStringLiteral("wrod"));

    QWidget canvas;
    canvas.show();
    QApplication::setActiveWindow(&canvas);
    QApplication::processEvents();
    if (QApplication::activeWindow() != &canvas) {
        Dialog()->CloseButton()->click();
        GTEST_SKIP() << "the window system did not hand the activation over";
    }
    EXPECT_FALSE(Dialog()->IsRunning());
    EXPECT_EQ(Dialog()->IgnoreOnce()->text(), QStringLiteral("Resume"));
    EXPECT_FALSE(Dialog()->Change()->isEnabled());
    EXPECT_FALSE(Dialog()->IgnoreAll()->isEnabled());

    // Resume checks the template's text as it is now, from its start.
    made->ReplaceText(QStringLiteral("one wrod tset"));
    Dialog()->IgnoreOnce()->click();
    EXPECT_TRUE(Dialog()->IsRunning());
    EXPECT_EQ(RedWord(*Dialog()), QStringLiteral("wrod"));
    EXPECT_EQ(Dialog()->IgnoreOnce()->text(), QStringLiteral("&Ignore Once"));
    Dialog()->CloseButton()->click();
}

} // namespace
} // namespace orvia::test
