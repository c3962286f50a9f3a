// Commands of the canvas view through the real main window: the keypad
// types a message number and its Enter reads that message; "&Insert Row"
// and "D&elete Row" on a 3D template's rows through the program's own text
// edit page, and the template's text animation kinds.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/DocumentCommands.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/paths/PathService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"
#include "ui/MainFrameWnd.h"
#include "ui/texttools/TextEditPropPage.h"
#include "views/MfcglView.h"

#include "support/LogCapture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// The program as an operator starts it, offscreen; null (the test skipped)
// without OpenGL.
std::unique_ptr<COrviaApp> StartEditorApp()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    static orvia::test::ProgramArguments commandLine;
    auto app = std::make_unique<COrviaApp>(commandLine.Count(), commandLine.Values());
    const bool started = app->InitInstance();
    ::unsetenv("DISPLAY");
    if (!started || !app->GetCanvasView())
        return nullptr;
    return app;
}

TEST(KeypadMessageEntry, KeypadDigitsTypeTheNumberAndEnterReadsThatMessage)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::LogCapture log;
    std::unique_ptr<COrviaApp> app = StartEditorApp();
    if (!app)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv",
                               folder / "00001234.orv", std::filesystem::copy_options::overwrite_existing);
    CMfcglView* view = app->GetCanvasView();
    CTimelineDoc* document = app->GetTimelineDoc();
    view->setFocus();
    const auto press = [view](Qt::Key key) {
        QTest::keyClick(view, key, Qt::KeypadModifier);
        QCoreApplication::processEvents();
    };
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
        press(key);
    EXPECT_EQ(document->GetMessageNumber(), 1234);
    press(Qt::Key_Enter);
    QCoreApplication::processEvents();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->FindNode("Name", nullptr), nullptr) << "message 1234 was read";
    // After the read the next digit starts a new number; the point clears it.
    press(Qt::Key_7);
    EXPECT_EQ(document->GetMessageNumber(), 7);
    press(Qt::Key_Period);
    EXPECT_EQ(document->GetMessageNumber(), 0);
}

// The template's text with its paragraph ends shown as "|".
QString RowsOf(const C3DTemplate& active)
{
    QString text = active.GetUntrimmedText();
    text.replace(QChar(13), QLatin1Char('|'));
    return text;
}

TEST(TemplateRowCommands, InsertRowAndDeleteRowWorkOnTheCaretsRowOfTheTemplateUnderEdit)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::LogCapture log;
    std::unique_ptr<COrviaApp> app = StartEditorApp();
    if (!app)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CTimelineDoc* document = app->GetTimelineDoc();
    CMainFrameWnd* window = app->GetMainWindow();
    orvia::ui::CTextEditPropPage* page = orvia::ui::CTextEditPropPage::GetActive();
    ASSERT_NE(page, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* headline = new C3DTemplate;
    auto* node = new CNode(headline, scene, true);
    node->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    document->SelectNode(node, true, false, false, scene);
    const auto run = [&](uint32_t command, const char* text, int32_t caret) {
        headline->ReplaceText(QString::fromLatin1(text).replace(QLatin1Char('|'), QChar(13)));
        headline->GetPara()->SetSelection(caret, caret);
        page->LoadTemplate(*headline, true);
        EXPECT_TRUE(window->OnCommand(command));
        QCoreApplication::processEvents();
    };
    // Insert Row in the middle of row 2 of 3: an empty row before it, the
    // caret on the empty row.
    run(orvia::cmd::ID_TEMPLATE_INSERT_ROW, "One|Two|Three", 5);
    EXPECT_EQ(RowsOf(*headline), QStringLiteral("One||Two|Three"));
    int32_t first = -1;
    int32_t end = -1;
    headline->GetSelectionRange(&first, &end);
    EXPECT_EQ(end, 4) << "the caret stands on the new row";
    // In the first row: before it.
    run(orvia::cmd::ID_TEMPLATE_INSERT_ROW, "One|Two", 2);
    EXPECT_EQ(RowsOf(*headline), QStringLiteral("|One|Two"));
    // Delete Row takes the caret's row, wherever the caret stands in it.
    run(orvia::cmd::ID_TEMPLATE_DELETE_ROW, "One|Two|Three", 6);
    EXPECT_EQ(RowsOf(*headline), QStringLiteral("One|Three"));
    run(orvia::cmd::ID_TEMPLATE_DELETE_ROW, "One|Two|Three", 9);
    EXPECT_EQ(RowsOf(*headline), QStringLiteral("One|Two|"));
    // An empty text: Delete Row does nothing, Insert Row still inserts.
    run(orvia::cmd::ID_TEMPLATE_DELETE_ROW, "", 0);
    EXPECT_EQ(RowsOf(*headline), QString());
    run(orvia::cmd::ID_TEMPLATE_INSERT_ROW, "", 0);
    EXPECT_EQ(RowsOf(*headline), QStringLiteral("|"));

    // The text animation kinds of the template's menu set its edit mode and
    // tick the kind it has.
    CMfcglView* view = app->GetCanvasView();
    struct ModeCase
    {
        uint32_t command;
        int32_t mode;
    };
    for (const ModeCase c : {ModeCase{orvia::cmd::ID_TEXT_ANIMATION_CRAWL, 1}, ModeCase{orvia::cmd::ID_TEXT_ANIMATION_ROLL, 2},
                             ModeCase{orvia::cmd::ID_TEXT_ANIMATION_TYPE_ON, 3},
                             ModeCase{orvia::cmd::ID_TEXT_ANIMATION_STATIC, 0}}) {
        EXPECT_TRUE(window->OnCommand(c.command)) << c.command;
        EXPECT_EQ(headline->GetAnimationMode(), c.mode) << c.command;
        orvia::cmd::CommandState state;
        ASSERT_TRUE(view->OnUpdateCommand(c.command, state));
        EXPECT_TRUE(state.enabled);
        EXPECT_TRUE(state.checked) << c.command;
    }

    // A template at its row limit greys Insert Row; Delete Row stays.
    headline->ReplaceText(QStringLiteral("One|Two").replace(QLatin1Char('|'), QChar(13)));
    const auto enabled = [view](uint32_t command) {
        orvia::cmd::CommandState state;
        EXPECT_TRUE(view->OnUpdateCommand(command, state));
        return state.enabled;
    };
    headline->SetMaxRows(headline->GetRowCount());
    EXPECT_FALSE(enabled(orvia::cmd::ID_TEMPLATE_INSERT_ROW));
    EXPECT_TRUE(enabled(orvia::cmd::ID_TEMPLATE_DELETE_ROW));
    headline->SetMaxRows(0);
    EXPECT_TRUE(enabled(orvia::cmd::ID_TEMPLATE_INSERT_ROW));
}

} // namespace
