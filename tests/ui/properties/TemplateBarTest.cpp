// The "2D Text Template" bar: its values' rules (justification codes both
// ways, the correction of saved numbers, the option rules, the database link
// texts cut to the engine's fields) and the bar as the canvas view meets it
// through the installed property bars: a click in the bar sends the field
// message to the view, whose handler pulls the definition back.

#include "ui/properties/PropertyBars.h"
#include "ui/properties/Template3DBarDialog.h"
#include "ui/dialogs/2DObjectDialog.h"
#include "ui/properties/TemplateBarDialog.h"
#include "ui/properties/TemplateBarValues.h"
#include "ui/ports/DbLinkDialog.h"
#include "ui/properties/BitmapDropSample.h"
#include "views/ports/DroppedPicturePlacement.h"
#include "platform/prompt/PromptCollector.h"

#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "support/WidgetApplication.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "ui/controls/SpinEditBase.h"
#include "views/MfcglView.h"
#include "scene/ports/MacroRecording.h"
#include "views/ports/PropertyBar.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvia::ui {
namespace {

TEST(TemplateBarValues, JustificationCodesAndTheRadiosThatShowThem)
{
    const struct
    {
        int32_t code;
        int32_t radio;
        bool pageCentre;
    } cases[] = {
        {0, CTemplateBarValues::kRadioNone, false},  {1, CTemplateBarValues::kRadioCenter, false},
        {2, CTemplateBarValues::kRadioLeft, false},  {3, CTemplateBarValues::kRadioCenter, true},
        {4, CTemplateBarValues::kRadioRight, false}, {5, CTemplateBarValues::kRadioNone, true},
        {6, CTemplateBarValues::kRadioLeft, true},   {7, CTemplateBarValues::kRadioRight, true},
    };
    for (const auto& one : cases) {
        int32_t radio = -1;
        bool pageCentre = false;
        CTemplateBarValues::RadioOfCode(one.code, &radio, &pageCentre);
        EXPECT_EQ(radio, one.radio) << "code " << one.code;
        EXPECT_EQ(pageCentre, one.pageCentre) << "code " << one.code;
        EXPECT_EQ(CTemplateBarValues::JustificationCode(one.radio, one.pageCentre, -1), one.code);
    }
    EXPECT_EQ(CTemplateBarValues::JustificationCode(CTemplateBarValues::kRadioPlaceholder, true, 6), 6)
        << "the hidden Placeholder keeps the code";
    int32_t radio = -1;
    bool pageCentre = true;
    CTemplateBarValues::RadioOfCode(42, &radio, &pageCentre);
    EXPECT_EQ(radio, CTemplateBarValues::kRadioNone);
    EXPECT_FALSE(pageCentre);
}

TEST(TemplateBarValues, SavedNumbersOutOfRangeAreCorrected)
{
    const struct
    {
        int32_t number, priority, lines;
        int32_t savedNumber, savedPriority, savedLines;
    } cases[] = {
        {-2, 1200, 5000, 1, 999, 999},
        {-1, 0, 0, -1, 0, 0},
        {10000, -1, -7, 9999, 1, 1},
        {9999, 999, 999, 9999, 999, 999},
    };
    for (const auto& one : cases) {
        CTemplateBarValues values;
        values.number = one.number;
        values.priority = one.priority;
        values.textLines = one.lines;
        values.CorrectNumbers();
        EXPECT_EQ(values.number, one.savedNumber) << "number " << one.number;
        EXPECT_EQ(values.priority, one.savedPriority) << "priority " << one.priority;
        EXPECT_EQ(values.textLines, one.savedLines) << "lines " << one.lines;
    }
}

TEST(TemplateBarValues, OptionRulesOfAClick)
{
    CTemplateBarValues values;
    values.ClickExtUpdate(true);
    EXPECT_TRUE(values.vlUpdate) << "Ext. Update on turns VL Update on";
    values.ClickVlUpdate(false);
    EXPECT_FALSE(values.extUpdate) << "VL Update off turns Ext. Update off";

    values.ClickNumeric(true);
    EXPECT_EQ(values.radio, CTemplateBarValues::kRadioRight);
    EXPECT_EQ(values.justification, 4);

    values.ClickWordWrap(true);
    values.ClickSizeToFit(true);
    EXPECT_FALSE(values.wordWrap);
    values.ClickWordWrap(true);
    EXPECT_FALSE(values.sizeToFit);

    values.ClickAutoFollow(true, CTemplateBarValues::kNoSpacing);
    EXPECT_EQ(values.spacing, 0) << "a field without spacing shows 0";
    values.ClickAutoFollow(true, 12);
    EXPECT_EQ(values.spacing, 12);
    values.ClickAutoFollow(false, 12);
    EXPECT_EQ(values.spacing, CTemplateBarValues::kNoSpacing);
    tagTemplate0 record;
    record.autoFollow = 1;
    record.autoFollowSpacing = 12;
    values.IntoRecord(record);
    EXPECT_EQ(record.autoFollow, 0);
    EXPECT_EQ(record.autoFollowSpacing, 12) << "no spacing is written while Auto Follow is off";
}

TEST(TemplateBarValues, ResetToDefaultKeepsPageCenter)
{
    CTemplateBarValues values;
    values.pageCentre = true;
    values.number = 7;
    values.priority = 40;
    values.extUpdate = values.vlUpdate = values.allCaps = true;
    values.SetLinkOn(true);
    values.dataSource = "News";
    values.Reset(false);
    EXPECT_EQ(values.number, 0);
    EXPECT_EQ(values.priority, 1);
    EXPECT_EQ(values.textLines, 1);
    EXPECT_FALSE(values.extUpdate || values.vlUpdate || values.allCaps || values.IsLinkOn());
    EXPECT_TRUE(values.dataSource.empty());
    EXPECT_EQ(values.linkValue2, 1);
    EXPECT_EQ(values.spacing, CTemplateBarValues::kNoSpacing);
    EXPECT_TRUE(values.pageCentre);
    EXPECT_EQ(values.justification, 5) << "None with Page Center";
    values.Reset(true);
    EXPECT_EQ(values.radio, CTemplateBarValues::kRadioRight) << "right-to-left text resets to Right";
}

TEST(TemplateBarValues, DatabaseLinkTextsFitTheEnginesFields)
{
    CTemplateBarValues values;
    values.dataSource = std::string(200, 'd');
    values.table = std::string(78, 't') + "\xC3\xA9" + "x";   // the 'é' would straddle byte 79
    values.column = "Headline";
    tagTemplate0 record;
    values.IntoRecord(record);
    EXPECT_EQ(record.dataSource.size(), tagTemplate0::kLinkTextSize - 1);
    EXPECT_EQ(record.table, std::string(78, 't')) << "a character is never cut in two";
    EXPECT_EQ(record.column, "Headline");
    EXPECT_EQ(TemplateBarFitLinkText(std::string(79, 'a'), 80).size(), 79u);
    EXPECT_TRUE(TemplateBarFitLinkText("abc", 0).empty());
}

// What the canvas view does with the field message: it pulls the bar's
// definition and records it as a macro block. The block's first line marks
// each pull; the definition is read back from the bars at that moment.
class TemplateBarViewLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override
    {
        if (!line.startsWith(QStringLiteral("With ActiveCanvas.Scene.SelectedTemplate")) || !view)
            return;
        tagTemplate0 record;
        if (views::IPropertyBar* bars = Service<views::IPropertyBar>(); bars && bars->GetFieldDefinition(*view, &record))
            pulled.push_back(record);
    }
    CMfcglView* view = nullptr;
    std::vector<tagTemplate0> pulled;
};

class TemplateBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::WidgetApplication();
        m_mainWindow = std::make_unique<QMainWindow>();
        m_mainWindow->statusBar()->showMessage(QStringLiteral("Ready"));
        m_mainWindow->setGeometry(100, 100, 800, 600);
        m_view = std::make_unique<CMfcglView>(nullptr);
        m_messages.view = m_view.get();
        m_bars = std::make_unique<CPropertyBars>(m_mainWindow.get(), [this] { return interfaceHidden; });
        m_barsService = std::make_unique<ScopedService<views::IPropertyBar>>(m_bars.get());
        m_bars->CreateBars(*m_view, nullptr);
        m_bar = m_bars->TemplateBar(*m_view);
        ASSERT_NE(m_bar, nullptr);
    }
    void TearDown() override
    {
        m_bars->DetachView(*m_view);
        m_barsService.reset();
    }

    template <typename Control>
    Control* Find(const char* name) const
    {
        return m_bar->findChild<Control*>(QString::fromLatin1(name));
    }
    const tagTemplate0& Last() const { return m_messages.pulled.back(); }

    bool interfaceHidden = false;
    std::unique_ptr<QMainWindow> m_mainWindow;
    std::unique_ptr<CMfcglView> m_view;
    std::unique_ptr<CPropertyBars> m_bars;
    std::unique_ptr<ScopedService<views::IPropertyBar>> m_barsService;
    TemplateBarViewLines m_messages;
    ScopedService<IMacroRecorder> m_messagesService{&m_messages};
    CTemplateBarDialog* m_bar = nullptr;
};

TEST_F(TemplateBar, AClickSendsTheFieldMessageAndTheViewPullsTheCorrectedDefinition)
{
    tagTemplate0 field;
    field.number = 3;
    field.priority = 1200;
    field.remoteUpdate = 0;
    field.externalUpdate = 0;
    field.name = QStringLiteral("Headline");
    m_bars->LoadTemplateRecord(*m_view, field, CTemplateBarValues::kRadioCenter, true);
    EXPECT_EQ(Find<QLineEdit>("Name")->text(), QStringLiteral("Headline"));
    EXPECT_TRUE(Find<QRadioButton>("Center")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("Page Center")->isChecked());

    Find<QCheckBox>("Ext. Update")->click();
    ASSERT_EQ(m_messages.pulled.size(), 1u) << "the click reached the view";
    EXPECT_EQ(Last().priority, 999) << "priority 1200 is kept as 999";
    EXPECT_EQ(Last().number, 3);
    EXPECT_EQ(Last().externalUpdate, 1);
    EXPECT_EQ(Last().remoteUpdate, 1) << "Ext. Update on checks VL Update";
    EXPECT_EQ(Last().justification, 3) << "Center with Page Center";
    EXPECT_EQ(Last().name, QStringLiteral("Headline"));
    EXPECT_TRUE(Find<QCheckBox>("VL Update")->isChecked());

    Find<QCheckBox>("VL Update")->click();
    EXPECT_EQ(Last().remoteUpdate, 0);
    EXPECT_EQ(Last().externalUpdate, 0) << "VL Update off clears Ext. Update";
    EXPECT_FALSE(Find<QCheckBox>("Ext. Update")->isChecked());

    Find<QRadioButton>("Right")->click();
    EXPECT_EQ(Last().justification, 7) << "Right with Page Center";
}

TEST_F(TemplateBar, AutoFollowOffHidesTheSpacingAndTheRecordCarriesNone)
{
    tagTemplate0 field;
    field.autoFollow = 1;
    field.autoFollowSpacing = 20;
    m_bars->LoadTemplateRecord(*m_view, field, 0, false);
    m_bars->ShowBar(*m_view, views::EditingBar::TemplateBar);
    auto* spacing = Find<CSpinEdit>("Spacing");
    ASSERT_NE(spacing, nullptr);
    EXPECT_TRUE(spacing->isVisible());
    EXPECT_EQ(spacing->value(), 20.0);

    Find<QCheckBox>("Auto Follow")->click();
    EXPECT_FALSE(spacing->isVisible());
    EXPECT_EQ(m_bar->Values().spacing, CTemplateBarValues::kNoSpacing);
    EXPECT_EQ(Last().autoFollow, 0);

    Find<QCheckBox>("Auto Follow")->click();
    EXPECT_TRUE(spacing->isVisible());
    EXPECT_EQ(Last().autoFollow, 1);
    EXPECT_EQ(Last().autoFollowSpacing, 0) << "a field without spacing follows at 0";
}

TEST_F(TemplateBar, ShownAboveTheStatusBarNeverWhileTheInterfaceIsHidden)
{
    interfaceHidden = true;
    m_bars->ShowBar(*m_view, views::EditingBar::TemplateBar);
    EXPECT_FALSE(m_bars->IsBarShown(*m_view, views::EditingBar::TemplateBar));
    EXPECT_FALSE(m_bars->AreTemplatePropertiesShown());

    interfaceHidden = false;
    m_mainWindow->show();
    m_bars->ShowBar(*m_view, views::EditingBar::TemplateBar);
    EXPECT_TRUE(m_bars->IsBarShown(*m_view, views::EditingBar::TemplateBar));
    EXPECT_TRUE(m_bars->AreTemplatePropertiesShown());
    const int statusTop = m_mainWindow->statusBar()->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_EQ(m_bar->frameGeometry().bottom() + 1, statusTop);

    m_bar->close();
    EXPECT_FALSE(m_bars->IsBarShown(*m_view, views::EditingBar::TemplateBar));
    EXPECT_FALSE(m_bars->AreTemplatePropertiesShown()) << "closing tells the main frame";
    m_bars->ShowBar(*m_view, views::EditingBar::Object2DDialog);
    EXPECT_TRUE(m_bars->IsBarShown(*m_view, views::EditingBar::Object2DDialog)) << "the view's 2D object dialog";
    C2DObjectDialog* objectDialog = m_bars->Object2DDialog(*m_view);
    ASSERT_NE(objectDialog, nullptr);
    EXPECT_EQ(objectDialog->frameGeometry().bottom() + 1, statusTop) << "it opens on the status bar";
    // Moved by the operator, it comes back where it was put.
    objectDialog->move(objectDialog->x(), objectDialog->y() - 40);
    m_bars->HideBar(*m_view, views::EditingBar::Object2DDialog);
    EXPECT_FALSE(m_bars->IsBarShown(*m_view, views::EditingBar::Object2DDialog));
    m_bars->ShowBar(*m_view, views::EditingBar::Object2DDialog);
    EXPECT_EQ(objectDialog->frameGeometry().bottom() + 1, statusTop - 40);
    // The view showing its template page puts it back on the status bar.
    m_bars->ShowTemplatePage();
    EXPECT_EQ(objectDialog->frameGeometry().bottom() + 1, statusTop);
    m_bars->HideBar(*m_view, views::EditingBar::Object2DDialog);
    // The 3D template bar follows the same placement and hiding rules.
    m_bars->ShowBar(*m_view, views::EditingBar::Template3DBar);
    EXPECT_TRUE(m_bars->IsBarShown(*m_view, views::EditingBar::Template3DBar));
    EXPECT_EQ(m_bars->Template3DBar(*m_view)->frameGeometry().bottom() + 1, statusTop);
    m_bars->HideBar(*m_view, views::EditingBar::Template3DBar);
    EXPECT_FALSE(m_bars->IsBarShown(*m_view, views::EditingBar::Template3DBar));
    interfaceHidden = true;
    m_bars->ShowBar(*m_view, views::EditingBar::Template3DBar);
    EXPECT_FALSE(m_bars->IsBarShown(*m_view, views::EditingBar::Template3DBar)) << "never while hidden";
}

TEST_F(TemplateBar, EscapeAppliesTheControlsAndHides)
{
    m_bars->ShowBar(*m_view, views::EditingBar::TemplateBar);
    Find<QLineEdit>("Name")->setText(QStringLiteral("Score"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_bar, &escape);
    ASSERT_FALSE(m_messages.pulled.empty());
    EXPECT_EQ(Last().name, QStringLiteral("Score"));
    EXPECT_FALSE(m_bar->isVisible());
}

TEST_F(TemplateBar, APastedListBecomesTheDefaultContentItems)
{
    auto* items = Find<QComboBox>("Default Content");
    QApplication::clipboard()->setText(QStringLiteral("Home\r\nAway"));
    const size_t pulledBefore = m_messages.pulled.size();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(items->lineEdit(), &paste);
    EXPECT_EQ(m_bar->DefaultItems(), (QStringList{QStringLiteral("Home"), QStringLiteral("Away")}));
    EXPECT_FALSE(items->currentText().contains(QLatin1Char('\n'))) << "the paste does not reach the edit field";
    EXPECT_GT(m_messages.pulled.size(), pulledBefore) << "the view takes the new items";
}

TEST_F(TemplateBar, CopyResetPasteAndDefaultContent)
{
    tagTemplate0 field;
    field.number = 12;
    field.priority = 4;
    field.allCaps = 1;
    m_bars->LoadTemplateRecord(*m_view, field, 0, false);
    auto* paste = Find<QPushButton>("Paste");
    EXPECT_FALSE(paste->isEnabled()) << "nothing copied yet";
    Find<QPushButton>("Copy")->click();
    EXPECT_TRUE(paste->isEnabled());

    Find<QPushButton>("Reset to Default")->click();
    EXPECT_EQ(Last().number, 0);
    EXPECT_EQ(Last().priority, 1);
    EXPECT_EQ(Last().allCaps, 0);
    Find<QPushButton>("Paste")->click();
    EXPECT_EQ(Last().number, 12);
    EXPECT_EQ(Last().priority, 4);
    EXPECT_EQ(Last().allCaps, 1);

    auto* items = Find<QComboBox>("Default Content");
    items->setEditText(QStringLiteral("TBA"));
    Find<QPushButton>("Add")->click();
    ASSERT_EQ(m_bar->DefaultItems().size(), 1);
    Find<QPushButton>("Add")->click();
    items->setEditText(QString());
    Find<QPushButton>("Add")->click();
    EXPECT_EQ(m_bar->DefaultItems().size(), 2) << "empty text is not added";
    // The chosen text goes with the next definition the view pulls: the
    // view takes it as the field's text (no macro block), and it is
    // handed out once.
    Q_EMIT items->activated(0);
    tagTemplate0 again;
    ASSERT_TRUE(m_bars->GetFieldDefinition(*m_view, &again));
    EXPECT_TRUE(again.text.isEmpty()) << "chosen once, handed out once: the view took it";
}

TEST_F(TemplateBar, ClearingTheLinksOfTheNextField)
{
    tagTemplate0 field;
    field.remoteUpdate = 1;
    field.externalUpdate = 1;
    field.linkWord = 1;
    field.dataSource = "News";
    field.table = "Stories";
    field.column = "Title";
    m_bars->LoadTemplateRecord(*m_view, field, 0, false);
    m_bars->ClearTemplateBarLinks(*m_view, true);
    tagTemplate0 next;
    ASSERT_TRUE(m_bars->GetFieldDefinition(*m_view, &next));
    EXPECT_EQ(next.remoteUpdate, 0);
    EXPECT_EQ(next.externalUpdate, 0);
    EXPECT_EQ(next.dataSource, "News");
    m_bars->ClearTemplateBarLinks(*m_view, false);
    ASSERT_TRUE(m_bars->GetFieldDefinition(*m_view, &next));
    EXPECT_EQ(next.linkWord & 0xFF, 0);
    EXPECT_TRUE(next.dataSource.empty());
}

// The link dialog as the bar runs it: what the operator picks, applied
// once, then Cancel.
class TemplateBarLinkAnswer : public ui::IDbLinkDialog
{
public:
    bool Run(QWidget*, ui::DbLinkValues&) override { return false; }
    bool RunApplying(QWidget*, ui::DbLinkValues& values, const ui::DbLinkApplyMode& mode) override
    {
        asked.push_back(values);
        templateNumbers.push_back(mode.templateNumber);
        ui::DbLinkValues picked = values;
        picked.dataSource = QStringLiteral("News");
        picked.table = QStringLiteral("Stories");
        picked.field = QStringLiteral("Title");
        picked.recordNumber = 4;
        picked.linkFlags = 0x00020001;
        if (mode.applied)
            mode.applied(picked);
        return false;
    }
    std::vector<ui::DbLinkValues> asked;
    std::vector<int32_t> templateNumbers;
};

class TemplateBarLink : public TemplateBar
{
protected:
    TemplateBarLinkAnswer m_links;
    ScopedService<ui::IDbLinkDialog> m_linksService{&m_links};
};

TEST_F(TemplateBarLink, TheDbLinkButtonRunsTheDialogInApplyModeAndAnApplyIsTheFieldsLink)
{
    tagTemplate0 field;
    field.number = 7;
    field.dataSource = "Old";
    field.table = "Rows";
    field.column = "Text";
    field.linkValue2 = 2;
    m_bars->LoadTemplateRecord(*m_view, field, 0, false);
    auto* button = Find<QPushButton>("DB Link Button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    ASSERT_EQ(m_links.asked.size(), 1u);
    EXPECT_EQ(m_links.asked[0].dataSource, "Old");
    EXPECT_EQ(m_links.asked[0].recordNumber, 2);
    EXPECT_EQ(m_links.templateNumbers[0], 7) << "the dialog shows the field's number";
    ASSERT_FALSE(m_messages.pulled.empty()) << "the Apply reached the view";
    EXPECT_EQ(Last().dataSource, "News");
    EXPECT_EQ(Last().table, "Stories");
    EXPECT_EQ(Last().column, "Title");
    EXPECT_EQ(Last().linkValue2, 4);
    EXPECT_EQ(Last().linkWord, 0x00020001);
    EXPECT_TRUE(Find<QCheckBox>("DB Link")->isChecked()) << "the check follows the link's flag";
}

TEST_F(TemplateBarLink, CheckingDbLinkWithoutASourceAsksForOne)
{
    tagTemplate0 field;
    m_bars->LoadTemplateRecord(*m_view, field, 0, false);
    Find<QCheckBox>("DB Link")->click();
    ASSERT_EQ(m_links.asked.size(), 1u);
    EXPECT_EQ(m_links.asked[0].linkFlags & 0xFFu, 1u) << "the flag is set before the dialog opens";
    EXPECT_EQ(Last().dataSource, "News");

    // With a source, table and field the check only switches the link.
    Find<QCheckBox>("DB Link")->click();
    Find<QCheckBox>("DB Link")->click();
    EXPECT_EQ(m_links.asked.size(), 1u);
    EXPECT_EQ(Last().linkWord & 0xFF, 1);
}

// The stretch-or-centre question, as the bar opens it for a dropped picture.
class TemplateBarPlacementQuestion : public views::IStretchCenterDialog
{
public:
    void Open(QWidget* owner, intptr_t, Chosen) override { owners.push_back(owner); }
    std::vector<QWidget*> owners;
};

TEST_F(TemplateBar, ABrowserPictureDroppedOnTheBackgroundSampleIsAskedAboutLikeAFile)
{
    TemplateBarPlacementQuestion question;
    const ScopedService<views::IStretchCenterDialog> asking(&question);
    auto* background = Find<QWidget>("Background Sample");
    ASSERT_NE(background, nullptr);
    auto* drops = background->findChild<CBitmapDropSample*>();
    ASSERT_NE(drops, nullptr) << "laid over the background sample";
    m_bar->show();
    background->resize(60, 40);
    EXPECT_EQ(drops->geometry(), background->rect()) << "it follows the sample's size";

    QMimeData picture;
    picture.setData(QStringLiteral("OrviaBitmap"), WriteDroppedAsset(DroppedAsset{QStringLiteral("Logo"),
                                                                                  QStringLiteral("/pictures/logo.png")}));
    ASSERT_TRUE(CBitmapDropSample::Takes(&picture));
    EXPECT_TRUE(drops->Drop(&picture));
    ASSERT_EQ(question.owners.size(), 1u);
    EXPECT_EQ(question.owners[0], background);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/pictures/logo.png"))});
    EXPECT_FALSE(CBitmapDropSample::Takes(&files)) << "files go on to the sample beneath";
    QMimeData forged;
    forged.setData(QStringLiteral("OrviaBitmap"), QByteArray("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00", 12));
    EXPECT_FALSE(drops->Drop(&forged)) << "a record block of another process is not read";
    EXPECT_EQ(question.owners.size(), 1u);
}

TEST(BitmapDropSample, AStillTheServerDoesNotHaveGivesNoFile)
{
    PromptCollector prompts;
    EXPECT_TRUE(CBitmapDropSample::PictureFile(DroppedAsset{QStringLiteral("12"), QStringLiteral("Quelta")}).isEmpty());
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Quelta File Does Not Exist"));
    EXPECT_EQ(CBitmapDropSample::PictureFile(DroppedAsset{QStringLiteral("Logo"), QStringLiteral("/a/logo.png")}),
              QStringLiteral("/a/logo.png"));
}

TEST_F(TemplateBar, TheBackgroundMenuOffersTheCanvasBackgroundCommands)
{
    QMenu* menu = m_bar->BackgroundMenu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{"&Solid/Ramp Color", "&Graphic File", "&Delete"}));
    EXPECT_EQ(m_bar->BackgroundMenu(), menu) << "made once";
    EXPECT_FALSE(Find<QPushButton>("Clear")->isEnabled()) << "no background to clear";
}

// A shown bar whose name edit holds the focus with an edit pending goes
// (its view detached): hiding as it goes takes the focus from the edit,
// which must not reach the bar's controls already destroyed, nor apply.
TEST_F(TemplateBar, GoingWhileItsNameEditHasTheFocusAppliesNothing)
{
    m_mainWindow->show();
    m_bars->ShowBar(*m_view, views::EditingBar::TemplateBar);
    ASSERT_TRUE(m_bar->isVisible());
    m_bar->activateWindow();
    QApplication::setActiveWindow(m_bar);
    auto* name = Find<QLineEdit>("Name");
    name->setFocus(Qt::OtherFocusReason);
    name->setText(QStringLiteral("Pending"));
    name->setModified(true);
    QApplication::processEvents();
    ASSERT_TRUE(name->hasFocus());
    const size_t pulled = m_messages.pulled.size();
    m_bars->DetachView(*m_view);
    EXPECT_EQ(m_bars->TemplateBar(*m_view), nullptr);
    EXPECT_EQ(m_messages.pulled.size(), pulled) << "nothing applied while the bar goes";
}

} // namespace
} // namespace orvia::ui
