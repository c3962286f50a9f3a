// The "3D Template Properties" bar on a scene of three 3D templates: the
// animation type's direction labels, Justify enabling the bounds, the
// update switches' rule, Max Rows, the name, the quality choices, Copy and
// Paste across the scene's templates, stepping to the next template, the
// database link (Enable, Setup and the dialog's Apply and stepper) and
// "Link Size To Fit" through the node lists.

#include "ui/properties/AddRemoveNodesDlg.h"
#include "ui/properties/Template3DBarDialog.h"

#include "objects2d/DBLinkInfo.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/WidgetApplication.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "ui/controls/SpinEditBase.h"
#include "text/richtext/KeyboardLayout.h"
#include "ui/ports/KeyboardLayoutList.h"
#include "ui/properties/StyleDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace orvia::ui {
namespace {

class Template3DBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::WidgetApplication();
        for (size_t i = 0; i < m_templates.size(); ++i) {
            m_templates[i] = new C3DTemplate;
            m_nodes[i] = new CNode(m_templates[i], &m_scene, true);
            m_nodes[i]->SetName(QStringLiteral("Line %1").arg(i + 1));
            ASSERT_GE(m_scene.AddLink(m_nodes[i], nullptr, -1, true), 0);
            ASSERT_TRUE(m_scene.AddTimelineNode(m_nodes[i]));
            orvia::LogFontA font;
            font.lfHeight = -48;
            std::strcpy(font.lfFaceName, "DejaVu Sans");
            m_templates[i]->ApplyDefaultFont(font);
            m_templates[i]->ReplaceText(QStringLiteral("Row one\rRow two"));
        }
        m_bar = std::make_unique<C3DTemplateBarDialog>();
        m_bar->SetTemplate(m_templates[0]);
    }
    void TearDown() override
    {
        m_bar.reset();
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    template <typename Control>
    Control* Find(const char* name) const
    {
        auto* control = m_bar->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void Click(const char* name) const
    {
        auto* button = Find<QAbstractButton>(name);
        button->click();
    }
    void Choose(const char* combo, int index) const
    {
        auto* box = Find<QComboBox>(combo);
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    CSceneGraph m_scene{false};
    std::array<C3DTemplate*, 3> m_templates = {};
    std::array<CNode*, 3> m_nodes = {};
    std::unique_ptr<C3DTemplateBarDialog> m_bar;
};

TEST_F(Template3DBarTest, TheTypeRelabelsHidesAndShowsTheDirectionAndSoft)
{
    const struct
    {
        int type;
        const char* forward;
        const char* reverse;
        bool directionShown;
        bool softShown;
    } cases[] = {
        {C3DTemplateEditor::kStatic, "To Left", "To Right", true, false},
        {C3DTemplateEditor::kCrawl, "To Left", "To Right", true, false},
        {C3DTemplateEditor::kRoll, "To Top", "To Bottom", true, false},
        {C3DTemplateEditor::kTypeOn, "To Left", "To Right", false, true},
    };
    auto* forward = Find<QRadioButton>("Direction Forward");
    auto* reverse = Find<QRadioButton>("Direction Reverse");
    auto* soft = Find<QCheckBox>("Soft");
    for (const auto& one : cases) {
        Choose("Type", one.type);
        EXPECT_EQ(m_templates[0]->GetAnimationMode(), one.type);
        EXPECT_EQ(forward->text(), QString::fromLatin1(one.forward)) << one.type;
        EXPECT_EQ(reverse->text(), QString::fromLatin1(one.reverse)) << one.type;
        EXPECT_EQ(!forward->isHidden(), one.directionShown) << one.type;
        EXPECT_EQ(!reverse->isHidden(), one.directionShown) << one.type;
        EXPECT_EQ(!soft->isHidden(), one.softShown) << one.type;
    }
    // The reverse direction goes into the template's animation settings.
    Choose("Type", C3DTemplateEditor::kCrawl);
    reverse->click();
    EXPECT_NE(m_templates[0]->Editor().GetOption(C3DTemplateEditor::kReverseScroll), 0);
    forward->click();
    EXPECT_EQ(m_templates[0]->Editor().GetOption(C3DTemplateEditor::kReverseScroll), 0);
}

TEST_F(Template3DBarTest, WidthAndHeightNeedJustify)
{
    auto* width = Find<CSpinEdit>("Width");
    auto* height = Find<CSpinEdit>("Height");
    ASSERT_FALSE(m_templates[0]->GetJustifyClip());
    EXPECT_FALSE(width->isEnabled());
    EXPECT_FALSE(height->isEnabled());
    Click("Justify");
    EXPECT_TRUE(m_templates[0]->GetJustifyClip());
    EXPECT_TRUE(width->isEnabled());
    EXPECT_TRUE(height->isEnabled());
    // Wrap leaves Justify unavailable.
    Click("Wrap");
    EXPECT_TRUE(m_templates[0]->GetWordWrap());
    EXPECT_FALSE(Find<QCheckBox>("Justify")->isEnabled());
}

TEST_F(Template3DBarTest, ExtUpdateNeedsVlUpdate)
{
    auto* ext = Find<QCheckBox>("Ext. Update");
    auto* vl = Find<QCheckBox>("VL Update");
    ext->click();
    EXPECT_TRUE(vl->isChecked()) << "Ext. Update on sets VL Update";
    EXPECT_EQ(m_templates[0]->GetExternalUpdate(), 1);
    EXPECT_EQ(m_templates[0]->GetRemoteUpdate(), 1);
    vl->click();
    EXPECT_FALSE(ext->isChecked()) << "VL Update off clears Ext. Update";
    EXPECT_EQ(m_templates[0]->GetExternalUpdate(), 0);
    EXPECT_EQ(m_templates[0]->GetRemoteUpdate(), 0);
}

TEST_F(Template3DBarTest, MaxRowsTakesTheRowCountAndTheNameRenamesTheNode)
{
    auto* rows = Find<CSpinEdit>("Max Rows Value");
    EXPECT_FALSE(rows->isEnabled());
    Click("Max Rows");
    EXPECT_TRUE(rows->isEnabled());
    EXPECT_EQ(m_templates[0]->GetMaxRows(), m_templates[0]->GetRowCount());
    EXPECT_GE(m_templates[0]->GetMaxRows(), 1);
    Click("Max Rows");
    EXPECT_EQ(m_templates[0]->GetMaxRows(), 0);

    auto* name = Find<QLineEdit>("Name");
    EXPECT_EQ(name->text(), QStringLiteral("Line 1"));
    name->selectAll();
    name->insert(QStringLiteral("Headline"));
    EXPECT_EQ(m_nodes[0]->GetNodeName(), QStringLiteral("Headline"));
    EXPECT_EQ(name->maxLength(), C3DTemplateBarDialog::kNameLength);
}

TEST(Template3DBarQuality, TheChoicesAskForOffFourAndEightSamples)
{
    const struct
    {
        int choice;
        bool on;
        int32_t code;
    } cases[] = {
        {C3DTemplateBarDialog::kQuality1x, false, 0},
        {C3DTemplateBarDialog::kQuality4x, true, 256},
        {C3DTemplateBarDialog::kQuality8x, true, 512},
    };
    for (const auto& one : cases) {
        const C3DTemplateBarDialog::QualityRequest request = C3DTemplateBarDialog::QualityOf(one.choice);
        EXPECT_EQ(request.on, one.on) << one.choice;
        EXPECT_EQ(request.sampleCode, one.code) << one.choice;
    }
}

TEST_F(Template3DBarTest, PasteGivesTheCopiedSettingsToEveryTemplate)
{
    auto* paste = Find<QPushButton>("Paste");
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_FALSE(m_bar->PasteSettings()) << "nothing copied: nothing pasted";
    EXPECT_FALSE(m_templates[1]->TestFlag(C3DTemplate::kNumeric));

    Click("Numeric");
    Choose("Type", C3DTemplateEditor::kRoll);
    Click("Copy");
    EXPECT_TRUE(paste->isEnabled());
    // The shown template changes again; Paste puts the copy back on it too.
    Choose("Type", C3DTemplateEditor::kStatic);
    Click("Paste");
    for (C3DTemplate* t : m_templates) {
        EXPECT_TRUE(t->TestFlag(C3DTemplate::kNumeric));
        EXPECT_EQ(t->GetAnimationMode(), C3DTemplateEditor::kRoll);
    }
    EXPECT_EQ(Find<QComboBox>("Type")->currentIndex(), C3DTemplateEditor::kRoll) << "the bar reads the template again";
}

TEST_F(Template3DBarTest, StepsToTheNextTemplateWrappingToTheFirst)
{
    for (size_t step = 1; step <= m_templates.size(); ++step) {
        ASSERT_TRUE(m_bar->StepToNextTemplate());
        EXPECT_EQ(m_bar->Template(), m_templates[step % m_templates.size()]);
        EXPECT_EQ(Find<QLineEdit>("Name")->text(), m_nodes[step % m_nodes.size()]->GetNodeName());
    }
}

TEST_F(Template3DBarTest, LinkSizeToFitOpensTheNodeListsAndLinksTheChosenTemplates)
{
    m_bar->LinkSizeToFit([&](CAddRemoveNodesDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Link Size To Fit"));
        EXPECT_EQ(dialog.ActiveList()->headerItem()->text(0), QStringLiteral("Linked"));
        EXPECT_EQ(dialog.AvailableList()->headerItem()->text(0), QStringLiteral("Available"));
        EXPECT_EQ(dialog.Available().Size(), 3u) << "the scene's templates, none linked yet";
        EXPECT_TRUE(dialog.Active().Empty());
        dialog.Available().EraseNode(m_nodes[0]);
        dialog.Available().EraseNode(m_nodes[2]);
        dialog.Active().Insert(m_nodes[0]->GetId(), m_nodes[0]);
        dialog.Active().Insert(m_nodes[2]->GetId(), m_nodes[2]);
        return true;
    });
    for (size_t linked : {size_t{0}, size_t{2}}) {
        const CWideNameList* links = m_templates[linked]->GetFitLinks();
        ASSERT_NE(links, nullptr) << linked;
        EXPECT_EQ(links->size(), 2u);
        EXPECT_TRUE(links->Contains(QStringLiteral("Line 1")));
        EXPECT_TRUE(links->Contains(QStringLiteral("Line 3")));
    }
    EXPECT_EQ(m_templates[1]->GetFitLinks(), nullptr) << "an unlinked template takes no set";

    // The next run starts from the set: the linked two on the right.
    m_bar->SetTemplate(m_templates[1]);
    m_bar->LinkSizeToFit([&](CAddRemoveNodesDlg& dialog) {
        EXPECT_EQ(dialog.Active().Size(), 2u);
        EXPECT_TRUE(dialog.Active().Holds(m_nodes[0]));
        EXPECT_TRUE(dialog.Available().Holds(m_nodes[1]));
        EXPECT_TRUE(dialog.Available().Holds(m_nodes[0])) << "a linked template is listed in both";
        EXPECT_EQ(dialog.Available().Size(), 3u);
        return false;
    });
    EXPECT_EQ(m_templates[1]->GetFitLinks(), nullptr) << "Cancel changes nothing";
}

// The template's database link as a record.
::DBLinkInfo Template3DBarLinkOf(const C3DTemplate& t)
{
    ::DBLinkInfo link;
    t.GetDataLinkRecord(&link);
    return link;
}

// The link dialog as the bar runs it: it applies a link, steps the bar to
// the next template, and answers OK with a link for that one.
class Template3DBarLinkDialog : public IDbLinkDialog
{
public:
    bool Run(QWidget*, DbLinkValues&) override { return false; }
    bool RunApplying(QWidget*, DbLinkValues& values, const DbLinkApplyMode& mode) override
    {
        asked.push_back(values);
        numbers.push_back(mode.templateNumber);
        if (!stepAndAnswer)
            return false;
        DbLinkValues picked = values;
        picked.dataSource = QStringLiteral("News");
        picked.table = QStringLiteral("Stories");
        picked.field = QStringLiteral("Title");
        picked.recordNumber = 4;
        picked.linkFlags = 1;
        mode.applied(picked);
        int32_t number = -2;
        if (!mode.stepped(true, &values, &number))
            return false;
        numbers.push_back(number);
        values.dataSource = QStringLiteral("Sport");
        values.table = QStringLiteral("Results");
        values.field = QStringLiteral("Score");
        values.linkFlags = 1;
        return true;
    }
    std::vector<DbLinkValues> asked;
    std::vector<int32_t> numbers;
    bool stepAndAnswer = true;
};

class Template3DBarLink : public Template3DBarTest
{
protected:
    Template3DBarLinkDialog m_dialog;
    ScopedService<IDbLinkDialog> m_dialogService{&m_dialog};
};

TEST_F(Template3DBarLink, EnableSwitchesTheTemplatesLinkAndKeepsItsTextsWhileOff)
{
    ::DBLinkInfo link;
    ::DBLinkInfo::CopyText(link.szDataSource, "Weather");
    ::DBLinkInfo::CopyText(link.szTable, "Cities");
    ::DBLinkInfo::CopyText(link.szField, "Name");
    link.nRecord = 3;
    link.nOption = 0x00020000;
    ASSERT_TRUE(m_templates[0]->SetDataLink(0, &link));
    m_bar->SetTemplate(m_templates[0]);
    auto* enable = Find<QCheckBox>("DB Link Enable");
    ASSERT_NE(enable, nullptr);
    EXPECT_FALSE(enable->isChecked());
    EXPECT_EQ(m_bar->DbLink().dataSource, QStringLiteral("Weather")) << "an off link shows its texts";
    EXPECT_TRUE(Find<QPushButton>("DB Link Setup")->isEnabled());

    enable->click();
    EXPECT_TRUE(m_dialog.asked.empty()) << "a named link needs no dialog";
    ::DBLinkInfo on;
    ASSERT_TRUE(m_templates[0]->GetDataLink(&on));
    EXPECT_EQ(on.nOption, 0x00020001) << "only the low byte switches";
    EXPECT_EQ(::DBLinkInfo::TextOf(on.szTable), "Cities");
    enable->click();
    EXPECT_FALSE(m_templates[0]->GetDataLink(&on));
    EXPECT_EQ(::DBLinkInfo::TextOf(Template3DBarLinkOf(*m_templates[0]).szField), "Name");
    EXPECT_EQ(Template3DBarLinkOf(*m_templates[0]).nRecord, 3);
}

TEST_F(Template3DBarLink, EnableWithoutTextsRunsTheDialogWhoseApplyAndStepReachTheTemplates)
{
    m_templates[0]->SetTemplateId(7);
    m_templates[1]->SetTemplateId(8);
    m_bar->SetTemplate(m_templates[0]);
    Find<QCheckBox>("DB Link Enable")->click();
    ASSERT_EQ(m_dialog.asked.size(), 1u);
    EXPECT_EQ(m_dialog.asked[0].linkFlags & 0xFFu, 1u) << "the dialog opens on the link switched on";
    ASSERT_EQ(m_dialog.numbers.size(), 2u);
    EXPECT_EQ(m_dialog.numbers[0], 7);
    EXPECT_EQ(m_dialog.numbers[1], 8) << "the stepper answers the next template's number";
    EXPECT_EQ(::DBLinkInfo::TextOf(Template3DBarLinkOf(*m_templates[0]).szDataSource), "News")
        << "the Apply went into the first template";
    EXPECT_EQ(Template3DBarLinkOf(*m_templates[0]).nRecord, 4);
    EXPECT_EQ(m_bar->Template(), m_templates[1]);
    EXPECT_EQ(::DBLinkInfo::TextOf(Template3DBarLinkOf(*m_templates[1]).szDataSource), "Sport")
        << "OK stores into the template stepped to";
    EXPECT_TRUE(Find<QCheckBox>("DB Link Enable")->isChecked());

    // Setup on a template: Cancel changes nothing.
    m_dialog.stepAndAnswer = false;
    Click("DB Link Setup");
    EXPECT_EQ(m_dialog.asked.size(), 2u);
    EXPECT_EQ(::DBLinkInfo::TextOf(Template3DBarLinkOf(*m_templates[1]).szField), "Score");
}

} // namespace
} // namespace orvia::ui

namespace orvia::ui {
namespace {

// Two installed layouts, English (United States) and German (Germany).
class Template3DBarLayouts : public IKeyboardLayoutList
{
public:
    std::vector<KeyboardLayoutEntry> KeyboardLayouts() const override
    {
        return {{kEnglish, QStringLiteral("ENU"), QStringLiteral("English"), QStringLiteral("United States")},
                {kGerman, QStringLiteral("DEU"), QStringLiteral("German"), QStringLiteral("Germany")}};
    }
    static constexpr uint32_t kEnglish = 0x04090409u;
    static constexpr uint32_t kGerman = 0x04070407u;
};

TEST_F(Template3DBarTest, TheLanguageButtonStoresTheChosenLayoutWithTheTemplateAndActivatesIt)
{
    Template3DBarLayouts layouts;
    ScopedService<IKeyboardLayoutList> installed(&layouts);
    const uint32_t keyboard = CurrentKeyboardLayout();
    m_bar->SetTemplate(m_templates[0]);
    auto* button = Find<QToolButton>("Language");
    EXPECT_EQ(button->text(), QStringLiteral("...")) << "a template without a language";

    // The menu lists the layouts, the keyboard's checked; German is chosen.
    std::vector<QString> texts;
    std::vector<bool> checked;
    m_bar->ShowLanguageMenu([&](QMenu& menu) -> QAction* {
        for (QAction* item : menu.actions()) {
            texts.push_back(item->text());
            checked.push_back(item->isChecked());
        }
        return menu.actions().value(1);
    });
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("EN English (United States)"),
                                           QStringLiteral("DE German (Germany)")}));
    EXPECT_EQ(checked, (std::vector<bool>{keyboard == Template3DBarLayouts::kEnglish,
                                          keyboard == Template3DBarLayouts::kGerman}));
    EXPECT_EQ(m_templates[0]->GetDefaultKeyboardLayout(), Template3DBarLayouts::kGerman);
    EXPECT_EQ(m_templates[0]->GetPreviousKeyboardLayout(), keyboard) << "the layout before is kept";
    EXPECT_EQ(CurrentKeyboardLayout(), Template3DBarLayouts::kGerman) << "the chosen layout is active";
    EXPECT_EQ(button->text(), QStringLiteral("DE"));

    // The template's own layout is the one checked next time; nothing
    // chosen changes nothing; another template shows its own.
    checked.clear();
    m_bar->ShowLanguageMenu([&](QMenu& menu) -> QAction* {
        for (QAction* item : menu.actions())
            checked.push_back(item->isChecked());
        return nullptr;
    });
    EXPECT_EQ(checked, (std::vector<bool>{false, true}));
    EXPECT_EQ(m_templates[0]->GetDefaultKeyboardLayout(), Template3DBarLayouts::kGerman);
    m_bar->SetTemplate(m_templates[1]);
    EXPECT_EQ(button->text(), QStringLiteral("..."));
    SwitchKeyboardLayout(keyboard, false);
}

TEST_F(Template3DBarTest, SetTakesTheStyleDocumentsFontWhenOneIsOpen)
{
    CStyleDoc style;
    std::strcpy(style.CurrentFont().lfFaceName, "DejaVu Serif");
    style.CurrentFont().lfHeight = -60;
    style.CurrentEffects().leading = 7;
    ScopedService<CStyleDoc> open(&style);
    Click("Set");
    EXPECT_STREQ(m_bar->FieldFont().lfFaceName, "DejaVu Serif");
    EXPECT_EQ(m_bar->FieldEffects().leading, 7);
    EXPECT_STREQ(m_templates[0]->GetDefaultFont().lfFaceName, "DejaVu Serif") << "the template took it";
}

} // namespace
} // namespace orvia::ui
