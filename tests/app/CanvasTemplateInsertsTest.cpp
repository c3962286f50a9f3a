// 3D templates and template fields inserted through the main window's
// "Field" button on the Tools bar, with the program's own services (the
// keyboard's Ctrl is a fake): with Ctrl held a 3D template named by the
// scene's template counter (one undo step), also over a selected text
// window; without it a 2D field at the selected text window's caret (one
// undo step); a numeric template refuses a letter typed into it with its
// message; the roll kind records its macro line; and a message read takes
// the old scene from the canvas (17) and brings the read one (18), which
// moves the canvas's insert point back to the origin. A node deleted with
// "Delete Objects" closes its bar as the canvas hears it leave; an image
// chosen as the "Surface" tab's texture source reaches the selected model
// through the canvas (code 14), and "None" in its Source list sends 16.

#include "app/OrviaApp.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/undo/UndoList.h"
#include "document/ports/InputState.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "platform/prompt/PromptService.h"
#include "scene/primitive/Primitive.h"
#include "ui/PropertiesWindow.h"
#include "ui/controls/FillButton.h"
#include "ui/dialogs/MyFileDialog.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/SurfacePropPage.h"
#include "views/MfcglView.h"
#include "views/ports/PropertyBar.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// The keyboard with Ctrl held.
class CtrlHeld : public orvia::IInputState
{
public:
    bool ControlDown() const override { return true; }
    bool ShiftDown() const override { return false; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
};

// Notes the change codes the canvas document sends its views.
class HeardCodes : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void*) override { codes.push_back(orvia::hint::Code(hint)); }
    std::vector<uint32_t> codes;
};

// Notes, when the canvas document tells its views a node left (code 5),
// whether the node is the one expected and whether the canvas's 3D template
// bar is still shown then (the canvas view hears the code first).
class HeardNodeLeaving : public orvia::IDocumentView
{
public:
    HeardNodeLeaving(const CMfcglView& canvas, const CNode* expected) : m_canvas(canvas), m_expected(expected) {}
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void* object) override
    {
        if (orvia::hint::Code(hint) != orvia::hint::kNodesLeft || object != m_expected)
            return;
        heard = true;
        const orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
        barShownThen = bars && bars->IsBarShown(m_canvas, orvia::views::EditingBar::Template3DBar);
    }
    bool heard = false;
    bool barShownThen = true;

private:
    const CMfcglView& m_canvas;
    const CNode* m_expected;
};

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

    // Ctrl held: a 3D template, one undo step, and the canvas draws again.
    int32_t steps = document->GetUndoList().Count();
    const int32_t drawsBefore = view->GetInvalidateCount();
    {
        CtrlHeld ctrl;
        orvia::ScopedService<orvia::IInputState> keyboard(&ctrl);
        ASSERT_TRUE(PressFieldButton(*window));
    }
    CNode* first = scene->FindNodeW(QStringLiteral("3D Template 1"), nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(view->GetInvalidateCount(), drawsBefore);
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

    // Ctrl held while the text window is selected: a 3D template all the same.
    ASSERT_EQ(document->GetSelectedNode() ? document->GetSelectedNode()->GetPrimitive() : nullptr, made);
    {
        CtrlHeld ctrl;
        orvia::ScopedService<orvia::IInputState> keyboard(&ctrl);
        ASSERT_TRUE(PressFieldButton(*window));
    }
    EXPECT_EQ(text->GetRegionCount(), regions + 1) << "no second field";
    EXPECT_EQ(CountNamed(*scene, QStringLiteral("3D Template 3")), 1);

    // A message read: the canvas's scene leaves the view (17) and the read
    // one arrives (18), which puts the insert point back at the origin.
    orvia::test::TempDir dir;
    const QString message = QString::fromStdString(dir.file("00000152.orv"));
    ASSERT_TRUE(document->SaveMessage(message));
    ASSERT_TRUE(view->ScreenToInsertPoint(500.0, 100.0));
    ASSERT_NE(view->GetInsertPoint()[0], 0.0);
    HeardCodes heard;
    document->AddView(&heard);
    EXPECT_EQ(app.OpenDocumentFileW(message, true), COrviaApp::OpenResult::Document);
    document->RemoveView(&heard);
    EXPECT_NE(std::find(heard.codes.begin(), heard.codes.end(), orvia::hint::kUpdatesSuspended), heard.codes.end());
    const auto arrived = std::find(heard.codes.begin(), heard.codes.end(), orvia::hint::kUpdatesResumed);
    ASSERT_NE(arrived, heard.codes.end());
    EXPECT_LT(std::find(heard.codes.begin(), heard.codes.end(), orvia::hint::kUpdatesSuspended), arrived)
        << "the old scene leaves before the read one arrives";
    EXPECT_EQ(view->GetInsertPoint(), (std::array<double, 3>{0.0, 0.0, -2.0}));
}

// A 3D template inserted with Ctrl+"Field", its bar opened; the operator's
// "Delete Objects" (the Edit menu and the timeline's Delete) takes the
// node from the scene, tells the views it left (code 5 with the node), and
// the canvas closes the bar that showed it.
TEST(CanvasDeleteClosesDialog, ADeletedTemplateClosesItsBar)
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
    auto* bars = orvia::Service<orvia::views::IPropertyBar>();
    ASSERT_NE(bars, nullptr);

    {
        CtrlHeld ctrl;
        orvia::ScopedService<orvia::IInputState> keyboard(&ctrl);
        ASSERT_TRUE(PressFieldButton(*window));
    }
    CNode* node = scene->FindNodeW(QStringLiteral("3D Template 1"), nullptr);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(document->GetSelectedNode(), node);
    // The operator opens the template's bar ("3D Template Properties").
    if (!bars->IsBarShown(*view, orvia::views::EditingBar::Template3DBar))
        view->OnCommand(orvia::cmd::ID_3D_TEMPLATE_PROPERTIES);
    ASSERT_TRUE(bars->IsBarShown(*view, orvia::views::EditingBar::Template3DBar));

    HeardNodeLeaving heard(*view, node);
    document->AddView(&heard);
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_DELETE_OBJECTS));
    QApplication::processEvents();
    document->RemoveView(&heard);
    EXPECT_EQ(CountNamed(*scene, QStringLiteral("3D Template 1")), 0);
    ASSERT_TRUE(heard.heard) << "the views hear that the node left";
    EXPECT_FALSE(heard.barShownThen) << "the node's leaving closes the bar";
    EXPECT_FALSE(bars->IsBarShown(*view, orvia::views::EditingBar::Template3DBar));
    EXPECT_NE(document->GetSelectedNode(), node);
}

// The code 14 and 16 notices the canvas document sends its views, with
// their surface (the high word) and, for 14, the image name.
class HeardTextureCodes : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void* object) override
    {
        const uint32_t code = orvia::hint::Code(hint);
        if (code == orvia::hint::kTextureAssigned && object)
            assigned.push_back({orvia::hint::Argument(hint), QString::fromLocal8Bit(static_cast<const char*>(object))});
        else if (code == orvia::hint::kTextureRemoved)
            removed.push_back(orvia::hint::Argument(hint));
    }
    std::vector<std::pair<uint32_t, QString>> assigned;
    std::vector<uint32_t> removed;
};

// An imported model selected, an image file chosen for it on the "Surface"
// tab ("Image" in the Source list, then the file): the page reports the source, the properties window tells
// the views (code 14, the whole model's surface, the file), and the canvas
// gives the model the texture of the first kind on the page's channel;
// "None" in the Source list tells the views (code 16) for that surface.
TEST(CanvasSurfaceTextures, AnImageChosenOnTheSurfaceTabTexturesTheSelectedModel)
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
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    CMfcglView* view = app.GetCanvasView();
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    QMdiSubWindow* propertiesFrame = app.GetPropertiesFrame();
    ASSERT_NE(propertiesFrame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(propertiesFrame->widget());
    ASSERT_NE(properties, nullptr);
    CSurfacePropPage* page = properties->Pages()->SurfacePage();
    ASSERT_NE(page, nullptr);

    // The model comes from the Tools bar's import and its file dialog.
    const QString cube = QString::fromStdString(orvia::test::testDataDir() + "/app/UnitCube.obj");
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CMyFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        dialog->OnSelectionChanged(cube);
        dialog->accept();
    });
    poll.start();
    QToolBar* tools = window->GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR);
    ASSERT_NE(tools, nullptr);
    bool imported = false;
    for (QAction* action : tools->actions()) {
        auto* button = action->data().toUInt() == orvia::cmd::ID_IMPORT_3D_OBJECT
                           ? qobject_cast<QToolButton*>(tools->widgetForAction(action))
                           : nullptr;
        if (button && button->isEnabled()) {
            button->click();
            QApplication::processEvents();
            imported = true;
            break;
        }
    }
    ASSERT_TRUE(imported);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* node = scene->FindNodeW(QStringLiteral("UnitCube"), nullptr);
    ASSERT_NE(node, nullptr);
    CPrimitive* model = node->GetPrimitive();
    ASSERT_NE(model, nullptr);
    properties->ActivatePage(CPropertiesWindow::kSurfacePageId);
    // Selected as a click on its timeline row selects it.
    document->SelectNode(node, true, false, false, scene);
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
    QApplication::processEvents();
    ASSERT_EQ(document->GetSelectedNode(scene), node);
    ASSERT_EQ(page->GetPrimitive(), model);
    const int32_t surface = page->GetSurfaceIndex();
    const int32_t channel = page->CurrentChannel();

    orvia::test::TempDir dir;
    const QString picture = QString::fromStdString(dir.file("Brick.png"));
    QImage brick(8, 8, QImage::Format_ARGB32);
    brick.fill(Qt::red);
    ASSERT_TRUE(brick.save(picture));

    auto* sources = dynamic_cast<QComboBox*>(page->Control(CSurfacePropPage::kSourceList));
    ASSERT_NE(sources, nullptr);
    const auto chooseSource = [sources](const QString& text) {
        const int row = sources->findText(text);
        if (row < 0)
            return false;
        sources->setCurrentIndex(row);
        sources->activated(row);
        QApplication::processEvents();
        return true;
    };
    HeardTextureCodes heard;
    document->AddView(&heard);
    // "Image" in the Source list opens the file dialog of the texture swatch.
    QTimer pollImage;
    pollImage.setInterval(10);
    QObject::connect(&pollImage, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CMyFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        pollImage.stop();
        dialog->OnSelectionChanged(picture);
        dialog->accept();
    });
    pollImage.start();
    ASSERT_TRUE(chooseSource(QStringLiteral("Image")));
    pollImage.stop();
    QApplication::processEvents();
    ASSERT_EQ(heard.assigned.size(), 1u) << "the drop reaches the views as one code 14";
    EXPECT_EQ(heard.assigned[0].first, static_cast<uint32_t>(surface));
    EXPECT_EQ(heard.assigned[0].second, picture);
    int32_t state = -1;
    EXPECT_TRUE(model->GetSurfaceInt(14, surface, channel, &state));
    EXPECT_EQ(state, 1) << "a texture of the first kind";

    // "None" in the Source list: code 16 for the surface.
    ASSERT_TRUE(chooseSource(QStringLiteral("None")));
    document->RemoveView(&heard);
    ASSERT_EQ(heard.removed.size(), 1u);
    EXPECT_EQ(heard.removed[0], static_cast<uint32_t>(surface));
    // ... and the model's texture is gone.
    state = -1;
    const bool answered = model->GetSurfaceInt(14, surface, channel, &state);
    EXPECT_TRUE(!answered || state == 0) << "texture state after None: " << state;
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace canvas_template_inserts_test
