// The main frame's colour picker with the canvas view: the view's colour
// command shows it, checker mode gives the view its background colour
// through the main frame (WM_USER+599) and Cancel takes it back, and OK
// ends through the main frame (WM_USER+216). The view's "Solid/Ramp Color"
// (also from the "Change background" menu) opens it on the selection's
// background, which OK sets as one undo step;
// "Canvas Color" with Ctrl opens it on the view's own background.

#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorPickerDialogs.h"

#include "ui/EditorTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/undo/UndoList.h"
#include "document/ports/InputState.h"
#include "objects2d/background/Background.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "gl/DualGL.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ChildFrame.h"
#include "views/CanvasBackgroundSettings.h"
#include "views/MfcglView.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSpinBox>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

const CS kPickerCanvas(640, 360, 1, 1, 0, 0, 25.0f);

// The keyboard as the view's commands read it: Ctrl held or not.
class PickerHeldKeys : public orvia::IInputState
{
public:
    bool ControlDown() const override { return control; }
    bool ShiftDown() const override { return false; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
    bool control = false;
};

class ColorPickerOnCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        m_store = std::make_unique<CRegistryStore>(m_dir.file("settings.reg"));
        m_frame = std::make_unique<orvia::CMainFrame>(m_store.get());
        m_frameService = std::make_unique<orvia::ScopedService<orvia::CMainFrame>>(m_frame.get());
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kPickerCanvas);
        m_document = std::make_unique<orvia::ScopedService<CTimelineDoc>>(&m_editor->Document());
        auto view = std::make_unique<CMfcglView>(&m_editor->Document());
        ASSERT_TRUE(view->OnCreate());
        m_editor->Outputs().Bind(view.get());
        view->AttachFrameBuffer(m_editor->CanvasBuffer());
        view->ApplyBackgroundSettings();
        m_view = view.release();
        m_child = std::make_unique<CChildFrame>(m_view);
        m_child->resize(700, 460);
        m_pickerServices = std::make_unique<ServiceSet>(&m_pickers);
        m_owner = std::make_unique<QWidget>();
        ASSERT_TRUE(m_pickers.CreateColorPicker(m_owner.get(), 0x7D7D7D, 255));
    }
    void TearDown() override
    {
        m_pickerServices.reset();
        if (m_view) {
            m_editor->Outputs().Unbind();
            m_view->DetachDocument();
        }
        m_child.reset();
        m_document.reset();
        m_editor.reset();
        m_frameService.reset();
        m_frame.reset();
    }
    CColorDlg* Picker() const { return m_owner->findChild<CColorDlg*>(); }
    // A text window on the canvas, selected.
    CWindow2D* SelectedWindow()
    {
        CWindow2D* window = m_editor->AddText(QStringLiteral("Name"), 100, 100, 200, 60);
        CSceneGraph* scene = m_editor->Document().GetCurrentScene();
        CNode* node = nullptr;
        for (CNode* n = scene ? scene->GetNextNode(nullptr) : nullptr; n; n = scene->GetNextNode(n)) {
            if (n->GetPrimitive() == window)
                node = n;
        }
        EXPECT_NE(node, nullptr);
        m_editor->Document().SetSelectedNode(node);
        m_editor->Document().SetCurrentNode(node);
        return window;
    }
    static const CBackground* BackgroundOf(const CWindow2D* window)
    {
        return dynamic_cast<const CBackground*>(window->GetBackgroundPrimitive());
    }

    struct ServiceSet
    {
        explicit ServiceSet(orvia::ui::CColorPickerDialogs* pickers)
            : dialogs(pickers), picker(pickers), frame(pickers)
        {
        }
        orvia::ScopedService<orvia::ui::IFrameDialogs> dialogs;
        orvia::ScopedService<orvia::views::IColorPicker> picker;
        orvia::ScopedService<orvia::IFrameColourPicker> frame;
    };

    PickerHeldKeys m_keys;
    orvia::ScopedService<orvia::IInputState> m_keysService{&m_keys};
    orvia::test::TempDir m_dir;
    std::unique_ptr<CRegistryStore> m_store;
    std::unique_ptr<orvia::CMainFrame> m_frame;
    std::unique_ptr<orvia::ScopedService<orvia::CMainFrame>> m_frameService;
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<orvia::ScopedService<CTimelineDoc>> m_document;
    CMfcglView* m_view = nullptr;
    std::unique_ptr<CChildFrame> m_child;
    std::unique_ptr<QWidget> m_owner;
    orvia::ui::CColorPickerDialogs m_pickers;
    std::unique_ptr<ServiceSet> m_pickerServices;
};

TEST_F(ColorPickerOnCanvas, TheViewsColourCommandShowsTheHiddenPicker)
{
    CColorDlg* picker = Picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->isVisible()) << "made hidden with the main window";
    EXPECT_EQ(picker->Red(), 125);
    m_view->ShowColorDialog(0);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->SelectionMode()) << "mode 0 sets the colour-code flag";
    m_view->ShowColorDialog(1);
    EXPECT_FALSE(picker->SelectionMode());

    // Picking up: the picker waits for a screen colour, takes it and stops.
    picker->Button(CColorDlg::kIdPickUp)->click();
    EXPECT_TRUE(m_pickers.IsPickingScreenColor());
    m_pickers.SetPickedColor(0x00FF00, 255);
    EXPECT_FALSE(m_pickers.IsPickingScreenColor());
    EXPECT_TRUE(m_pickers.IsSolidColor());
    EXPECT_EQ(m_pickers.GetColorRef(), 0x00FF00u);
}

TEST_F(ColorPickerOnCanvas, CheckerModeColoursTheViewAndCancelTakesItBack)
{
    CColorDlg* picker = Picker();
    orvia::CCanvasBackgroundSettings& background = m_view->ViewBackground();
    background.SetColour(0x202020);
    background.SetCheckerboard(true);
    picker->SetCurrentColor(0x202020, true);
    picker->SetCheckerMode(true, true);
    picker->show();
    EXPECT_EQ(picker->Button(CColorDlg::kIdRamp)->text(), QStringLiteral("Chec&ker"));
    EXPECT_TRUE(picker->Button(CColorDlg::kIdRamp)->isChecked());

    // Each edit gives the view its background through the main frame.
    picker->Edit(CColorDlg::kIdRed)->setValue(200);
    EXPECT_EQ(background.GetColour(), 0x2020C8u);
    EXPECT_EQ(m_store->GetProfileInt(QStringLiteral("Preference"), QStringLiteral("BGCOLOR_COLOR"), 0), 0x2020C8);
    EXPECT_EQ(m_store->GetProfileInt(QStringLiteral("Preference"), QStringLiteral("BGCOLOR_CHECKER"), 0), 1);
    picker->Button(CColorDlg::kIdSolid)->click();
    EXPECT_FALSE(background.IsCheckerboard()) << "Solid turns the checkerboard off";

    picker->Button(CColorDlg::kIdCancel)->click();
    EXPECT_EQ(background.GetColour(), 0x202020u);
    EXPECT_TRUE(background.IsCheckerboard());
    EXPECT_EQ(picker->Button(CColorDlg::kIdRamp)->text(), QStringLiteral("Ra&mp")) << "the mode is cleared";
}

TEST_F(ColorPickerOnCanvas, OkAppliesToTheSelectionAndTheMainFrameHidesThePicker)
{
    CColorDlg* picker = Picker();
    m_view->ShowColorDialog(0);
    picker->SetColor(0x0000FF, 255);
    picker->Button(CColorDlg::kIdOk)->click();
    EXPECT_TRUE(picker->isVisible()) << "the dialog does not end itself";
    QApplication::processEvents();
    EXPECT_FALSE(picker->isVisible()) << "WM_USER+216: the main frame hid it";
    EXPECT_FALSE(picker->SelectionMode());
}

} // namespace

namespace {

TEST_F(ColorPickerOnCanvas, SolidRampColourOpensOnTheWindowAndOkSetsItsBackgroundAsOneUndoStep)
{
    CColorDlg* picker = Picker();
    CWindow2D* window = SelectedWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(BackgroundOf(window), nullptr);
    ASSERT_EQ(m_view->GetActiveTextWindow(false), window);
    m_view->OnCommand(orvia::cmd::ID_SOLID_BACKGROUND);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->SelectionMode());
    EXPECT_TRUE(picker->IsSolid());
    EXPECT_EQ(picker->Colour(), 0u) << "a window without a background starts at black";

    const int before = m_editor->Document().GetUndoList().UndoableCount();
    picker->Edit(CColorDlg::kIdRed)->setValue(200);
    picker->TransparencySlider()->setValue(50);
    EXPECT_EQ(BackgroundOf(window), nullptr) << "editing alone changes nothing";
    picker->Button(CColorDlg::kIdOk)->click();
    QApplication::processEvents();
    EXPECT_FALSE(picker->isVisible());
    const CBackground* set = BackgroundOf(window);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetType(), CBackground::kSolid);
    EXPECT_EQ(set->GetColour(), 200u);
    EXPECT_NEAR(set->GetAlpha(), 128.0f / 255.0f, 1e-4);
    EXPECT_EQ(m_editor->Document().GetUndoList().UndoableCount(), before + 1) << "one step";

    // Opened again from the tools bar's background menu, the picker starts
    // at the window's background.
    std::vector<std::pair<QString, bool>> items;
    QTimer::singleShot(0, [&items] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            items.emplace_back(action->text(), action->isEnabled());
        menu->setActiveAction(menu->actions().front());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
    });
    m_view->OnCommand(orvia::cmd::ID_CHANGE_BACKGROUND);
    const std::vector<std::pair<QString, bool>> expected = {
        {QStringLiteral("&Solid/Ramp Color"), true},
        {QStringLiteral("&Graphic File"), true},
        {QStringLiteral("&Delete"), true}};
    EXPECT_EQ(items, expected);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->Colour(), 200u);
    EXPECT_EQ(picker->Transparency(), 49) << "alpha 128 back to percent, in whole steps";
    picker->Button(CColorDlg::kIdCancel)->click();
    EXPECT_EQ(BackgroundOf(window), set) << "Cancel leaves the window as it was";

    ASSERT_TRUE(m_editor->Document().OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(BackgroundOf(window), nullptr) << "Ctrl+Z takes the background back";
}

TEST_F(ColorPickerOnCanvas, SolidRampColourWithoutAWindowColoursTheScene)
{
    CColorDlg* picker = Picker();
    m_view->ViewBackground().SetShown(true);
    m_view->OnCommand(orvia::cmd::ID_SOLID_BACKGROUND);
    EXPECT_EQ(picker->Colour(), 0xC0C0C0u) << "no background object, the view's shown: light grey";
    picker->SetColor(0x00FF00, 255);
    picker->Button(CColorDlg::kIdOk)->click();
    QApplication::processEvents();
    const auto* scene = dynamic_cast<const CBackground*>(m_editor->Document().GetBackgroundPrimitive());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetColour(), 0x00FF00u);
}

TEST_F(ColorPickerOnCanvas, CanvasColourTogglesTheViewsBackgroundAndWithCtrlOpensTheChecker)
{
    CColorDlg* picker = Picker();
    orvia::CCanvasBackgroundSettings& background = m_view->ViewBackground();
    background.SetShown(false);
    background.SetColour(0x303030);
    background.SetCheckerboard(false);
    const auto enabled = [] {
        return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preference"), QStringLiteral("BGCOLOR_ENABLE"), 0);
    };
    m_view->OnCommand(orvia::cmd::ID_TOGGLE_CANVAS_BACKGROUND);
    EXPECT_TRUE(background.IsShown());
    EXPECT_EQ(enabled(), 1);
    m_view->OnCommand(orvia::cmd::ID_TOGGLE_CANVAS_BACKGROUND);
    EXPECT_FALSE(background.IsShown());
    EXPECT_EQ(enabled(), 0);
    EXPECT_FALSE(picker->isVisible()) << "without Ctrl no picker";

    m_keys.control = true;
    m_view->OnCommand(orvia::cmd::ID_TOGGLE_CANVAS_BACKGROUND);
    EXPECT_TRUE(background.IsShown()) << "the background it edits is shown";
    EXPECT_EQ(enabled(), 1);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->SelectionMode());
    EXPECT_EQ(picker->Colour(), 0x303030u);
    EXPECT_EQ(picker->Button(CColorDlg::kIdRamp)->text(), QStringLiteral("Chec&ker"));
    picker->Edit(CColorDlg::kIdGreen)->setValue(255);
    EXPECT_EQ(background.GetColour(), 0x30FF30u) << "each edit colours the canvas";
    picker->Button(CColorDlg::kIdCancel)->click();
    EXPECT_EQ(background.GetColour(), 0x303030u);
}

} // namespace
