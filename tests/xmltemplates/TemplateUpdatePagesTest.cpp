// The tab control of the template update window and its pages driven by
// their keys: a page whose tab cannot be added stays the caller's, Tab and
// Shift+Tab page through a list of 14, the one-character translation, Alt
// with the Apply button's mnemonic, Shift+Enter's line break, a failed
// apply that keeps the window open, the row font's stored height, and the
// file pages' names and "..." choice.

#include "mainframe/TypedFieldValue.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/texttools/WideRichEdit.h"
#include "views/ports/TextEntryFrame.h"
#include "xmltemplates/update/FileUpdateDiag.h"
#include "xmltemplates/update/TabDialog.h"
#include "xmltemplates/update/TabDialogCtrl.h"
#include "xmltemplates/update/UpdateAdjustingDiag.h"
#include "xmltemplates/update/UpdatePaging.h"

#include "support/WidgetApplication.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using orvia::xmltemplates::CFileUpdateDiag;
using orvia::xmltemplates::CTabDialog;
using orvia::xmltemplates::CTabDialogCtrl;
using orvia::xmltemplates::CUpdateAdjustingDiag;
using orvia::xmltemplates::CUpdatePaging;

// A page over a list of its own: "field1" .. "fieldN" with values
// "value 1" .. "value N" (or the values given).
class ListPage : public CUpdateAdjustingDiag
{
public:
    explicit ListPage(QStringList values, const QString& name = QStringLiteral("List Update"))
        : CUpdateAdjustingDiag(name, nullptr), m_values(std::move(values))
    {
    }
    void CollectEntries() override
    {
        ClearEntries();
        for (int i = 0; i < m_values.size(); ++i)
            AppendEntry(m_values[i], QStringLiteral("field%1").arg(i + 1), QString::number(i + 1), nullptr);
        ShowEntries();
    }
    void ApplyUpdates() override
    {
        ++applied;
        if (failApply)
            throw std::runtime_error("the output refused the update");
    }
    int applied = 0;
    bool failApply = false;

private:
    QStringList m_values;
};

QStringList PagesValues(int count)
{
    QStringList values;
    for (int i = 1; i <= count; ++i)
        values.append(QStringLiteral("value %1").arg(i));
    return values;
}

// The window around a page: its Apply button ("7") applies the page.
class PagesHost : public QWidget
{
public:
    explicit PagesHost(CUpdateAdjustingDiag& page, const QString& applyText = QStringLiteral("&Apply"))
        : apply(new QPushButton(applyText, this)), m_page(page)
    {
        apply->setObjectName(QStringLiteral("7"));
        // A mnemonic of our own would catch Alt+A before the page sees it.
        apply->setShortcut(QKeySequence());
        QObject::connect(apply, &QPushButton::clicked, this, [this, &page] {
            ++applyClicks;
            page.ApplyUpdates();
        });
        page.CreatePage(this);
        page.setGeometry(0, 30, 400, 600);
        page.show();
        resize(420, 640);
        show();
        activateWindow();
        page.SetWindowSteps([&page] { page.ApplyUpdates(); }, [this] { ++closes; });
        page.CollectEntries();
    }
    // The page is the test's own: it leaves before the window goes.
    ~PagesHost() override { m_page.setParent(nullptr); }
    QPushButton* apply;
    int applyClicks = 0;
    int closes = 0;

private:
    CUpdateAdjustingDiag& m_page;
};

bool PagesKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    return press.isAccepted();
}

void PagesType(QWidget* target, const QString& text)
{
    for (const QChar c : text)
        PagesKey(target, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

QStringList PagesRowNames(const CUpdateAdjustingDiag& page)
{
    QStringList names;
    for (int row = 0; row < CUpdateAdjustingDiag::kRows; ++row)
        names.append(page.NameLabel(row)->text());
    return names;
}

// The row font's height spin (4916).
QSpinBox* PagesFontSpin(const CUpdateAdjustingDiag& page)
{
    return page.findChild<QSpinBox*>(QStringLiteral("4916"));
}

int PagesFocusedRow(const CUpdateAdjustingDiag& page)
{
    for (int row = 0; row < CUpdateAdjustingDiag::kRows; ++row) {
        if (page.window()->focusWidget() == page.ValueBox(row))
            return row + 1;
    }
    return 0;
}

// The "TRNS" pane as the main frame would light it.
class PagesTranslationPane : public orvia::views::ITextEntryFrame
{
public:
    bool IsInsertMode() const override { return true; }
    void SetInsertMode(bool) override {}
    void EnableTranslationPane(bool on) override { states.push_back(on); }
    void EnableLockPane(bool) override {}
    std::vector<bool> states;
};

TEST(TemplateUpdateTabs, APageWhoseTabCannotBeAddedStaysTheCallers)
{
    orvia::test::WidgetApplication();
    CTabDialogCtrl tabs;
    auto* refused = new CTabDialog(331);
    QPointer<CTabDialog> watch(refused);
    EXPECT_FALSE(tabs.AddTab(1, QStringLiteral("Text"), refused)) << "no tab at 1 while there is none";
    EXPECT_FALSE(tabs.AddTab(0, QStringLiteral("Text"), nullptr));
    EXPECT_EQ(tabs.GetPageCount(), 0);
    EXPECT_TRUE(tabs.GetNames().isEmpty());

    ASSERT_TRUE(tabs.AddTab(0, QStringLiteral("Text"), new CTabDialog(331)));
    ASSERT_TRUE(tabs.AddTab(1, QStringLiteral("Images"), new CTabDialog(331)));
    tabs.resize(300, 400);
    tabs.CreatePages(0);
    EXPECT_EQ(tabs.GetNames(), (QStringList{QStringLiteral("Text"), QStringLiteral("Images")}));
    EXPECT_EQ(tabs.GetPage(-1), nullptr);
    EXPECT_EQ(tabs.GetPage(2), nullptr);
    tabs.show();
    EXPECT_TRUE(tabs.GetPage(0)->isVisible());
    EXPECT_FALSE(tabs.GetPage(1)->isVisible());
    tabs.SetActivePage(0);
    EXPECT_TRUE(tabs.GetPage(0)->isVisible()) << "the current page only keeps its place";
    EXPECT_FALSE(tabs.GetPage(1)->isVisible());
    tabs.SetActivePage(1);
    EXPECT_FALSE(tabs.GetPage(0)->isVisible());
    EXPECT_TRUE(tabs.GetPage(1)->isVisible());
    EXPECT_EQ(tabs.GetCurrentPage(), tabs.GetPage(1));
    const QRect item = tabs.TabBar().tabRect(0);
    EXPECT_EQ(tabs.GetPage(1)->geometry().top(), item.bottom() + 1) << "pages sit under the strip";

    ASSERT_FALSE(watch.isNull()) << "the refused page was not deleted";
    delete refused;
}

TEST(TemplateUpdateKeys, TabInRowSixPagesOnAndShiftTabInRowOneComesBack)
{
    orvia::test::WidgetApplication();
    ListPage page(PagesValues(14));
    PagesHost host(page);
    // An edit in row 1 is shown again when the page comes back.
    page.FocusRow(0);
    PagesType(page.ValueBox(0), QStringLiteral("edited"));
    page.FocusRow(5);
    EXPECT_TRUE(PagesKey(page.ValueBox(5), Qt::Key_Tab));
    EXPECT_EQ(PagesRowNames(page), (QStringList{"field7", "field8", "field9", "field10", "field11", "field12"}));
    EXPECT_EQ(page.ValueBox(0)->GetWindowTextW(), QStringLiteral("value 7"));
    EXPECT_EQ(PagesFocusedRow(page), 1);
    EXPECT_TRUE(PagesKey(page.ValueBox(0), Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(PagesRowNames(page), (QStringList{"field1", "field2", "field3", "field4", "field5", "field6"}));
    EXPECT_EQ(PagesFocusedRow(page), 6);
    EXPECT_EQ(page.ValueBox(0)->GetWindowTextW(), QStringLiteral("edited"));
    EXPECT_EQ(page.CollectedValues().at(0), QStringLiteral("value 1")) << "the collected value stays";

    // Page Down twice reaches the last two entries; the rows after them are empty and read-only.
    PagesKey(page.ValueBox(0), Qt::Key_PageDown);
    PagesKey(page.ValueBox(0), Qt::Key_PageDown);
    EXPECT_EQ(PagesRowNames(page), (QStringList{"field13", "field14", "", "", "", ""}));
    EXPECT_TRUE(page.ValueBox(2)->isReadOnly());
    EXPECT_EQ(page.RowToIndex(2), 13);
    // Ctrl+Home goes back to the first page.
    PagesKey(page.ValueBox(0), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(page.GetLast(), 5);
}

TEST(TemplateUpdateKeys, TheOneCharacterTranslationMapsOneCharacterThenTheTrnsPaneGreys)
{
    orvia::test::WidgetApplication();
    PagesTranslationPane pane;
    auto* before = orvia::Service<orvia::views::ITextEntryFrame>();
    orvia::InstallService<orvia::views::ITextEntryFrame>(&pane);
    ListPage page(PagesValues(2));
    PagesHost host(page);
    page.FocusRow(0);
    EXPECT_TRUE(PagesKey(page.ValueBox(0), Qt::Key_Equal, Qt::ControlModifier));
    EXPECT_EQ(page.GetTranslateMode(), 2);
    ASSERT_FALSE(pane.states.empty());
    EXPECT_TRUE(pane.states.back()) << "TRNS lit";
    PagesType(page.ValueBox(0), QStringLiteral("aa"));
    EXPECT_EQ(page.ValueBox(0)->GetWindowTextW(), QString(QChar(orvia::MapLegacyChar(u'a'))) + QStringLiteral("a"));
    EXPECT_EQ(page.GetTranslateMode(), 0);
    EXPECT_FALSE(pane.states.back()) << "TRNS greyed after one character";
    EXPECT_EQ(page.EditedValues().at(0), page.ValueBox(0)->GetWindowTextW()) << "the typed text is stored";

    // Ctrl+'-' toggles the translation on and off.
    PagesKey(page.ValueBox(0), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(page.GetTranslateMode(), 1);
    PagesKey(page.ValueBox(0), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(page.GetTranslateMode(), 0);
    orvia::InstallService<orvia::views::ITextEntryFrame>(before);
}

TEST(TemplateUpdateKeys, AltWithTheApplyButtonsMnemonicApplies)
{
    orvia::test::WidgetApplication();
    struct Case
    {
        const char* buttonText;
        int clicks;
    };
    for (const Case& c : {Case{"&Apply", 1}, Case{"Apply", 0}, Case{"A&pply", 0}}) {
        SCOPED_TRACE(c.buttonText);
        ListPage page(PagesValues(3));
        PagesHost host(page, QString::fromLatin1(c.buttonText));
        page.FocusRow(1);
        PagesKey(page.ValueBox(1), Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
        EXPECT_EQ(host.applyClicks, c.clicks);
        EXPECT_EQ(page.applied, c.clicks);
    }
}

TEST(TemplateUpdateKeys, ShiftEnterInsertsALineBreakAndEnterAppliesAndCloses)
{
    orvia::test::WidgetApplication();
    ListPage page(QStringList{QStringLiteral("one\rtwo"), QStringLiteral("three")});
    PagesHost host(page);
    EXPECT_EQ(page.ValueBox(0)->GetWindowTextW(), QStringLiteral("one") + QChar(4) + QStringLiteral("two"))
        << "a carriage return shows as the box's line break";
    EXPECT_EQ(CUpdatePaging::FromBoxText(page.EditedValues().at(0)), QStringLiteral("one\rtwo"));

    page.FocusRow(1);
    page.ValueBox(1)->moveCursor(QTextCursor::End);
    EXPECT_TRUE(PagesKey(page.ValueBox(1), Qt::Key_Return, Qt::ShiftModifier));
    PagesType(page.ValueBox(1), QStringLiteral("x"));
    EXPECT_EQ(page.EditedValues().at(1), QStringLiteral("three") + QChar(4) + QStringLiteral("x"));
    EXPECT_TRUE(page.IsDirty());

    // Shift+Enter in a box without the focus inserts nothing.
    EXPECT_TRUE(PagesKey(page.ValueBox(0), Qt::Key_Return, Qt::ShiftModifier));
    EXPECT_EQ(page.ValueBox(0)->GetWindowTextW().count(QChar(4)), 1);

    EXPECT_TRUE(PagesKey(page.ValueBox(1), Qt::Key_Return));
    EXPECT_EQ(page.applied, 1);
    EXPECT_EQ(host.closes, 1);
    EXPECT_TRUE(PagesKey(page.ValueBox(1), Qt::Key_Escape));
    EXPECT_EQ(page.applied, 1) << "Escape closes without applying";
    EXPECT_EQ(host.closes, 2);
}

TEST(TemplateUpdateKeys, AnApplyThatThrowsIsReportedAndTheWindowStaysOpen)
{
    orvia::test::WidgetApplication();
    orvia::PromptCollector prompts;
    ListPage page(PagesValues(2));
    PagesHost host(page);
    page.failApply = true;
    page.OnOK();
    EXPECT_EQ(host.closes, 0) << "the edits stay in the window";
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Records()[0].text.contains(QStringLiteral("the output refused the update")));
    EXPECT_FALSE(page.IsBusy());
    page.failApply = false;
    page.OnOK();
    EXPECT_EQ(host.closes, 1);
}

TEST(TemplateUpdateLayout, AStoredFontHeightOutsideTwelveToThirtySixIsIgnored)
{
    orvia::test::WidgetApplication();
    EXPECT_EQ(CUpdateAdjustingDiag::ChooseFontHeight(40, true), 12);
    EXPECT_EQ(CUpdateAdjustingDiag::ChooseFontHeight(40, false), 36);
    EXPECT_EQ(CUpdateAdjustingDiag::ChooseFontHeight(11, true), 12);
    EXPECT_EQ(CUpdateAdjustingDiag::ChooseFontHeight(-1, false), 36);
    EXPECT_EQ(CUpdateAdjustingDiag::ChooseFontHeight(20, false), 20);

    const QString section = QStringLiteral("Template Update\\Font Update");
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(section, QStringLiteral("Font Height"), 40);
    int firstHeight = 0;
    {
        ListPage page(PagesValues(1), QStringLiteral("Font Update"));
        PagesHost host(page);
        firstHeight = PagesFontSpin(page)->value();
        EXPECT_TRUE(firstHeight == 12 || firstHeight == 36) << firstHeight;
        const int boxHeight = page.ValueBox(0)->height();
        PagesFontSpin(page)->setValue(firstHeight == 12 ? 30 : 20);
        EXPECT_NE(page.ValueBox(0)->height(), boxHeight) << "the boxes follow the row font";
        EXPECT_EQ(page.ValueBox(0)->font().pixelSize(), PagesFontSpin(page)->value());
    }
    const int stored = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(section, QStringLiteral("Font Height"), 0);
    EXPECT_EQ(stored, firstHeight == 12 ? 30 : 20) << "the page keeps its font height when it goes";
    ListPage again(PagesValues(1), QStringLiteral("Font Update"));
    PagesHost host(again);
    EXPECT_EQ(PagesFontSpin(again)->value(), stored);
}

// A file page over paths of its own; "..." picks `picked`.
class PagesFilePage : public CFileUpdateDiag
{
public:
    explicit PagesFilePage(QStringList paths)
        : CFileUpdateDiag(QStringLiteral("Pages File Update"), 4, QStringLiteral("IMAGES"), nullptr),
          m_paths(std::move(paths))
    {
    }
    void CollectEntries() override
    {
        ClearEntries();
        for (int i = 0; i < m_paths.size(); ++i)
            AppendEntry(m_paths[i], QStringLiteral("image%1").arg(i + 1), QString(), nullptr);
        ShowEntries();
    }
    QString picked;
    QString openedAt;

protected:
    QString PickFile(int, const QString& current) override
    {
        openedAt = current;
        return picked;
    }

private:
    QStringList m_paths;
};

TEST(TemplateUpdateFilePages, ANameTypedKeepsTheFolderAndAPickedFileKeepsItsOwn)
{
    orvia::test::WidgetApplication();
    PagesFilePage page({QStringLiteral("/gfx/logo.tga"), QStringLiteral("/gfx/bars/strap.png")});
    PagesHost host(page);
    EXPECT_EQ(page.ValueBox(0)->GetWindowTextW(), QStringLiteral("logo")) << "the bare name";
    EXPECT_TRUE(page.BrowseButton(0)->isVisibleTo(&page));
    page.FocusRow(0);
    PagesType(page.ValueBox(0), QStringLiteral("logo2"));
    EXPECT_EQ(page.EditedValues().at(0), QStringLiteral("/gfx/logo2.tga"));
    EXPECT_EQ(page.MakeFullPath(5, QStringLiteral("loose")), QStringLiteral("loose")) << "outside the list";

    page.picked = QStringLiteral("/other/pictures/new.png");
    page.BrowseButton(1)->click();
    EXPECT_EQ(page.openedAt, QStringLiteral("/gfx/bars/strap.png"));
    EXPECT_EQ(page.EditedValues().at(1), QStringLiteral("/other/pictures/new.png"));
    EXPECT_EQ(page.ValueBox(1)->GetWindowTextW(), QStringLiteral("new"));
    EXPECT_FALSE(page.IsBusy());

    page.picked.clear();
    page.BrowseButton(1)->click();
    EXPECT_EQ(page.EditedValues().at(1), QStringLiteral("/other/pictures/new.png")) << "a cancelled choice keeps it";
}

TEST(TemplateUpdateFilePages, BoxesBesideBrowseButtonsAreFortyPixelsNarrower)
{
    orvia::test::WidgetApplication();
    ListPage text(PagesValues(1));
    PagesHost textHost(text);
    PagesFilePage files({QStringLiteral("/gfx/logo.tga")});
    PagesHost fileHost(files);
    EXPECT_EQ(text.width(), files.width());
    EXPECT_EQ(text.ValueBox(0)->width() - files.ValueBox(0)->width(), 40);
}

} // namespace
