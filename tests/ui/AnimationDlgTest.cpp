// The "Animation" page of the properties window: the selection it is handed
// by the properties view, the speed numbers stepping round past 0, a rate
// off the scale, a 3D crawl's speed in percent of its clip bound, a text
// rate shown whole, "Apply All" leaving children's timing to their parents,
// and the pause switched on and edited through "Options...".

#include "ui/properties/AnimationDlg.h"

#include "EditorTestSupport.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "text/window/Window2D.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/controls/TimeCode.h"
#include "ui/dialogs/PauseDlg.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"

#include "support/WidgetApplication.h"
#include "support/scene/FakePropertyManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

const CS kAnimationCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class AnimationDlgTest : public ::testing::Test
{
protected:
    AnimationDlgTest()
    {
        orvia::test::WidgetApplication();
        canvas = std::make_unique<orvia::test::EditorCanvas>(kAnimationCanvas);
        scene = canvas->Document().GetCurrentScene();
        scene->SetPropertyManager(&properties);
        page = std::make_unique<CAnimationDlg>(&canvas->Document());
    }
    ~AnimationDlgTest() override
    {
        page.reset();
        scene->Clear(CSceneGraph::kClearAll);
        scene->SetPropertyManager(nullptr);
        canvas.reset();
    }
    CWindow2D* AddTextWindow(int32_t kind)
    {
        CWindow2D* window = canvas->AddText(QStringLiteral("Breaking news tonight"), 10, 10, 300, 40);
        EXPECT_NE(window, nullptr);
        if (window)
            window->SetKind(kind);
        return window;
    }
    void Show(CNode* node)
    {
        canvas->Document().SelectNode(node, true, false, false, scene);
        page->SelectNode(scene);
        ASSERT_EQ(page->CurrentNode(), node);
    }

    CCurrentTime time;
    orvia::ScopedService<CCurrentTime> timeService{&time};
    orvia::test::FakePropertyManager properties;
    std::unique_ptr<orvia::test::EditorCanvas> canvas;
    CSceneGraph* scene = nullptr;
    std::unique_ptr<CAnimationDlg> page;
};

TEST_F(AnimationDlgTest, TheViewHandsThePageTheSelectedObject)
{
    CStyleDoc styleDoc;
    CStyleView view(styleDoc, &canvas->Document());
    CAnimationDlg* shown = view.Pages()->AnimationPage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(view.Pages()->Sheet()->FindPage(QStringLiteral("Animation")), shown);
    CWindow2D* window = AddTextWindow(CWindow2D::kCrawl);
    ASSERT_NE(window, nullptr);
    canvas->Document().SelectNode(window->GetOwnerNode(), true, false, false, scene);
    view.UpdatePages(false, nullptr);
    EXPECT_EQ(shown->CurrentNode(), window->GetOwnerNode());
    EXPECT_TRUE(shown->ModeButton(CAnimationDlg::kEditSpeed)->isEnabled());
    EXPECT_EQ(shown->RateLabel()->text(), QStringLiteral("Rate (pixels/frame)"));
    EXPECT_EQ(shown->OptionsGroup()->title(), QStringLiteral("2D Crawl Options"));
}

TEST_F(AnimationDlgTest, ATextCrawlsSpeedNumbersStepRoundPastZero)
{
    CWindow2D* window = AddTextWindow(CWindow2D::kCrawl);
    ASSERT_NE(window, nullptr);
    Show(window->GetOwnerNode());
    page->ModeButton(CAnimationDlg::kEditSpeed)->click();
    ASSERT_TRUE(page->SpeedField()->isEnabled());
    page->SpeedField()->setValue(1.0);
    EXPECT_DOUBLE_EQ(page->RateField()->value(), 0.25);
    page->SpeedField()->stepBy(-1);
    EXPECT_DOUBLE_EQ(page->SpeedField()->value(), 10.0);
    EXPECT_DOUBLE_EQ(page->RateField()->value(), 24.0);
    page->SpeedField()->stepBy(1);
    EXPECT_DOUBLE_EQ(page->SpeedField()->value(), 1.0);
    EXPECT_EQ(page->EndField()->GetFrames(), page->StartField()->GetFrames() + page->DurationField()->GetFrames());
}

TEST_F(AnimationDlgTest, ARateOffTheScaleShowsSpeedZeroAndAWholeRateShowsWhole)
{
    CWindow2D* window = AddTextWindow(CWindow2D::kCrawl);
    ASSERT_NE(window, nullptr);
    Show(window->GetOwnerNode());
    page->ModeButton(CAnimationDlg::kEditRate)->click();
    page->RateField()->setValue(3.0);
    EXPECT_DOUBLE_EQ(page->SpeedField()->value(), 0.0);
    page->RateField()->setValue(4.0);
    EXPECT_DOUBLE_EQ(page->SpeedField()->value(), 5.0);

    ASSERT_TRUE(window->SetInternalProperty(QString::fromLatin1(CWindow2D::kAnimationRateProperty),
                                            orvia::Variant::FromR8(2.996), 0));
    page->ResetButton()->click();
    EXPECT_DOUBLE_EQ(page->RateField()->value(), 3.0);
    ASSERT_TRUE(window->SetInternalProperty(QString::fromLatin1(CWindow2D::kAnimationRateProperty),
                                            orvia::Variant::FromR8(2.99), 0));
    page->ResetButton()->click();
    EXPECT_DOUBLE_EQ(page->RateField()->value(), 2.99);
}

TEST_F(AnimationDlgTest, AThreeDCrawlsSpeedIsAShareOfItsClipBound)
{
    auto* templ = new C3DTemplate;
    auto* node = new CNode(templ, nullptr, true);
    node->SetName(QStringLiteral("Ticker"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->SetEndFrame(100, false, false));
    templ->SetAnimationMode(C3DTemplateEditor::kCrawl);
    templ->Editor().SetBox(-2.0, 2.0, 1.0, 0.0);
    Show(node);
    EXPECT_EQ(page->SpeedLabel()->text(), QStringLiteral("Rate (% clip bound/frame)"));
    EXPECT_EQ(page->RateLabel()->text(), QStringLiteral("Rate (units/frame)"));
    page->ModeButton(CAnimationDlg::kEditSpeed)->click();
    page->SpeedField()->setValue(50.0);
    EXPECT_DOUBLE_EQ(page->RateField()->value(), 2.0);
    page->ApplyButton()->click();
    EXPECT_DOUBLE_EQ(templ->Editor().GetRate(), 2.0);
    EXPECT_FLOAT_EQ(templ->Editor().GetFrameRate(), page->FrameRate());
    page->RateField()->setValue(1.0);
    EXPECT_DOUBLE_EQ(page->SpeedField()->value(), 25.0);
}

TEST_F(AnimationDlgTest, ApplyAllLeavesChildrensTimingToTheirParents)
{
    CWindow2D* window = AddTextWindow(CWindow2D::kCrawl);
    ASSERT_NE(window, nullptr);
    CNode* parent = window->GetOwnerNode();
    ASSERT_TRUE(parent->SetEndFrame(100, false, false));
    auto* childWindow = new CWindow2D(CWindow2D::kText);
    auto* child = new CNode(childWindow, nullptr, true);
    child->SetName(QStringLiteral("Child"));
    ASSERT_GE(scene->AddLink(child, parent, -1, true), 0);
    ASSERT_TRUE(child->SetStartFrame(10, false));
    ASSERT_TRUE(child->SetEndFrame(50, false, false));
    Show(parent);
    page->ModeButton(CAnimationDlg::kEditStart)->click();
    page->StartField()->setValue(20);
    page->ApplyAllButton()->click();
    EXPECT_EQ(parent->GetStartFrame(), 20);
    EXPECT_EQ(child->GetStartFrame(), 30) << "moved with its parent, not set to the page's start";
}

TEST_F(AnimationDlgTest, PauseOnDescribesItAndOptionsEditsIt)
{
    CWindow2D* window = AddTextWindow(CWindow2D::kCrawl);
    ASSERT_NE(window, nullptr);
    CNode* node = window->GetOwnerNode();
    Show(node);
    EXPECT_FALSE(page->PauseBox()->isChecked());
    EXPECT_FALSE(page->PauseOptionsButton()->isEnabled());
    EXPECT_EQ(page->PauseDescriptionText(),
              QStringLiteral("No Pause\r\nFor ") + QString::fromStdString(node->GetName()));

    page->PauseBox()->click();
    int32_t place = 0, release = 0, timeout = 0;
    ASSERT_TRUE(node->GetPauseInfo(node->GetStartFrame(), &place, &release, &timeout));
    EXPECT_EQ(place, orvia::ui::CPauseDlg::kAtCenterLast);
    EXPECT_EQ(release, orvia::ui::CPauseDlg::kKeystroke);
    EXPECT_TRUE(page->PauseBox()->isChecked());
    ASSERT_TRUE(page->PauseOptionsButton()->isEnabled());
    EXPECT_EQ(page->PauseDescriptionText(), QStringLiteral("Pause for Keystroke\r\nAt Center Last Char"));

    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = dynamic_cast<orvia::ui::CPauseDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        dialog->ChoosePlace(0);
        dialog->ChooseRelease(orvia::ui::CPauseDlg::kTimeout);
        dialog->accept();
    });
    page->PauseOptionsButton()->click();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(node->GetPauseInfo(node->GetStartFrame(), &place, &release, &timeout));
    EXPECT_EQ(place, orvia::ui::CPauseDlg::kBefore);
    EXPECT_EQ(release, orvia::ui::CPauseDlg::kTimeout);
    EXPECT_TRUE(page->PauseDescriptionText().startsWith(QStringLiteral("Pause for 00:00:00:00\r\nBefore")));

    page->PauseBox()->click();
    ASSERT_TRUE(node->GetPauseInfo(node->GetStartFrame(), &place, &release, &timeout));
    EXPECT_EQ(place, 0);
    EXPECT_FALSE(page->PauseOptionsButton()->isEnabled());
}

TEST_F(AnimationDlgTest, SoftAndRandomGoToATypeOn)
{
    CWindow2D* window = AddTextWindow(CWindow2D::kTypeOn);
    ASSERT_NE(window, nullptr);
    CNode* node = window->GetOwnerNode();
    ASSERT_TRUE(node->SetEndFrame(60, false, false));
    Show(node);
    ASSERT_TRUE(page->SoftBox()->isEnabled());
    ASSERT_TRUE(page->RandomBox()->isEnabled());
    page->SoftBox()->click();
    EXPECT_TRUE(window->GetTypeOnOption1());
    double value = 0.0;
    int32_t interpolation = 0;
    EXPECT_TRUE(node->GetKey(orvia::attr::EffectPct, node->GetEndFrame() - CAnimationDlg::kSoftEaseFrames, &value,
                             &interpolation, nullptr));
    EXPECT_DOUBLE_EQ(value, 100.0);
    page->RandomBox()->click();
    EXPECT_TRUE(window->GetRandomTypeOn());
    EXPECT_EQ(page->OptionsGroup()->title(), QStringLiteral("2D TypeOn Options"));
}

} // namespace
