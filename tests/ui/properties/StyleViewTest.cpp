// The properties view: its page table and "Go to:" menu, scrolling, the
// canvas notifications it follows, and the bevel edits it writes into the
// nodes selected in the timeline, one undo step per drag.

#include "ui/properties/StyleView.h"

#include "ui/properties/MessagePropPage.h"
#include "ui/properties/LightsPropPage.h"
#include "ui/properties/MasksPropPage.h"
#include "ui/PropertiesWindow.h"
#include "ui/effectdialogs/EffectsPropPage.h"
#include "ui/eventdialogs/LoopPropPage.h"
#include "ui/properties/RenderPropPage.h"
#include "ui/StylePropSheet.h"
#include "ui/properties/BevelPropPage.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/CameraPropPage.h"
#include "ui/properties/StyleFrame.h"
#include "ui/properties/SurfacePropPage.h"
#include "ui/properties/XYZParamPage.h"
#include "ui/properties/PlayoutPropPg.h"
#include "ui/properties/DynamicButtonArray.h"
#include "ui/properties/TextEditPageHost.h"
#include "ui/effectdialogs/EffectsStylePage.h"
#include "ui/effectdialogs/EdgeBorderDlg.h"
#include "ui/properties/FontStylePage.h"
#include "document/CanvasHints.h"
#include "document/commands/CommandIds.h"
#include "document/ports/CurrentStyle.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/edge/EdgeBorderTypes.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "ui/AutoSpacingPropPage.h"
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>

#include "document/TimelineDoc.h"
#include "document/undo/UndoHost.h"
#include "document/undo/UndoList.h"
#include "scene/animation/Transformation.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/WidgetApplication.h"
#include "support/document/OneSceneFrameBuffers.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/template/Template3D.h"

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

bool g_styleViewTestButtonHeld = false;

bool StyleViewTestButton()
{
    return g_styleViewTestButtonHeld;
}

class StyleViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        g_styleViewTestButtonHeld = false;
        first = AddTemplate();
        second = AddTemplate();
        auto* plain = new orvia::test::TestPrimitive(orvia::ptype::Template3D + 1);
        plain->SetMask(orvia::ptype::kMaskTextWindow);
        window = new CNode(plain, &scene, true);
        ASSERT_GE(scene.AddLink(window, nullptr, -1, true), 0);
        canvas = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(&scene));
        current.emplace(canvas.get());
        host.emplace(canvas.get());
        view = std::make_unique<CStyleView>(styleDoc, canvas.get());
        view->SetButtonHeldQuery(&StyleViewTestButton);
    }
    void TearDown() override
    {
        view.reset();
        canvas->GetUndoList().Clear(true);
        host.reset();
        current.reset();
        canvas.reset();
        scene.Clear(CSceneGraph::kClearAll);
    }
    CNode* AddTemplate()
    {
        auto* node = new CNode(new C3DTemplate, &scene, true);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->SetEndFrame(100, false, false));
        node->FindTransformation(QStringLiteral("Default"))->Resize(100.0f, false, true);
        EXPECT_TRUE(scene.AddTimelineNode(node));
        return node;
    }
    static double BevelDepth(CNode* node)
    {
        double value = -1.0;
        node->GetPrimitive()->GetSurfaceDouble(1, 0, 0, &value);
        return value;
    }
    void Select(CNode* node)
    {
        canvas->SelectNode(node, true, false, false, &scene);
        // Both templates stay selected in the timeline.
        for (CNode* timeline : {first, second})
            scene.AddTimelineNode(timeline);
        ASSERT_EQ(canvas->GetSelectedNode(&scene), node);
        view->UpdatePages(false, nullptr);
    }
    CBevelPropPage* Bevel() const { return view->Pages()->BevelPage(); }

    CSceneGraph scene{false};
    CNode* first = nullptr;
    CNode* second = nullptr;
    CNode* window = nullptr;
    std::unique_ptr<CTimelineDoc> canvas;
    std::optional<orvia::ScopedService<CTimelineDoc>> current;
    std::optional<orvia::ScopedService<orvia::IUndoHost>> host;
    CStyleDoc styleDoc;
    std::unique_ptr<CStyleView> view;
};

TEST_F(StyleViewTest, PagesAnswerTheirIdentifiers)
{
    struct Case
    {
        int id;
        QWidget* page;
    };
    CPropertiesWindow* pages = view->Pages();
    const Case cases[] = {
        {1, pages->BevelPage()},   {2, static_cast<QWidget*>(pages->LightsPage())},
        {4, static_cast<QWidget*>(pages->XYZPage())}, {6, static_cast<QWidget*>(pages->EventsPage())},
        {7, static_cast<QWidget*>(pages->EffectsPage())}, {9, static_cast<QWidget*>(pages->RenderPage())},
        {5, static_cast<QWidget*>(pages->CameraPage())}, {8, static_cast<QWidget*>(pages->MessagePage())},
        {3, static_cast<QWidget*>(pages->SurfacePage())}, {0, nullptr}, {10, nullptr}, {11, nullptr},
        {12, pages->TextEditPage()}, {13, static_cast<QWidget*>(pages->MasksPage())}, {14, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(view->GetPage(c.id), c.page);
    }
    // The tabs keep the sheet's fixed order.
    CStylePropSheet* sheet = view->Sheet();
    EXPECT_LT(sheet->indexOf(pages->BevelPage()), sheet->indexOf(view->GetPage(2)));
    EXPECT_LT(sheet->indexOf(view->GetPage(6)), sheet->indexOf(view->GetPage(7)));
    EXPECT_LT(sheet->indexOf(view->GetPage(7)), sheet->indexOf(view->GetPage(9)));
}

TEST_F(StyleViewTest, GoToListsEveryOtherPageAndGreysDisabledOnes)
{
    Select(window);
    CStylePropSheet* sheet = view->Sheet();
    view->ActivatePage(CPropertiesWindow::kRenderPageId);
    ASSERT_TRUE(view->IsPageActive(CPropertiesWindow::kRenderPageId));
    std::unique_ptr<QMenu> menu(sheet->BuildGoToMenu(nullptr));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), sheet->count());
    EXPECT_EQ(items.front()->text(), "Go to:");
    for (int i = 1; i < items.size(); ++i) {
        const int index = items[i]->data().toInt() - CStylePropSheet::kGoToFirst;
        EXPECT_NE(index, sheet->currentIndex());
        EXPECT_EQ(items[i]->text(), "   " + sheet->tabText(index));
        EXPECT_EQ(items[i]->isEnabled(), sheet->isTabEnabled(index));
    }
    const int bevel = sheet->indexOf(Bevel());
    EXPECT_FALSE(sheet->GoTo(CStylePropSheet::kGoToFirst + bevel)) << "a greyed page cannot be chosen";
    EXPECT_TRUE(sheet->GoTo(CStylePropSheet::kGoToFirst + sheet->indexOf(view->GetPage(7))));
    EXPECT_TRUE(view->IsPageActive(CPropertiesWindow::kEffectsPageId));
}

TEST_F(StyleViewTest, AWheelNotchScrollsThirtyPixelsWithinTheRange)
{
    view->resize(300, 200);
    view->Pages()->setMinimumHeight(2000);
    view->show();
    QApplication::processEvents();
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    };
    bar->setValue(40);
    wheel(120);
    EXPECT_EQ(bar->value(), 10);
    wheel(120);
    EXPECT_EQ(bar->value(), 0);
    wheel(-120);
    EXPECT_EQ(bar->value(), 30);
    bar->setValue(bar->maximum() - 5);
    wheel(-120);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(StyleViewTest, FollowsTheCanvasNotifications)
{
    for (uint32_t hint : {0u, 26u, (5u << 16) | 26u}) {
        view->OnUpdate(nullptr, hint, nullptr);
        EXPECT_EQ(view->GetCurrentFrame(), 0) << hint;
        EXPECT_EQ(view->GetCurrentHint(), 0u);
    }
    view->OnUpdate(nullptr, (77u << 16) | 6u, nullptr);
    EXPECT_EQ(view->GetCurrentFrame(), 77) << "code 6 carries the frame in the high word";
    EXPECT_EQ(view->GetCurrentHint(), 0u);
    // The canvas document's own notifications reach the view.
    Select(window);
    EXPECT_FALSE(view->Sheet()->IsPageEnabled(Bevel()));
    ASSERT_TRUE(canvas->SetSelectedNode(first, &scene));
    canvas->UpdateAllViews(nullptr, 1, first);
    EXPECT_TRUE(view->Sheet()->IsPageEnabled(Bevel())) << "a 3D template enables the bevel page";
}

TEST_F(StyleViewTest, ABevelDragIsOneUndoStepForEverySelectedNode)
{
    Select(first);
    view->ActivatePage(CPropertiesWindow::kBevelPageId);
    Bevel()->TypeButton(1)->click();
    const double before = BevelDepth(second);
    g_styleViewTestButtonHeld = true;
    for (int position = 31; position <= 40; ++position)
        Bevel()->BevelDepthSlider()->setValue(position);
    EXPECT_TRUE(view->HasPendingUndo()) << "the button is still held";
    EXPECT_DOUBLE_EQ(BevelDepth(first), 1.0);
    EXPECT_DOUBLE_EQ(BevelDepth(second), 1.0);
    g_styleViewTestButtonHeld = false;
    const int steps = canvas->GetUndoList().UndoableCount();
    Bevel()->BevelDepthSlider()->setValue(40);
    Bevel()->BevelDepthSlider()->setValue(39);
    Bevel()->BevelDepthSlider()->setValue(40);
    EXPECT_FALSE(view->HasPendingUndo());
    EXPECT_EQ(canvas->GetUndoList().UndoableCount(), steps + 2);
    canvas->OnUndo();
    canvas->OnUndo();
    EXPECT_NE(BevelDepth(first), 1.0);
    EXPECT_DOUBLE_EQ(BevelDepth(second), before);
}

TEST_F(StyleViewTest, AnUnchangedValueFilesNoStepAndCode17DropsThePendingOne)
{
    Select(first);
    Bevel()->TypeButton(1)->click();
    view->OnXYZChange(orvia::attr::XPosition, 5.0);
    const int steps = canvas->GetUndoList().UndoableCount();
    // The same position again: nothing changes.
    view->OnXYZChange(orvia::attr::XPosition, 5.0);
    EXPECT_EQ(canvas->GetUndoList().UndoableCount(), steps);
    g_styleViewTestButtonHeld = true;
    Bevel()->BevelDepthSlider()->setValue(20);
    ASSERT_TRUE(view->HasPendingUndo());
    view->OnUpdate(nullptr, 17, nullptr);
    EXPECT_FALSE(view->HasPendingUndo());
}

TEST_F(StyleViewTest, ATenStepPositionDragIsOneUndoStep)
{
    Select(first);
    auto position = [](CNode* node) {
        double value = 0.0;
        node->GetKey(orvia::attr::XPosition, 0, &value, nullptr, nullptr);
        return value;
    };
    const double firstBefore = position(first);
    const double secondBefore = position(second);
    const int steps = canvas->GetUndoList().UndoableCount();
    g_styleViewTestButtonHeld = true;
    for (int step = 1; step <= 9; ++step)
        view->OnXYZChange(orvia::attr::XPosition, 10.0 * step);
    g_styleViewTestButtonHeld = false;
    view->OnXYZChange(orvia::attr::XPosition, 100.0);
    EXPECT_DOUBLE_EQ(position(first), 100.0);
    EXPECT_DOUBLE_EQ(position(second), 100.0);
    ASSERT_EQ(canvas->GetUndoList().UndoableCount(), steps + 1);
    canvas->OnUndo();
    EXPECT_DOUBLE_EQ(position(first), firstBefore);
    EXPECT_DOUBLE_EQ(position(second), secondBefore);
}

// A primitive that counts the surface values written into it.
class StyleViewTestSurfaceWrites : public orvia::test::TestPrimitive
{
public:
    StyleViewTestSurfaceWrites() : TestPrimitive(orvia::ptype::WavefrontObject) {}
    bool SetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double value) override
    {
        ++writes;
        return CPrimitive::SetSurfaceDouble(property, surface, channel, value);
    }
    int writes = 0;
};

// A surface index above a selected node's surface count leaves that node
// alone while the others change.
TEST_F(StyleViewTest, ASurfaceAboveANodesCountSkipsThatNode)
{
    auto* bare = new StyleViewTestSurfaceWrites;
    auto* bareNode = new CNode(bare, &scene, true);
    ASSERT_GE(scene.AddLink(bareNode, nullptr, -1, true), 0);
    auto* parent = new StyleViewTestSurfaceWrites;
    auto* parentNode = new CNode(parent, &scene, true);
    ASSERT_GE(scene.AddLink(parentNode, nullptr, -1, true), 0);
    ASSERT_GE(scene.AddLink(new CNode(new orvia::test::TestPrimitive, &scene, true), parentNode, -1, true), 0);
    ASSERT_EQ(bare->GetSurfaceCount(), 0);
    ASSERT_EQ(parent->GetSurfaceCount(), 1) << "a node with children has one surface";
    Select(first);
    scene.AddTimelineNode(bareNode);
    scene.AddTimelineNode(parentNode);
    CSurfacePropPage* page = view->Pages()->SurfacePage();
    ASSERT_GT(page->Records().size(), 1u);
    page->Records()[1].shininess = 0.25;
    view->OnSurfaceChange(1, orvia::ui::surface::kCodeShininess);
    EXPECT_EQ(bare->writes, 0) << "surface 1 is above its count";
    EXPECT_EQ(parent->writes, 1);
}

// Code 54: the XYZ page's two switches reach every selected node at once,
// with no undo step gathered or filed.
TEST_F(StyleViewTest, TheTwoXYZSwitchesSetEveryNodeWithoutAnUndoStep)
{
    Select(first);
    const int steps = canvas->GetUndoList().UndoableCount();
    g_styleViewTestButtonHeld = true;
    view->OnXYZChange(54, 0.0, true, true);
    EXPECT_FALSE(view->HasPendingUndo()) << "even with the button held";
    g_styleViewTestButtonHeld = false;
    for (CNode* node : {first, second}) {
        EXPECT_TRUE(node->GetPrimitive()->GetBoolProperty30());
        EXPECT_TRUE(node->GetPrimitive()->GetCentreRelative());
    }
    view->OnXYZChange(54, 0.0, false, true);
    EXPECT_FALSE(first->GetPrimitive()->GetBoolProperty30());
    EXPECT_FALSE(second->GetPrimitive()->GetBoolProperty30());
    EXPECT_TRUE(second->GetPrimitive()->GetCentreRelative());
    EXPECT_EQ(canvas->GetUndoList().UndoableCount(), steps);
}

TEST_F(StyleViewTest, PlayoutModeIgnoresThePagesReports)
{
    Select(first);
    view->SetPlayoutMode(true);
    orvia::ui::BevelChange change;
    change.mask = orvia::ui::BevelChange::kBevelDepth;
    change.bevelDepth = 0.5;
    view->Sheet()->Report(Bevel(), change);
    view->OnXYZChange(0, 12.0);
    EXPECT_NE(BevelDepth(first), 0.5);
    view->SetPlayoutMode(false);
    view->Sheet()->Report(Bevel(), change);
    EXPECT_DOUBLE_EQ(BevelDepth(first), 0.5);
}

TEST_F(StyleViewTest, TheLightColourAndTheWholeSurfaceColourAreTheLastChangesSource)
{
    Select(first);
    ASSERT_NE(view->Pages()->LightsPage(), nullptr);
    ASSERT_NE(view->Pages()->SurfacePage(), nullptr);
    EXPECT_EQ(canvas->GetLastChangeSource(), 0);
    view->Sheet()->Report(view->Pages()->LightsPage(), int32_t{3});
    EXPECT_EQ(canvas->GetLastChangeSource(), 0) << "another light code";
    view->Sheet()->Report(view->Pages()->LightsPage(), int32_t{8});
    EXPECT_EQ(canvas->GetLastChangeSource(), 2);
    view->Sheet()->Report(view->Pages()->SurfacePage(), int32_t{-99});
    EXPECT_EQ(canvas->GetLastChangeSource(), 3);
}

TEST_F(StyleViewTest, TheFrameHidesOnClose)
{
    QMdiArea area;
    auto* frame = new CStyleFrame(canvas.get());
    area.addSubWindow(frame);
    frame->show();
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isHidden());
    delete frame;
}

TEST_F(StyleViewTest, PlayoutModeGreysEveryPageButThePlayoutPage)
{
    Select(first);
    CStylePropSheet* sheet = view->Sheet();
    CPropertiesWindow* pages = view->Pages();
    ASSERT_NE(pages->PlayoutPage(), nullptr);
    EXPECT_TRUE(view->SetPlayoutMode(true));
    EXPECT_EQ(sheet->currentWidget(), pages->PlayoutPage()) << "no automation client: the playout page shows";
    for (int index = 0; index < sheet->count(); ++index) {
        SCOPED_TRACE(sheet->tabText(index).toStdString());
        EXPECT_EQ(sheet->isTabEnabled(index) && sheet->IsPageEnabled(sheet->widget(index)),
                  sheet->widget(index) == pages->PlayoutPage());
    }
    // A refresh while in playout mode greys nothing back in.
    view->UpdatePages(false, nullptr);
    EXPECT_FALSE(sheet->IsPageEnabled(Bevel()));
    EXPECT_FALSE(sheet->IsPageEnabled(pages->XYZPage()));
    EXPECT_TRUE(view->SetPlayoutMode(false));
    EXPECT_TRUE(sheet->IsPageEnabled(pages->LightsPage()));
    EXPECT_TRUE(sheet->IsPageEnabled(Bevel())) << "the selected template's pages come back";
    Select(window);
    EXPECT_FALSE(sheet->IsPageEnabled(Bevel())) << "and follow the selection again";
}

TEST_F(StyleViewTest, ATextWindowGreysTheTextEditTabAndATemplateRestoresIt)
{
    CStylePropSheet* sheet = view->Sheet();
    CTextEditPageHost* textEdit = view->Pages()->TextEditPage();
    ASSERT_NE(textEdit, nullptr);
    EXPECT_EQ(sheet->indexOf(textEdit), 1) << "after the font style page";
    Select(window);
    EXPECT_FALSE(sheet->IsPageEnabled(textEdit));
    EXPECT_FALSE(sheet->IsPageEnabled(Bevel()));
    Select(first);
    EXPECT_TRUE(sheet->IsPageEnabled(textEdit));
    EXPECT_TRUE(sheet->IsPageEnabled(Bevel()));
}

TEST_F(StyleViewTest, TheStylePagesKeyStepsBetweenTheStylePages)
{
    Select(first);
    CStylePropSheet* sheet = view->Sheet();
    CPropertiesWindow* pages = view->Pages();
    CTextEditPageHost* textEdit = pages->TextEditPage();
    ASSERT_TRUE(sheet->SetActivePage(pages->FontStylePage()));
    view->ToggleStylePages();
    EXPECT_EQ(sheet->currentWidget(), pages->FontEffectsPage()) << "font style to effects style";
    view->ToggleStylePages();
    EXPECT_EQ(sheet->currentWidget(), pages->FontEffectsPage()) << "another page stays";
    view->ActivatePage(CPropertiesWindow::kBevelPageId);
    view->ToggleStylePages();
    EXPECT_EQ(sheet->currentWidget(), textEdit) << "bevel to text edit";
    view->ToggleStylePages();
    EXPECT_EQ(sheet->currentWidget(), textEdit) << "no return flag: stays";
    view->ActivatePage(CPropertiesWindow::kBevelPageId);
    Bevel()->TextPageButton()->click();
    EXPECT_EQ(sheet->currentWidget(), textEdit) << "\"<< Text\"";
    EXPECT_TRUE(textEdit->GetReturnFlag());
    view->ToggleStylePages();
    EXPECT_EQ(sheet->currentWidget(), Bevel()) << "back to the bevel page";
    EXPECT_FALSE(textEdit->GetReturnFlag());
}

TEST_F(StyleViewTest, UncheckingEnableRemovesTheEdgeEffectUnlessTheSceneRuns)
{
    for (CNode* node : {first, second})
        node->GetPrimitive()->AddEffect(std::make_unique<C3DEdgeBorder>(node->GetPrimitive()));
    Select(first);
    QCheckBox* enable = Bevel()->EdgeEnableBox();
    EXPECT_TRUE(enable->isChecked()) << "the template has its edge effect";
    EXPECT_NE(Bevel()->EdgeEditor()->GetEffect(), nullptr);

    scene.SetPlayStateWord(scene.GetPlayStateWord() | 0x4u);
    ASSERT_TRUE(scene.IsRunning());
    enable->click();
    EXPECT_EQ(Bevel()->EdgeEditor()->GetEffect(), nullptr) << "the editor lets go";
    for (CNode* node : {first, second})
        EXPECT_NE(node->GetPrimitive()->FindEffectByKind(orvia::edge::kEffectKind), nullptr) << "on air: kept";
    scene.SetPlayStateWord(scene.GetPlayStateWord() & ~0x4u);

    enable->setChecked(true);
    enable->click();
    for (CNode* node : {first, second})
        EXPECT_EQ(node->GetPrimitive()->FindEffectByKind(orvia::edge::kEffectKind), nullptr);
    EXPECT_FALSE(enable->isChecked());
    EXPECT_EQ(canvas->GetLastChangeSource(), 8);
}

TEST_F(StyleViewTest, ThePlayoutPageIsTheCurrentStyle)
{
    orvia::ICurrentStyle* style = view->GetCurrentStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(canvas->GetCurrentStyle(), style) << "the document asks its style view";
    // A post for a scene gone before it is delivered is passed over.
    {
        CSceneGraph gone{false};
        style->PostToWindow(orvia::hint::kSceneContinued, gone, 1);
    }
    QCoreApplication::processEvents();
    style->PostToWindow(orvia::hint::kSceneContinued, scene, 0);
    QCoreApplication::processEvents();
    // The buttons are built again only once the refresh is back on.
    CDynamicButtonArray& group = view->Pages()->PlayoutPage()->SceneGroup(0);
    const size_t buttons = group.Buttons().size();
    style->ResetDynamicButtons();
    style->SetRefresh(false);
    QCoreApplication::processEvents();
    style->SetRefresh(true);
    EXPECT_EQ(group.Buttons().size(), buttons);
}

TEST_F(StyleViewTest, TransparencyOnATextWindowsFirstSurfaceIsItsKeyAndItsValue)
{
    auto* text = new orvia::test::TestPrimitive(orvia::ptype::TextWindow);
    text->SetMask(orvia::ptype::kMaskTextWindow);
    auto* node = new CNode(text, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->SetEndFrame(100, false, false));
    node->FindTransformation(QStringLiteral("Default"))->Resize(100.0f, false, true);
    canvas->SelectNode(node, true, false, false, &scene);
    scene.ClearTimelineNodes();
    ASSERT_TRUE(scene.AddTimelineNode(node));
    view->UpdatePages(false, nullptr);
    CSurfacePropPage* page = view->Pages()->SurfacePage();
    ASSERT_FALSE(page->Records().empty());
    page->Records()[0].diffuseTransparency = 30.0;
    view->OnSurfaceChange(0, 5);
    double key = -1.0;
    ASSERT_TRUE(node->GetKey(orvia::attr::Transparency, 0, &key, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(key, 70.0) << "attribute 16 is 100 minus the value";
    double value = -1.0;
    text->GetSurfaceDouble(5, 0, 0, &value);
    EXPECT_DOUBLE_EQ(value, 70.0) << "and so is double 5";
}

TEST_F(StyleViewTest, CutCopyAndPasteGoToTheFontEffectsLayers)
{
    CEffectsStylePage* page = view->Pages()->FontEffectsPage();
    ASSERT_NE(page, nullptr);
    bool enabled = true;
    EXPECT_FALSE(view->EditCommandState(orvia::cmd::ID_EDIT_DELETE, enabled)) << "not the window's";
    EXPECT_FALSE(view->OnEditCommand(orvia::cmd::ID_EDIT_DELETE));
    // An edge to copy (the face line has none).
    page->ComponentList()->setCurrentRow(0);
    page->AddButton()->click();
    page->ComponentList()->setCurrentRow(page->ComponentList()->count() - 1);
    ASSERT_TRUE(view->EditCommandState(orvia::cmd::ID_EDIT_COPY, enabled));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(view->EditCommandState(orvia::cmd::ID_EDIT_PASTE, enabled));
    const bool pasteBefore = enabled;
    EXPECT_EQ(pasteBefore, page->PasteButton()->isEnabled());
    EXPECT_TRUE(view->OnEditCommand(orvia::cmd::ID_EDIT_COPY));
    ASSERT_TRUE(view->EditCommandState(orvia::cmd::ID_EDIT_PASTE, enabled));
    EXPECT_TRUE(enabled) << "copied settings can be pasted";
    page->ComponentList()->setCurrentRow(0);
    ASSERT_TRUE(view->EditCommandState(orvia::cmd::ID_EDIT_CUT, enabled));
    EXPECT_FALSE(enabled) << "the face is not cut";
    EXPECT_TRUE(view->OnEditCommand(orvia::cmd::ID_EDIT_CUT)) << "taken, though it does nothing";
}

} // namespace

// The "Auto Spacing" page follows the canvas selection: a selected
// auto-spacing group shows its name, direction and spacing; a spacing
// typed there reaches the group and the views are told.
TEST_F(StyleViewTest, TheAutoSpacingPageShowsTheSelectedGroupAndChangesIt)
{
    auto* group = new CAutoSpacingPrimitive();
    group->SetVertical(false);
    group->SetDefaultSpacing(12.0);
    auto* node = new CNode(group, &scene, true);
    node->SetName(QStringLiteral("Agenda"));
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    CAutoSpacingPropPage* page = view->Pages()->AutoSpacingPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(canvas->SetSelectedNode(node, &scene));
    canvas->UpdateAllViews(nullptr, 1, node);
    EXPECT_EQ(page->NameField()->text(), QStringLiteral("Agenda"));
    EXPECT_TRUE(page->HorizontalButton()->isChecked());
    EXPECT_DOUBLE_EQ(page->DefaultField()->value(), 12.0);

    page->DefaultField()->setValue(20.0);
    EXPECT_DOUBLE_EQ(group->GetDefaultSpacing(), 20.0);
    EXPECT_DOUBLE_EQ(page->DefaultField()->value(), 20.0) << "the views' refresh keeps the value";

    ASSERT_TRUE(canvas->SetSelectedNode(first, &scene));
    canvas->UpdateAllViews(nullptr, 1, first);
    EXPECT_NE(page->NameField()->text(), QStringLiteral("Agenda"));
}
