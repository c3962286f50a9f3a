// The clip server's still and clip views in a browser window's view stack:
// shown for the first time they load their list and fetch the visible
// cells' pictures; a right click shows the entry's lines read from the
// server; the views share the window's catalogues.

#include "BrowserDocFixture.h"
#include "ClipServerTestServer.h"

#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/browserviews/clipserver/QueltaClipIconView.h"
#include "assetbrowser/catalogues/BrowserCatalogues.h"
#include "document/commands/CommandIds.h"
#include "ui/controls/AssetDrop.h"
#include "views/drops/BrowserBitmapDropTarget.h"

#include <QUrl>

#include <QMimeData>

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using orvia::assetbrowser::CBrowserCatalogues;
using orvia::assetbrowser::CBrowserPopupMenu;
using orvia::assetbrowser::CBrowserQueltaClipIconView;
using orvia::assetbrowser::CBrowserQueltaIconView;

class ClipServerViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start());
        for (int i = 1; i <= 60; ++i) {
            orvia::sim::SimStill still = orvia::test::ColourStill(0, 128, 0, "Still " + std::to_string(i));
            sim.server.PutStill(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')).toStdString(), still);
        }
        orvia::sim::SimClip clip;
        clip.event = 0;
        clip.info = {"Goal", "Main", "Crowd", "", "", "", "60", "Key", "", "", "", "", "30"};
        clip.thumbnail.assign(133 * 100 * 4, '\x40');
        sim.server.PutClip("Goal", clip);
        stackOwner = std::make_unique<QWidget>();
        stackOwner->resize(420, 260);
    }

    std::vector<QStringList> MenuTexts(CBrowserPopupMenu& menu) const
    {
        std::vector<QStringList> texts;
        QStringList enabled;
        QStringList greyed;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            (action->isEnabled() ? enabled : greyed).push_back(action->text());
        }
        return {enabled, greyed};
    }

    int32_t CellsWithPictures(const CBrowserQueltaIconView& view) const
    {
        int32_t n = 0;
        for (int row = 0; row < view.List()->PageModel()->Count(); ++row)
            n += view.List()->PageModel()->Cell(row)->thumbnail.isNull() ? 0 : 1;
        return n;
    }

    orvia::test::CBrowserClipServer sim;
    std::unique_ptr<QWidget> stackOwner;
};

TEST_F(ClipServerViews, TheStillsViewLoadsWhenShownAndFillsOnlyItsVisibleCells)
{
    auto* view = new CBrowserQueltaIconView(nullptr, stackOwner.get());
    view->OnInitialUpdate();
    EXPECT_TRUE(sim.RequestsOf("LIST").empty()) << "nothing before the window shows it";
    view->resize(stackOwner->size());
    stackOwner->show();
    view->show();
    ASSERT_EQ(view->RecordList(), &CBrowserCatalogues::Of(stackOwner.get())->Stills());
    ASSERT_EQ(view->List()->PageModel()->Count(), 60);
    const int32_t visible = view->List()->LastVisibleItem() - view->List()->FirstVisibleItem() + 1;
    ASSERT_GT(visible, 0);
    ASSERT_LT(visible, 60);
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return CellsWithPictures(*view) == visible; }));
    orvia::test::ProcessEventsUntil([] { return false; }, 100);
    EXPECT_EQ(CellsWithPictures(*view), visible) << "only the visible cells";
    EXPECT_EQ(sim.RequestsOf("THUMB").size(), static_cast<size_t>(visible));
    EXPECT_EQ(sim.RequestsOf("LIST").size(), 1u);

    CBrowserPopupMenu menu;
    view->PrepareContextMenu(2, menu);
    const std::vector<QStringList> texts = MenuTexts(menu);
    EXPECT_TRUE(texts[1].contains(QStringLiteral("&Edit...")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("&Delete")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Descr: Still 3")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Update")));
    EXPECT_EQ(view->List()->GetCurrentItem(), 2) << "the cell under the click becomes current";

    // A still is dragged as the still server's asset.
    std::unique_ptr<QMimeData> drag(view->DragData(4));
    ASSERT_NE(drag, nullptr);
    const std::optional<orvia::ui::DroppedAsset> asset = orvia::ui::ReadDroppedAsset(*drag);
    ASSERT_TRUE(asset.has_value());
    EXPECT_EQ(asset->name, "5");
    EXPECT_EQ(asset->location, "Quelta");
}

TEST_F(ClipServerViews, TheClipsViewShowsAClipsStreamsAndItsPictureComesThroughTheDdr)
{
    auto* stills = new CBrowserQueltaIconView(nullptr, stackOwner.get());
    auto* clips = new CBrowserQueltaClipIconView(nullptr, stackOwner.get());
    stills->OnInitialUpdate();
    clips->OnInitialUpdate();
    clips->resize(stackOwner->size());
    stills->hide();
    stackOwner->show();
    clips->show();
    ASSERT_EQ(clips->List()->PageModel()->Count(), 1);
    EXPECT_EQ(clips->List()->PageModel()->Cell(0)->name, "Goal");
    EXPECT_EQ(stills->List()->PageModel()->Count(), 0) << "the stills stay unloaded until shown";
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return CellsWithPictures(*clips) == 1; }));
    EXPECT_EQ(sim.RequestsOf("THUMB")[0], (orvia::clipserver::Fields{"THUMB", "CLIPS", "0"}))
        << "a clip's name that is not a number asks for file 0";

    CBrowserPopupMenu menu;
    clips->PrepareContextMenu(0, menu);
    EXPECT_EQ(MenuTexts(menu)[1], (QStringList{"Descr: Goal", "Strm 1: Main", "S1 Audio 1: Crowd", "Strm 2: Key",
                                               "Duration: 02:00"}));
    EXPECT_EQ(clips->DragData(0), nullptr) << "clips are not dragged";
    CBrowserPopupMenu none;
    clips->PrepareContextMenu(5, none);
    EXPECT_TRUE(none.actions().isEmpty()) << "a click beside the records shows nothing";
}

class ClipServerViewDrops : public orvia::test::CBrowserDocFixture
{
};

TEST_F(ClipServerViewDrops, PictureFilesDroppedOnTheViewsBecomeImagesAndStillsOfOtherWindowsDoNothing)
{
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    QWidget owner;
    auto* stills = new CBrowserQueltaIconView(document.get(), &owner);
    auto* clips = new CBrowserQueltaClipIconView(document.get(), &owner);
    const QString picture = m_env.File("dropped.png");
    QImage(16, 12, QImage::Format_RGB32).save(picture, "PNG");

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(picture)});
    ASSERT_TRUE(stills->DropTarget()->Drop(&files, {}));
    ASSERT_EQ(document->Bitmaps().size(), 1u) << "the window's image import took the file";
    EXPECT_EQ(document->Bitmaps().front().pathAndFile, picture);
    ASSERT_TRUE(clips->DropTarget()->Drop(&files, {}));
    EXPECT_EQ(document->Bitmaps().size(), 2u) << "files are taken on clips too";

    // A still dragged out of another browser window is nothing to add.
    QMimeData still;
    still.setData(QStringLiteral("OrviaQuelta"),
                  orvia::ui::WriteDroppedAsset(orvia::ui::DroppedAsset{QStringLiteral("5"), QStringLiteral("Quelta")}));
    EXPECT_EQ(stills->DropTarget()->DragOver(&still, {}), Qt::IgnoreAction);
    stills->DropTarget()->Drop(&still, {});
    EXPECT_TRUE(clips->DropTarget()->Formats().empty()) << "no still is taken on clips";
    EXPECT_EQ(document->Bitmaps().size(), 2u);
}

} // namespace
