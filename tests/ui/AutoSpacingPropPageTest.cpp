// The "Auto Spacing" property page: what it shows for a node inside a
// group, a node that is no group and a group; converting a group and
// back; a vertical group's spacings shown and taken with their sign turned
// round; "{Unattached}" returning the area to pixels; "Evaluate First Frame
// Only" offered only with single takes allowed.

#include "ui/AutoSpacingPropPage.h"
#include "ui/controls/BalloonMsgWnd.h"

#include "gl/CS.h"
#include "objects2d/ClockFlipbookRegistration.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptRecord.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/WidgetApplication.h"
#include "support/scene/FakeSceneOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The system's balloon-tips setting in the settings store while it lives;
// the store without it afterwards.
// The text of the newest balloon open, empty without one.
QString NewestBalloonText()
{
    const std::vector<orvia::ui::CBalloonMsgWnd*> open = orvia::ui::CBalloonMsgWnd::OpenBalloons();
    return open.empty() ? QString() : open.back()->Text();
}

// Closes every balloon open.
void CloseBalloons()
{
    for (orvia::ui::CBalloonMsgWnd* balloon : orvia::ui::CBalloonMsgWnd::OpenBalloons())
        balloon->RequestStop();
}

class BalloonTipsSetting
{
public:
    static constexpr int kNoKey = -3;
    static constexpr int kKeyOnly = -2;  // the key without the value
    static constexpr int kText = -1;     // the value as a string
    explicit BalloonTipsSetting(int value)
    {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.DeleteKey(Key());
        if (value == kNoKey)
            return;
        EXPECT_TRUE(store.CreateKey(Key()));
        if (value == kText) {
            EXPECT_TRUE(store.SetString(Key(), Name(), QStringLiteral("1")));
        } else if (value >= 0) {
            EXPECT_TRUE(store.SetDword(Key(), Name(), static_cast<uint32_t>(value)));
        }
    }
    ~BalloonTipsSetting() { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(Key()); }
    BalloonTipsSetting(const BalloonTipsSetting&) = delete;
    BalloonTipsSetting& operator=(const BalloonTipsSetting&) = delete;
    static QString Key() { return QString::fromLatin1(CAutoSpacingPropPage::kBalloonTipsKey); }
    static QString Name() { return QString::fromLatin1(CAutoSpacingPropPage::kBalloonTipsValue); }
};

class AutoSpacingPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::RegisterClockFlipbookAndSpacingPrimitives();
        m_output.canvasStandard = CS::ForSize(1920, 1080);
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_groupNode = Add("Agenda", nullptr);
        m_first = Add("First", m_groupNode);
        Add("Second", m_groupNode);
        m_page = std::make_unique<CAutoSpacingPropPage>();
        m_page->SetNotify([this](int32_t hint, CNode* node) { hints.emplace_back(hint, node); });
    }
    void TearDown() override { m_scene.SetDefaultFrameBuffer(nullptr); }
    CNode* Add(const char* name, CNode* parent)
    {
        auto* node = new CNode(new CPrimitive(false), &m_scene, true);
        node->SetName(QString::fromLatin1(name));
        EXPECT_GE(m_scene.AddLink(node, parent, -1, true), 0);
        return node;
    }
    CAutoSpacingPrimitive* Group() const { return dynamic_cast<CAutoSpacingPrimitive*>(m_groupNode->GetPrimitive()); }

    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CNode* m_groupNode = nullptr;
    CNode* m_first = nullptr;
    std::unique_ptr<CAutoSpacingPropPage> m_page;
    std::vector<std::pair<int32_t, CNode*>> hints;
};

TEST_F(AutoSpacingPage, WhatTheSelectionOffers)
{
    m_page->LoadFrom(&m_scene, m_first);
    EXPECT_TRUE(m_page->EnableBox()->isHidden()) << "a node that has no children is no group";
    EXPECT_EQ(m_page->Directive()->text(), QString::fromLatin1(CAutoSpacingPropPage::kDirectiveNotAGroup));
    EXPECT_EQ(m_page->NameField()->text(), QStringLiteral("First"));

    m_page->LoadFrom(&m_scene, m_groupNode);
    EXPECT_FALSE(m_page->EnableBox()->isHidden());
    EXPECT_FALSE(m_page->EnableBox()->isChecked());
    EXPECT_TRUE(m_page->Directive()->isHidden());
    EXPECT_TRUE(m_page->DefaultField()->isHidden()) << "the settings show only for a group";

    ASSERT_NE(m_scene.CreateAutoSpacingGroup(m_groupNode->GetPrimitive()), nullptr);
    m_page->LoadFrom(&m_scene, m_first);
    EXPECT_TRUE(m_page->EnableBox()->isHidden()) << "a node inside a group";
    EXPECT_EQ(m_page->Directive()->text(), QString::fromLatin1(CAutoSpacingPropPage::kDirectiveInsideGroup));
    EXPECT_TRUE(m_page->DefaultField()->isHidden());

    m_page->LoadFrom(&m_scene, m_groupNode);
    EXPECT_TRUE(m_page->EnableBox()->isChecked());
    EXPECT_FALSE(m_page->DefaultField()->isHidden());
    EXPECT_FALSE(m_page->FirstFrameBox()->isHidden());
    // "Auto Follow Single Take" off in the settings: a page made then never
    // offers the first-frame option.
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Auto Follow Single Take"), 0);
    CAutoSpacingPropPage singleTakeOff;
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Auto Follow Single Take"), 1);
    singleTakeOff.LoadFrom(&m_scene, m_groupNode);
    EXPECT_FALSE(singleTakeOff.DefaultField()->isHidden());
    EXPECT_TRUE(singleTakeOff.FirstFrameBox()->isHidden());
}

TEST_F(AutoSpacingPage, ConvertingSettingAndRemovingAGroup)
{
    m_page->LoadFrom(&m_scene, m_groupNode);
    m_page->EnableBox()->click();
    CAutoSpacingPrimitive* group = Group();
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.front(), std::make_pair(4, m_groupNode)) << "the views hear of the new group";
    // A new group's area: 5% margins of the raster.
    EXPECT_DOUBLE_EQ(m_page->AreaField(0)->value(), 96.0);
    EXPECT_DOUBLE_EQ(m_page->AreaField(3)->value(), 1026.0);
    EXPECT_TRUE(group->IsVertical());

    // 12 in a vertical group's default spacing is stored as -12 and shown as 12.000.
    m_page->DefaultField()->setValue(12.0);
    EXPECT_DOUBLE_EQ(group->GetDefaultSpacing(), -12.0);
    EXPECT_EQ(m_page->CurrentSpacingField()->text(), QStringLiteral("12.000"));
    m_page->MinimumField()->setValue(4.0);
    EXPECT_DOUBLE_EQ(group->GetMinimumSpacing(), -4.0);
    EXPECT_DOUBLE_EQ(m_page->DefaultField()->minimum(), 4.0) << "the default is kept above the minimum";

    m_page->AlignmentButton(6)->click();
    EXPECT_EQ(group->GetAlignment(), 6);
    m_page->HideButton()->click();
    EXPECT_FALSE(group->GetAllowOverflow());

    // Loading the page again shows what the group holds.
    CAutoSpacingPropPage again;
    again.LoadFrom(&m_scene, m_groupNode);
    EXPECT_DOUBLE_EQ(again.DefaultField()->value(), 12.0);
    EXPECT_DOUBLE_EQ(again.MinimumField()->value(), 4.0);
    EXPECT_TRUE(again.AlignmentButton(6)->isChecked());
    EXPECT_TRUE(again.HideButton()->isChecked());
    EXPECT_TRUE(again.VerticalButton()->isChecked());

    hints.clear();
    m_page->EnableBox()->click();
    EXPECT_EQ(Group(), nullptr);
    EXPECT_EQ(m_groupNode->GetPrimitive()->GetTypeId(), orvia::ptype::Group);
    EXPECT_EQ(hints, (std::vector<std::pair<int32_t, CNode*>>{{19, m_groupNode}}));
}

TEST_F(AutoSpacingPage, TheReferenceListAndUnattached)
{
    Add("Frame", nullptr);
    m_page->LoadFrom(&m_scene, m_groupNode);
    m_page->EnableBox()->click();
    CAutoSpacingPrimitive* group = Group();
    ASSERT_NE(group, nullptr);
    m_page->ObjectButton()->click();
    QComboBox* list = m_page->ReferenceList();
    EXPECT_EQ(list->itemText(0), QStringLiteral("{Unattached}"));
    const int frame = list->findText(QStringLiteral("Frame"));
    ASSERT_GT(frame, 0);
    EXPECT_EQ(list->findText(QStringLiteral("First")), -1) << "the group's own entries are no area";
    list->setCurrentIndex(frame);
    Q_EMIT list->activated(frame);
    EXPECT_EQ(group->GetReferenceNode(), QStringLiteral("Frame"));

    list->setCurrentIndex(0);
    Q_EMIT list->activated(0);
    EXPECT_TRUE(group->GetReferenceNode().isEmpty());
    EXPECT_TRUE(m_page->PixelsButton()->isChecked());
}

// "Show Area Guides" switches the group's guides in the editor and is read
// back with the group; the help buttons show their balloons.
TEST_F(AutoSpacingPage, TheGuidesSwitchAndTheHelpBalloons)
{
    ASSERT_NE(m_scene.CreateAutoSpacingGroup(m_groupNode->GetPrimitive()), nullptr);
    m_page->LoadFrom(&m_scene, m_groupNode);
    EXPECT_TRUE(m_page->GuidesBox()->isChecked());
    hints.clear();
    m_page->GuidesBox()->click();
    EXPECT_FALSE(Group()->GetShowGuides());
    EXPECT_EQ(hints, (std::vector<std::pair<int32_t, CNode*>>{{0, nullptr}}));
    CAutoSpacingPropPage again;
    again.LoadFrom(&m_scene, m_groupNode);
    EXPECT_FALSE(again.GuidesBox()->isChecked());

    EXPECT_FALSE(m_page->SpacingHelpButton()->isHidden());
    const BalloonTipsSetting balloons(BalloonTipsSetting::kKeyOnly);
    m_page->show();
    m_page->SpacingHelpButton()->click();
    EXPECT_TRUE(NewestBalloonText().contains(QString::fromLatin1(CAutoSpacingPropPage::kSpacingHelp)));
    m_page->SetupHelpButton()->click();
    EXPECT_TRUE(NewestBalloonText().contains(QStringLiteral("Enable Auto Spacing For This Group")));
    CloseBalloons();
    m_page->LoadFrom(&m_scene, m_first);
    EXPECT_TRUE(m_page->SpacingHelpButton()->isHidden()) << "only with the group's settings";
    EXPECT_FALSE(m_page->SetupHelpButton()->isHidden());
}

// The help buttons ask the system's balloon-tips setting: with it on the
// help is a balloon at the button, with it off (or with no such settings at
// all) a message box with the help text.
TEST_F(AutoSpacingPage, TheHelpFollowsTheSystemsBalloonTips)
{
    struct Case { int setting; bool balloons; };
    const Case cases[] = {
        {1, true}, {0, false}, {7, true}, {BalloonTipsSetting::kKeyOnly, true},
        {BalloonTipsSetting::kText, true}, {BalloonTipsSetting::kNoKey, false},
    };
    ASSERT_NE(m_scene.CreateAutoSpacingGroup(m_groupNode->GetPrimitive()), nullptr);
    m_page->LoadFrom(&m_scene, m_groupNode);
    m_page->show();
    for (const Case& c : cases) {
        const BalloonTipsSetting setting(c.setting);
        EXPECT_EQ(CAutoSpacingPropPage::AreBalloonTipsEnabled(), c.balloons) << c.setting;
        CloseBalloons();
        orvia::PromptCollector prompts;
        m_page->SpacingHelpButton()->click();
        const std::vector<orvia::PromptRecord> shown = prompts.Records();
        if (c.balloons) {
            EXPECT_TRUE(shown.empty()) << c.setting;
            EXPECT_TRUE(NewestBalloonText().contains(QString::fromLatin1(CAutoSpacingPropPage::kSpacingHelp)))
                << c.setting;
        } else {
            ASSERT_EQ(shown.size(), 1u) << c.setting;
            EXPECT_EQ(shown[0].text, QString::fromLatin1(CAutoSpacingPropPage::kSpacingHelp));
            EXPECT_EQ(shown[0].icon, orvia::PromptIcon::Information);
        }
    }
    CloseBalloons();
}

} // namespace
