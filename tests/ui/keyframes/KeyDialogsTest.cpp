// The timeline's key dialogs as the operator sees them: Paste Attributes'
// defaults give 0xB0000, an offset of 1001 is refused and keeps the
// dialog open, "&Maintain Current Start" greys the offset; Modify Keyframe
// Attributes checks "&Ease" for kind 4 and starts the ease options at
// "Ease Out", "No Ease" on kind 5 checks "&Linear" while kind 1 stays
// "&Spline", and the value field is hidden for "PlaybackEvent", a value
// of 1500 and a node row. "DBLink Keyframe" edits the key's link on the
// node: a key without one gets it only on OK, starting from the last link's
// texts.

#include "ui/keyframes/AddTimelineOffset.h"
#include "ui/keyframes/ModKeyframeAttr.h"

#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/effectdialogs/EaseDlg.h"
#include "ui/ports/DbLinkDialog.h"

#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace key_dialogs_test {

using orvia::keyframes::KeyEdit;
using orvia::ui::AddTimelineOffset;
using orvia::ui::CModKeyframeAttr;

TEST(KeyDialogs, PasteAttributesPacksItsOptionsAndRefusesOffsetsAbove1000)
{
    orvia::test::WidgetApplication();
    orvia::PromptCollector prompts;
    AddTimelineOffset dialog(nullptr);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetResult(), 0xB0000u);

    AddTimelineOffset refused(nullptr);
    refused.OffsetField()->setText(QStringLiteral("1001"));
    refused.OnOK();
    EXPECT_NE(refused.result(), QDialog::Accepted);
    EXPECT_EQ(prompts.Count(), 1u);

    AddTimelineOffset kept(nullptr);
    kept.OffsetField()->setText(QStringLiteral("12"));
    kept.MaintainStartBox()->setChecked(true);
    EXPECT_FALSE(kept.OffsetField()->isEnabled());
    kept.OnOK();
    EXPECT_EQ(kept.GetResult(), 12u | 0x20000u | 0x40000u | 0x90000u);
}

TEST(KeyDialogs, ModifyKeyframeAttributesTakesTheEaseChoice)
{
    orvia::test::WidgetApplication();
    CModKeyframeAttr eased(nullptr, 0, QStringLiteral("XPosition"), KeyEdit{10, 4, 1.0, 6}, 30.0f, nullptr);
    EXPECT_TRUE(eased.KindButton(4)->isChecked());
    QString startedAt;
    eased.SetEaseAnswer([&startedAt](orvia::ui::CEaseDlg& ease) {
        startedAt = ease.TypeBox()->currentText();
        return false;
    });
    eased.OnEase();
    EXPECT_EQ(startedAt, QStringLiteral("Ease Out"));
    EXPECT_EQ(eased.Edit().kind, 4);

    struct Case
    {
        int32_t kind;
        int32_t after;
    };
    for (const Case& c : {Case{5, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.kind);
        CModKeyframeAttr dialog(nullptr, 0, QStringLiteral("XPosition"), KeyEdit{10, c.kind, 1.0, 6}, 30.0f, nullptr);
        dialog.SetEaseAnswer([](orvia::ui::CEaseDlg& ease) {
            ease.SetEaseType(orvia::ui::CEaseDlg::kNoEase);
            return true;
        });
        dialog.OnEase();
        EXPECT_EQ(dialog.Edit().kind, c.after);
        EXPECT_EQ(dialog.Edit().easeTime, 0);
        EXPECT_TRUE(dialog.KindButton(c.after)->isChecked());
    }
}

TEST(KeyDialogs, TheValueFieldShowsOnlyForOneOrdinaryValue)
{
    orvia::test::WidgetApplication();
    struct Case
    {
        int32_t attribute;
        const char* name;
        double value;
        bool shown;
    };
    for (const Case& c : {Case{0, "XPosition", 2.0, true}, Case{46, "PlaybackEvent", 2.0, false},
                          Case{0, "XPosition", 1500.0, false}, Case{-1, "", 2.0, false}}) {
        SCOPED_TRACE(c.name);
        CModKeyframeAttr dialog(nullptr, c.attribute, QString::fromLatin1(c.name), KeyEdit{10, 0, c.value, 0}, 30.0f,
                                nullptr);
        EXPECT_EQ(dialog.ValueField()->isEnabled(), c.shown);
        EXPECT_EQ(dialog.LinkButton()->isVisibleTo(&dialog), c.attribute >= 0);
    }
}

// Answers the link dialog: records what it was shown, then OK with `answer`
// (or Cancel when `accept` is false).
class KeyLinkAnswer : public orvia::ui::IDbLinkDialog
{
public:
    bool Run(QWidget*, orvia::ui::DbLinkValues& values) override
    {
        shown.push_back(values);
        if (accept)
            values = answer;
        return accept;
    }

    std::vector<orvia::ui::DbLinkValues> shown;
    orvia::ui::DbLinkValues answer;
    bool accept = true;
};

TEST(KeyDialogs, TheDatabaseLinkOfAKeyIsMadeOnOkAndTheNextStartsFromItsTexts)
{
    orvia::test::WidgetApplication();
    constexpr int32_t kAttribute = 3;
    CNode* nodeObject = new CNode(nullptr, nullptr, true);
    nodeObject->AddRef();
    const std::unique_ptr<CNode, void (*)(CNode*)> held(nodeObject, [](CNode* n) { n->Release(); });
    CNode& node = *nodeObject;
    CTransformation* transformation = node.GetTransformation();
    ASSERT_NE(transformation, nullptr);
    {
        CModKeyframeAttr without(&node, kAttribute, QStringLiteral("XPosition"), KeyEdit{10, 0, 1.0, 0}, 30.0f,
                                 nullptr);
        EXPECT_FALSE(without.LinkButton()->isEnabled()) << "no link dialog installed";
    }
    KeyLinkAnswer links;
    const orvia::ScopedService<orvia::ui::IDbLinkDialog> installed(&links);

    links.accept = false;
    CModKeyframeAttr cancelled(&node, kAttribute, QStringLiteral("XPosition"), KeyEdit{10, 0, 1.0, 0}, 30.0f,
                               nullptr);
    ASSERT_TRUE(cancelled.LinkButton()->isEnabled());
    cancelled.LinkButton()->click();
    ASSERT_EQ(links.shown.size(), 1u);
    EXPECT_EQ(links.shown[0].recordNumber, 1);
    EXPECT_EQ(links.shown[0].linkFlags, 0u);
    EXPECT_EQ(transformation->GetKeyDBLink(kAttribute, 10, false), nullptr) << "Cancel makes no link";

    links.accept = true;
    links.answer = orvia::ui::DbLinkValues{QStringLiteral("News"), QStringLiteral("Scores"), QStringLiteral("Home"),
                                           4, 0x0101u, true};
    CModKeyframeAttr first(&node, kAttribute, QStringLiteral("XPosition"), KeyEdit{10, 0, 1.0, 0}, 30.0f, nullptr);
    first.OnDbLink();
    const KeyDBLink* made = transformation->GetKeyDBLink(kAttribute, 10, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*made, (KeyDBLink{QStringLiteral("News"), QStringLiteral("Scores"), QStringLiteral("Home"), 4, 0x0101}));

    // Another key starts from the last link's texts, with a fresh record.
    links.accept = false;
    CModKeyframeAttr second(&node, kAttribute, QStringLiteral("XPosition"), KeyEdit{20, 0, 1.0, 0}, 30.0f, nullptr);
    second.OnDbLink();
    ASSERT_EQ(links.shown.size(), 3u);
    EXPECT_EQ(links.shown[2].dataSource, QStringLiteral("News"));
    EXPECT_EQ(links.shown[2].table, QStringLiteral("Scores"));
    EXPECT_EQ(links.shown[2].field, QStringLiteral("Home"));
    EXPECT_EQ(links.shown[2].recordNumber, 1);

    // A key with a link shows its own.
    CModKeyframeAttr again(&node, kAttribute, QStringLiteral("XPosition"), KeyEdit{10, 0, 1.0, 0}, 30.0f, nullptr);
    again.OnDbLink();
    ASSERT_EQ(links.shown.size(), 4u);
    EXPECT_EQ(links.shown[3].recordNumber, 4);
    EXPECT_EQ(links.shown[3].linkFlags, 0x0101u);

    // A node row (no attribute) has nothing to link.
    CModKeyframeAttr row(&node, -1, QString(), KeyEdit{10, 0, 1.0, 0}, 30.0f, nullptr);
    row.OnDbLink();
    EXPECT_EQ(links.shown.size(), 4u);
}

} // namespace key_dialogs_test
