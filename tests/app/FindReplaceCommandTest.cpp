// Find and replace through the main window's Find command (Ctrl+H) on
// messages read from their files, with the program's own text edit page:
// a scene with only a clock has no text to search, Replace All over the
// text windows of a lower third counts its replacements and undoes, a find
// in an earlier window wraps once, a percent sign is searched as it stands,
// the texts are checked before a replace, and a 3D template's Replace All
// skips the occurrence that already is the replace text.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/undo/UndoList.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "ui/texttools/TextEditPropPage.h"
#include "ui/texttools/WideFindReplace.h"
#include "ui/texttools/WideRichEdit.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using orvia::ui::CWideFindReplace;

QString FindReplaceWindowText(CWindow2D& window)
{
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    QString text;
    for (uint16_t key : data.RowOrder())
        text += (text.isEmpty() ? QString() : QStringLiteral("|")) + data.GetRow(key)->get_wide_text(data.ElementList());
    return text;
}

CNode* FindReplaceNodeNamed(CSceneGraph& scene, const std::string& name)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (node->GetName() == name)
            return node;
    }
    return nullptr;
}

QString LastPrompt(const orvia::PromptCollector& prompts)
{
    const auto records = prompts.Records();
    return records.empty() ? QString() : records.back().text;
}

void CopySample(int number)
{
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    char name[16];
    std::snprintf(name, sizeof name, "%08d.orv", number);
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/" + name, folder / name,
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(FindReplaceCommand, SearchesAndReplacesTheTextOfTheMessageRead)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CopySample(1);
    CopySample(4);
    CMainFrameWnd* window = app.GetMainWindow();
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(orvia::ui::CTextEditPropPage::GetActive(), nullptr) << "the page is made at start-up";
    orvia::PromptCollector prompts;

    // Only a clock: no text to search.
    ASSERT_EQ(app.GetMainFrame()->OnReadMessage(4, std::nullopt), 1);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_FIND));
    CWideFindReplace* dialog = window->GetFindReplace();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Find / Replace"));
    dialog->FindField().SetWindowTextW(QStringLiteral("time"));
    dialog->OnFindNext();
    EXPECT_EQ(LastPrompt(prompts), QString::fromLatin1(CWideFindReplace::kNoTextNodes));
    dialog->ReplaceField().SetWindowTextW(QStringLiteral("TIME"));
    dialog->OnReplaceAll();
    EXPECT_EQ(LastPrompt(prompts), QString::fromLatin1(CWideFindReplace::kNoTextNodesAll));

    // The lower third: its two text windows.
    ASSERT_EQ(app.GetMainFrame()->OnReadMessage(1, std::nullopt), 1);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* nameNode = FindReplaceNodeNamed(*scene, "Name");
    CNode* titleNode = FindReplaceNodeNamed(*scene, "Title");
    ASSERT_NE(nameNode, nullptr);
    ASSERT_NE(titleNode, nullptr);
    auto* nameWindow = dynamic_cast<CWindow2D*>(nameNode->GetPrimitive());
    auto* titleWindow = dynamic_cast<CWindow2D*>(titleNode->GetPrimitive());
    ASSERT_NE(nameWindow, nullptr);
    ASSERT_NE(titleWindow, nullptr);
    EXPECT_EQ(FindReplaceWindowText(*nameWindow), QStringLiteral("Orvia Evening News"));
    const QString title = FindReplaceWindowText(*titleWindow);

    // The texts are checked first.
    dialog->FindField().SetWindowTextW(QString());
    dialog->OnReplaceAll();
    EXPECT_EQ(LastPrompt(prompts), QString::fromLatin1(CWideFindReplace::kFindEmpty));
    dialog->FindField().SetWindowTextW(QStringLiteral("News"));
    dialog->ReplaceField().SetWindowTextW(QStringLiteral("News"));
    dialog->MatchCaseBox().setChecked(true);
    dialog->OnReplaceAll();
    EXPECT_EQ(LastPrompt(prompts), QString::fromLatin1(CWideFindReplace::kTextsMatch));
    dialog->MatchCaseBox().setChecked(false);
    prompts.Clear();
    dialog->OnReplace();
    EXPECT_EQ(prompts.Count(), 0u) << "without match case the same texts are accepted, and a hit says nothing";

    // Replace All through the dialog's button: one replacement, no "s".
    const int32_t eventsBefore = document->GetUndoList().Count();
    dialog->FindField().SetWindowTextW(QStringLiteral("Evening"));
    dialog->ReplaceField().SetWindowTextW(QStringLiteral("Morning"));
    dialog->ReplaceAllButton().click();
    EXPECT_EQ(LastPrompt(prompts),
              QStringLiteral("Orvia has completed its search of the text and has made 1 replacement."));
    EXPECT_EQ(FindReplaceWindowText(*nameWindow), QStringLiteral("Orvia Morning News"));
    EXPECT_EQ(FindReplaceWindowText(*titleWindow), title);
    EXPECT_EQ(document->GetUndoList().Count(), eventsBefore + 1) << "the replacement is in the history";
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(FindReplaceWindowText(*nameWindow), QStringLiteral("Orvia Evening News"));
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_REDO));
    EXPECT_EQ(FindReplaceWindowText(*nameWindow), QStringLiteral("Orvia Morning News"));

    // A find from the later window wraps once to the earlier one and selects it.
    CPrimitive* first = scene->GetNextTextPrimitive(nullptr, true);
    ASSERT_NE(first, nullptr);
    CNode* earlier = first->GetOwnerNode();
    CNode* later = earlier == nameNode ? titleNode : nameNode;
    const QString earlierWord = earlier == nameNode ? QStringLiteral("Morning") : title.left(4);
    document->SelectNode(later, true, false, false);
    dialog->ResetSearch();
    dialog->FindField().SetWindowTextW(earlierWord);
    const size_t promptsBeforeWrap = prompts.Count();
    dialog->OnFindNext();
    EXPECT_EQ(prompts.Count(), promptsBeforeWrap) << "a hit says nothing";
    EXPECT_EQ(dialog->CurrentNode(), earlier);
    EXPECT_EQ(document->GetSelectedNode(scene), earlier);

    // A percent sign is an ordinary character: nothing matches "%d".
    dialog->ResetSearch();
    dialog->FindField().SetWindowTextW(QStringLiteral("%d"));
    dialog->OnFindNext();
    EXPECT_EQ(LastPrompt(prompts), QString::fromLatin1(CWideFindReplace::kFinished));

    // A 3D template joins the scene: Replace All abc to ABC without match
    // case over "abc ABC" replaces the first only.
    auto* headline = new C3DTemplate;
    auto* node = new CNode(headline, scene, true);
    node->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    headline->ReplaceText(QStringLiteral("abc ABC"));
    dialog->FindField().SetWindowTextW(QStringLiteral("abc"));
    dialog->ReplaceField().SetWindowTextW(QStringLiteral("ABC"));
    dialog->MatchCaseBox().setChecked(false);
    dialog->OnReplaceAll();
    EXPECT_EQ(LastPrompt(prompts),
              QStringLiteral("Orvia has completed its search of the text and has made 1 replacement."));
    EXPECT_EQ(headline->GetUntrimmedText(), QStringLiteral("ABC ABC"));

    // Cancel closes the dialog; the next command makes a new one.
    QMetaObject::invokeMethod(dialog, "reject");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->GetFindReplace(), nullptr);
}

} // namespace
