// The browser frame: its first place and settings, the stored settings it
// refuses, the kinds and view kinds it shows, and paging from its views.

#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "document/commands/CommandIds.h"
#include "platform/registry/RegistryStore.h"
#include "BrowserDocFixture.h"
#include "BrowserTestViews.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTreeView>

using orvia::assetbrowser::BrowserKindEntry;
using orvia::assetbrowser::CBrowserFrame;
namespace ab = orvia::assetbrowser;
namespace cmd = orvia::cmd;

namespace {

QWidget* MakeTestIcons(ab::CBrowserDoc* document, QWidget* parent)
{
    return new orvia::test::CTestMessageIcons(document, ab::BrowserListForm::Icons, parent);
}

QWidget* MakeTestIconText(ab::CBrowserDoc* document, QWidget* parent)
{
    return new orvia::test::CTestMessageIcons(document, ab::BrowserListForm::IconText, parent);
}

QWidget* MakeTestReport(ab::CBrowserDoc* document, QWidget* parent)
{
    return new orvia::test::CTestMessageReport(document, parent);
}

// Fonts and messages have all three views, the legacy fonts an icon view;
// every other kind has none.
std::vector<BrowserKindEntry> TestKindTable()
{
    std::vector<BrowserKindEntry> table = ab::BrowserKindTable();
    for (BrowserKindEntry& entry : table) {
        if (entry.kind == ab::kAssetFonts || entry.kind == ab::kAssetMessages) {
            entry.icon = &MakeTestIcons;
            entry.report = &MakeTestReport;
            entry.iconText = &MakeTestIconText;
        } else if (entry.kind == ab::kAssetVaranox) {
            entry.icon = &MakeTestIcons;
            entry.report = nullptr;
            entry.iconText = nullptr;
        } else {
            // The other kinds stay without views here, whatever the program's table gives them.
            entry.icon = entry.report = entry.iconText = nullptr;
        }
    }
    return table;
}

class BrowserFrame : public orvia::test::CBrowserDocFixture
{
protected:
    std::unique_ptr<CBrowserFrame> OpenFrame(const QString& key = QString())
    {
        auto document = OpenDocument(key);
        if (!document)
            return nullptr;
        auto frame = std::make_unique<CBrowserFrame>(std::move(document), key, TestKindTable());
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        return frame;
    }

    void TearDown() override
    {
        for (const QString& key : m_keys)
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(key);
    }

    QString StoreKey(uint32_t assetType, uint32_t viewType, uint32_t assetSize)
    {
        const QString key = QStringLiteral("Browser  %1").arg(m_keys.size() + 1);
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.CreateKey(key);
        store.SetValue(key, QStringLiteral("AssetType"), CRegistryStore::Value::FromDword(assetType));
        store.SetValue(key, QStringLiteral("ViewType"), CRegistryStore::Value::FromDword(viewType));
        store.SetValue(key, QStringLiteral("AssetSize"), CRegistryStore::Value::FromDword(assetSize));
        m_keys.push_back(key);
        return key;
    }

    std::vector<QString> m_keys;
};

TEST_F(BrowserFrame, AFirstWindowOpensOnFontIconsAtMediumSize)
{
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry(), QRect(4, 3, 130, 390));
    EXPECT_EQ(frame->AssetType(), ab::kAssetFonts);
    EXPECT_EQ(frame->ViewType(), ab::kViewIcons);
    EXPECT_EQ(frame->IconSize(), ab::kHintMediumIcons);
    EXPECT_EQ(frame->ActiveView(), frame->View(ab::kAssetFonts, ab::kViewIcons));
    EXPECT_TRUE(frame->CommandAction(cmd::ID_BROWSER_SHOW_FONTS)->isChecked());
    EXPECT_TRUE(frame->CommandAction(cmd::ID_BROWSER_MEDIUM_ICONS)->isChecked());
    EXPECT_TRUE(frame->CommandAction(cmd::ID_BROWSER_SORT_A_TO_Z)->isChecked());
    EXPECT_FALSE(frame->CommandAction(cmd::ID_BROWSER_SHOW_QUANTEL_IMAGES)->isEnabled())
        << "a kind without views has its button disabled";
    EXPECT_FALSE(frame->RunCommand(cmd::ID_BROWSER_SHOW_QUANTEL_IMAGES));
    EXPECT_EQ(frame->windowTitle(), m_source);
}

TEST_F(BrowserFrame, TheStillStoreButtonFollowsItsBrowsingSettingWhenTheProgramIsActiveAgain)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QStringLiteral("Quantel");
    const QString entry = QStringLiteral("EnableBrowser");
    store.WriteProfileInt(section, entry, 0);
    std::vector<BrowserKindEntry> table = TestKindTable();
    for (BrowserKindEntry& kind : table) {
        if (kind.kind == ab::kAssetQuantel)
            kind.icon = &MakeTestIcons; // the program's table keeps its setting
    }
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    auto frame = std::make_unique<CBrowserFrame>(std::move(document), QString(), table);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    QAction* stills = frame->CommandAction(cmd::ID_BROWSER_SHOW_QUANTEL_IMAGES);
    EXPECT_FALSE(stills->isEnabled()) << "browsing is off";
    EXPECT_FALSE(frame->RunCommand(cmd::ID_BROWSER_SHOW_QUANTEL_IMAGES));

    // The operator switches browsing on in the settings and comes back.
    store.WriteProfileInt(section, entry, 1);
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(frame.get(), &activation);
    EXPECT_TRUE(stills->isEnabled());
    EXPECT_TRUE(frame->RunCommand(cmd::ID_BROWSER_SHOW_QUANTEL_IMAGES));
    EXPECT_EQ(frame->AssetType(), ab::kAssetQuantel);

    // And off again: the button follows, the kind shown stays.
    store.WriteProfileInt(section, entry, 0);
    QApplication::sendEvent(frame.get(), &activation);
    EXPECT_FALSE(stills->isEnabled());
    ASSERT_TRUE(frame->RunCommand(cmd::ID_BROWSER_SHOW_FONTS));
    EXPECT_FALSE(frame->RunCommand(cmd::ID_BROWSER_SHOW_QUANTEL_IMAGES));
}

TEST_F(BrowserFrame, StoredSettingsOutOfRangeAreIgnoredAndGoodOnesTaken)
{
    auto refused = OpenFrame(StoreKey(7, 3, 2029));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->AssetType(), ab::kAssetFonts);
    EXPECT_EQ(refused->ViewType(), ab::kViewIcons);
    EXPECT_EQ(refused->IconSize(), ab::kHintMediumIcons);

    auto taken = OpenFrame(StoreKey(1, 0, 2028));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->AssetType(), ab::kAssetMessages);
    EXPECT_EQ(taken->ViewType(), ab::kViewText);
    EXPECT_EQ(taken->IconSize(), ab::kHintSmallIcons);
    EXPECT_EQ(taken->ActiveView(), taken->View(ab::kAssetMessages, ab::kViewText));
    EXPECT_EQ(taken->KeyName(), m_keys.back());
}

TEST_F(BrowserFrame, KindsWithOnlyAnIconViewShowItAndTheViewKindFollows)
{
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(cmd::ID_BROWSER_SHOW_MESSAGES));
    ASSERT_TRUE(frame->RunCommand(cmd::ID_BROWSER_TEXT_VIEW));
    EXPECT_EQ(frame->ViewType(), ab::kViewText);
    EXPECT_FALSE(frame->CommandAction(cmd::ID_BROWSER_SMALL_ICONS)->isEnabled());
    ASSERT_TRUE(frame->RunCommand(cmd::ID_BROWSER_SHOW_VARANOX_FONTS));
    EXPECT_EQ(frame->ViewType(), ab::kViewIcons) << "the legacy fonts have only icons";
    EXPECT_TRUE(frame->CommandAction(cmd::ID_BROWSER_ICON_VIEW)->isChecked());
    EXPECT_FALSE(frame->CommandAction(cmd::ID_BROWSER_TEXT_VIEW)->isEnabled());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Varanox!"));
    ASSERT_TRUE(frame->RunCommand(cmd::ID_BROWSER_SHOW_MESSAGES));
    EXPECT_EQ(frame->ViewType(), ab::kViewIcons) << "back on messages the view kind stays the changed one";

    // Ctrl+Tab: legacy fonts to fonts, images pass over the kinds without views.
    frame->RunCommand(cmd::ID_BROWSER_SHOW_VARANOX_FONTS);
    EXPECT_TRUE(frame->HandleKey(Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_EQ(frame->AssetType(), ab::kAssetFonts);
    EXPECT_TRUE(frame->HandleKey(Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_EQ(frame->AssetType(), ab::kAssetMessages);
    EXPECT_TRUE(frame->HandleKey(Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_EQ(frame->AssetType(), ab::kAssetVaranox) << "images and stills have no views here";
    EXPECT_FALSE(frame->HandleKey(Qt::Key_Tab, Qt::NoModifier));
}

TEST_F(BrowserFrame, IconSizesReachTheIconViewsCells)
{
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    auto* icons = dynamic_cast<ab::CBrowserIconView*>(frame->View(ab::kAssetFonts, ab::kViewIcons));
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->List()->CellSize(), ab::kCellMedium);
    frame->RunCommand(cmd::ID_BROWSER_SMALL_ICONS);
    EXPECT_EQ(icons->List()->CellSize(), ab::kCellSmall);
    EXPECT_EQ(frame->IconSize(), ab::kHintSmallIcons);
    auto* iconText = dynamic_cast<ab::CBrowserIconView*>(frame->View(ab::kAssetFonts, ab::kViewIconText));
    EXPECT_EQ(iconText->List()->CellSize(), ab::kCellLarge) << "icon-and-text rows are always large";
}

TEST_F(BrowserFrame, TheMainWindowsBarCommandsShowAndHideTheirBars)
{
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    frame->show();
    QApplication::processEvents();
    const struct
    {
        uint32_t command;
        const char* title;
    } bars[] = {{cmd::ID_VIEW_BROWSER_COMMANDS_BAR, "Browser Commands"},
                {cmd::ID_VIEW_BROWSER_ASSETS_BAR, "Browser Assets"},
                {cmd::ID_VIEW_BROWSER_PAGES_BAR, "Browser Page Navigation"}};
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.title);
        auto* toolBar = frame->findChild<QToolBar*>(QString::fromLatin1(bar.title));
        ASSERT_NE(toolBar, nullptr);
        EXPECT_TRUE(frame->IsCommandEnabled(bar.command));
        EXPECT_TRUE(frame->IsCommandChecked(bar.command));
        ASSERT_TRUE(frame->RunCommand(bar.command));
        EXPECT_TRUE(toolBar->isHidden());
        EXPECT_FALSE(frame->IsCommandChecked(bar.command));
        ASSERT_TRUE(frame->RunCommand(bar.command));
        EXPECT_FALSE(toolBar->isHidden());
        EXPECT_TRUE(frame->IsCommandChecked(bar.command));
    }
    EXPECT_FALSE(frame->RunCommand(cmd::ID_VIEW_HTML_BAR)) << "not one of the browser's bars";
}

TEST_F(BrowserFrame, AShownFrameShowsItsBodyAndItsViewFillsIt)
{
    StoreMessages(40);
    auto frame = OpenFrame(StoreKey(1, 1, 2027));
    ASSERT_NE(frame, nullptr);
    frame->resize(400, 500);
    frame->show();
    QApplication::processEvents();
    ASSERT_TRUE(frame->widget()->isVisible()) << "the body is shown with the frame";
    EXPECT_FALSE(frame->widget()->isWindow());
    auto* icons = dynamic_cast<ab::CBrowserIconView*>(frame->ActiveView());
    ASSERT_NE(icons, nullptr);
    EXPECT_TRUE(icons->isVisible());
    EXPECT_GT(icons->width(), 200);
    EXPECT_GT(icons->height(), 200);
    EXPECT_GT(icons->List()->LastVisibleItem(), icons->List()->FirstVisibleItem())
        << "more than one cell is visible";
}

TEST_F(BrowserFrame, DownOnTheLastRowOfAReportLoadsTheNextPage)
{
    StoreMessages(250);
    auto frame = OpenFrame(StoreKey(1, 0, 2027));
    ASSERT_NE(frame, nullptr);
    frame->SetFetchSize(100);
    frame->resize(400, 500);
    frame->show();
    frame->RunCommand(cmd::ID_BROWSER_FIRST_PAGE);
    auto* report = dynamic_cast<ab::CBrowserTextView*>(frame->ActiveView());
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->Model()->Count(), 100);
    report->SelectRow(50);
    EXPECT_FALSE(report->HandleKey(Qt::Key_Down)) << "inside the page the list moves itself";
    report->SelectRow(99);
    const int32_t lastKey = report->CurrentKey();
    ASSERT_TRUE(report->HandleKey(Qt::Key_Down));
    EXPECT_EQ(frame->Document()->MessageCriteria().offset, 1);
    const std::vector<int32_t> rows = report->SelectedRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(report->Model()->Row(rows[0])->texts[0], QStringLiteral("Message 101"));
    EXPECT_NE(report->CurrentKey(), lastKey);
}

TEST_F(BrowserFrame, DownOnTheLastIconLoadsTheNextPage)
{
    StoreMessages(250);
    auto frame = OpenFrame(StoreKey(1, 1, 2028));
    ASSERT_NE(frame, nullptr);
    frame->SetFetchSize(100);
    frame->resize(400, 500);
    frame->show();
    frame->RunCommand(cmd::ID_BROWSER_FIRST_PAGE);
    auto* icons = dynamic_cast<ab::CBrowserIconView*>(frame->ActiveView());
    ASSERT_NE(icons, nullptr);
    ASSERT_EQ(icons->List()->GetItemCount(), 100);
    icons->List()->SetCurrentItem(99);
    ASSERT_TRUE(icons->OnNavigationKey(Qt::Key_Right));
    EXPECT_EQ(frame->Document()->MessageCriteria().offset, 100);
    const auto* cell = icons->List()->PageModel()->Cell(icons->List()->GetCurrentItem());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->name, QStringLiteral("Message 101"));
}

} // namespace
