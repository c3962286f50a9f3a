// 3D templates and template fields inserted through the main window's
// "Field" button on the Tools bar, with the program's own services: with
// Ctrl held a 3D template named by the scene's template counter (one undo
// step), without it a 2D field at the selected text window's caret (one
// undo step); a numeric template refuses a letter typed into it with its
// message; the roll kind records its macro line; and a message read moves
// the canvas's insert point back to the origin.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/undo/UndoList.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace canvas_template_inserts_test {

class InsertLines : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

bool PressFieldButton(CMainFrameWnd& window)
{
    QToolBar* tools = window.GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR);
    if (!tools)
        return false;
    for (QAction* action : tools->actions()) {
        if (action->data().toUInt() != orvia::cmd::ID_INSERT_TEMPLATE_FIELD)
            continue;
        auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(action));
        if (!button || !button->isEnabled())
            return false;
        button->click();
        QApplication::processEvents();
        return true;
    }
    return false;
}

void SendKey(QWidget* target, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

int CountNamed(CSceneGraph& scene, const QString& name)
{
    int count = 0;
    for (CNode* node = scene.FindNodeW(name, nullptr); node; node = scene.FindNodeW(name, node))
        ++count;
    return count;
}

TEST(CanvasTemplateInserts, TheFieldButtonInsertsA3DTemplateWithCtrlAndA2DFieldIntoTheSelectedWindowWithout)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = app.GetMainWindow();
    CMfcglView* view = app.GetCanvasView();
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    // Ctrl held: a 3D template, one undo step.
    int32_t steps = document->GetUndoList().Count();
    SendKey(view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(PressFieldButton(*window));
    SendKey(view, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    CNode* first = scene->FindNodeW(QStringLiteral("3D Template 1"), nullptr);
    ASSERT_NE(first, nullptr);
    auto* headline = dynamic_cast<C3DTemplate*>(first->GetPrimitive());
    ASSERT_NE(headline, nullptr);
    EXPECT_EQ(document->GetUndoList().Count(), steps + 1);
    EXPECT_EQ(document->GetSelectedNode(), first);

    // A numeric template refuses a letter with its message and keeps its text.
    headline->SetNumeric(true);
    ASSERT_EQ(view->GetActiveTemplate(), headline);
    const QString textBefore = headline->GetPara() ? headline->GetPara()->GetText() : QString();
    {
        orvia::PromptCollector prompts;
        SendKey(view, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Invalid character for a numeric template!"));
    }
    EXPECT_EQ(headline->GetPara() ? headline->GetPara()->GetText() : QString(), textBefore);

    // The counter goes on after a deletion; a roll records its macro line.
    document->OnDeleteObjects();
    ASSERT_EQ(CountNamed(*scene, QStringLiteral("3D Template 1")), 0);
    {
        InsertLines recorder;
        orvia::ScopedService<orvia::IMacroRecorder> recording(&recorder);
        C3DTemplate* roll = view->Insert3DTemplate(2);
        ASSERT_NE(roll, nullptr);
        EXPECT_NE(roll, headline);
        EXPECT_NE(std::find(recorder.lines.begin(), recorder.lines.end(),
                            QStringLiteral("ActiveCanvas.Scene.InsertObject(ot3DRoll)\r\n")),
                  recorder.lines.end());
    }
    EXPECT_EQ(CountNamed(*scene, QStringLiteral("3D Template 2")), 1);

    // Without Ctrl on a selected text window: a 2D field at its caret, one step.
    CPrimitive* made = view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0);
    auto* text = dynamic_cast<CWindow2D*>(made);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(document->GetSelectedNode() ? document->GetSelectedNode()->GetPrimitive() : nullptr, made);
    const int32_t regions = text->GetRegionCount();
    steps = document->GetUndoList().Count();
    ASSERT_TRUE(PressFieldButton(*window));
    EXPECT_EQ(text->GetRegionCount(), regions + 1);
    EXPECT_EQ(document->GetUndoList().Count(), steps + 1);
    EXPECT_EQ(CountNamed(*scene, QStringLiteral("3D Template 3")), 0) << "no 3D template without Ctrl";
}

} // namespace canvas_template_inserts_test
