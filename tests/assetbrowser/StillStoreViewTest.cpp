// The still store's view in a browser window: its first page loads when the
// view is shown, every still of the page gets its picture, Page Down and
// Home page through the store (a new page stopping the old page's run), and
// a right click updates the still's owner, size and category.

#include "ClipServerTestServer.h"

#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/browserviews/stillstore/QuantelIconView.h"
#include "assetbrowser/catalogues/BrowserCatalogues.h"
#include "core/security/ProtectedPassword.h"
#include "devices/stillstore/StillStoreBrowse.h"
#include "support/FtpTestServer.h"

#include <QBuffer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using orvia::assetbrowser::CBrowserCatalogues;
using orvia::assetbrowser::CBrowserQuantelIconView;
using orvia::test::FtpTestServer;

class StillStoreView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::EnsureBrowserTestApplication();
        if (!ftp.Running())
            GTEST_SKIP() << "no loopback FTP server: " << ftp.Error();
        std::string list;
        for (int i = 1; i <= 20; ++i) {
            const std::string id = "0." + std::to_string(i) + ".0";
            list += id + "\tNews " + std::to_string(i) + "\tdesk" + std::to_string(i) + "\tPAL\t2\t0\t720\t576\t\n";
            ftp.MakeFile("0/" + id + ".png", orvia::test::PngOfColour(qRgb(10 * i, 0, 0), 36, 24));
        }
        ftp.MakeFile("0/stills.lst", list);
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        const QString section = QString::fromLatin1(orvia::stillstore::kStillStoreSection);
        store.WriteProfileString(section, QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1:%1").arg(ftp.Port()));
        store.WriteProfileString(section, QStringLiteral("Username"), QString::fromLatin1(FtpTestServer::kUser));
        std::string password = FtpTestServer::kPassword;
        ASSERT_TRUE(orvia::ProtectPassword(password));
        store.WriteProfileString(section, QStringLiteral("Password"), QString::fromStdString(password));
        stackOwner = std::make_unique<QWidget>();
        stackOwner->resize(400, 300);
    }

    bool AllPictures(const CBrowserQuantelIconView& view) const
    {
        const auto* model = view.List()->PageModel();
        for (int row = 0; row < model->Count(); ++row) {
            if (model->Cell(row)->thumbnail.isNull())
                return false;
        }
        return model->Count() > 0;
    }

    FtpTestServer ftp;
    std::unique_ptr<QWidget> stackOwner;
};

TEST_F(StillStoreView, APageLoadsWhenShownAndPagesWithTheKeys)
{
    auto* view = new CBrowserQuantelIconView(nullptr, stackOwner.get());
    view->OnInitialUpdate();
    view->resize(stackOwner->size());
    stackOwner->show();
    view->show();
    ASSERT_EQ(view->List()->PageModel()->Count(), 15);
    EXPECT_EQ(view->List()->PageModel()->Cell(0)->name, "News 1");
    EXPECT_EQ(CBrowserCatalogues::Of(stackOwner.get())->StoreTitle(), QStringLiteral("Still Store 127.0.0.1:%1").arg(ftp.Port()));
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return AllPictures(*view); }, 30000))
        << "every still of the page, visible or not";

    EXPECT_TRUE(view->OnNavigationKey(Qt::Key_PageDown));
    ASSERT_EQ(view->List()->PageModel()->Count(), 5);
    EXPECT_EQ(view->List()->PageModel()->Cell(0)->name, "News 16");
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return AllPictures(*view); }, 30000));
    EXPECT_EQ(qRed(view->List()->PageModel()->Cell(0)->thumbnail.pixel(5, 5)), 160) << "the new page's own picture";
    EXPECT_TRUE(view->OnNavigationKey(Qt::Key_Home));
    EXPECT_EQ(view->List()->PageModel()->Cell(0)->name, "News 1");
    EXPECT_TRUE(view->OnNavigationKey(Qt::Key_End)) << "End keeps the page";
    EXPECT_EQ(view->List()->PageModel()->Count(), 15);
}

TEST_F(StillStoreView, ARightClickUpdatesTheStillsOwnerSizeAndCategory)
{
    auto* view = new CBrowserQuantelIconView(nullptr, stackOwner.get());
    view->OnInitialUpdate();
    view->resize(stackOwner->size());
    stackOwner->show();
    view->show();
    ASSERT_EQ(view->RecordList()->size(), 15u);
    orvia::assetbrowser::CBrowserPopupMenu menu;
    view->PrepareContextMenu(4, menu);
    QStringList lines;
    for (QAction* action : menu.actions())
        lines.push_back(action->text());
    EXPECT_EQ(lines.value(0), "File ID : 0.5.0");
    EXPECT_EQ(lines.value(2), "Size : 720 x 576");
    const orvia::assetbrowser::QueltaRecord& record = (*view->RecordList())[4];
    EXPECT_EQ(record.owner, "desk5");
    EXPECT_EQ(record.size, "720 x 576");
    EXPECT_EQ(record.category, "PAL");
}

} // namespace
