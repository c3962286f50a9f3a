// A playlist's header row through the program: a playlist font an
// automation client sets lays the header buttons out for it; the column
// set-up comes from the preference "PLAYLIST COLUMNS", and a client's
// custom playlist definition replaces it for every later playlist.

#include "app/OrviaApp.h"
#include "automation/root/OrviaObject.h"
#include "document/commands/CommandIds.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/grid/PlayListButton.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/lines/ColumnInfo.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/view/PlayListDoc.h"
#include "playlist/view/PlayListView.h"
#include "playlist/view/PlaylistDocTemplate.h"
#include "support/app/InProcessProgram.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include <cstdlib>

#include <gtest/gtest.h>

namespace playlist_header_layout_test {

namespace field = orvia::playlist::field;
using orvia::playlist::CPlayListDialog;
using orvia::playlist::CPlaylistDocTemplate;

CPlayListDialog* OpenedPanel(CPlaylistDocTemplate& playlists)
{
    return playlists.Document() && playlists.Document()->GetView() ? playlists.Document()->GetView()->Panel()
                                                                    : nullptr;
}

// The header texts of the visible columns, in order.
QStringList Headers(const CPlayListDialog& panel)
{
    QStringList headers;
    for (const auto& column : panel.Grid()->Body().Columns()) {
        if (column.visible)
            headers.append(column.header);
    }
    return headers;
}

bool CloseOpenPlaylist(CPlaylistDocTemplate& playlists)
{
    const bool closed = playlists.ClosePlayList();
    QCoreApplication::processEvents();
    return closed;
}

class OrviaAppPlaylistHeader : public orvia::test::InProcessProgramTest
{
};

TEST_F(OrviaAppPlaylistHeader, AFontLaysTheHeaderOutAndTheColumnSetUpComesFromSettingsThenFromAClient)
{
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    auto* playlists = orvia::Service<CPlaylistDocTemplate>();
    ASSERT_NE(playlists, nullptr);
    auto* root = new orvia::automation::COrviaObject;

    // A client sets the playlist font: 10 points give lines of 25 pixels
    // and a header offset of 7.
    root->SetProperty("Themes.Playlist.Font.Name", orvia::Variant::FromString(QStringLiteral("DejaVu Sans")));
    root->SetProperty("Themes.Playlist.Font.Size", orvia::Variant::FromString(QStringLiteral("10")));
    ASSERT_TRUE(App().OnCommand(orvia::cmd::ID_WINDOW_PLAYLIST));
    CPlayListDialog* panel = OpenedPanel(*playlists);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Grid()->ItemHeight(), 25);
    const orvia::playlist::CPlayListButton* line = panel->HeaderButton(field::kLine);
    const orvia::playlist::CPlayListButton* control = panel->HeaderButton(field::kControl);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(control, nullptr);
    const int gridLeft = panel->Grid()->x() + panel->Grid()->viewport()->x();
    EXPECT_EQ(line->geometry().left(), gridLeft + 7);
    EXPECT_EQ(line->geometry().width(), 51) << "48 pixels x 15 / 14";
    EXPECT_EQ(control->geometry().left(), line->geometry().right() + 2) << "one pixel between headers";
    EXPECT_EQ(control->geometry().width(), 134) << "110 pixels x 11 / 9";
    // The taller lines move the list down by 3 pixels under a taller header row.
    EXPECT_EQ(panel->Grid()->y(), line->geometry().bottom() + 1);
    EXPECT_EQ(line->geometry().height(), CPlayListDialog::kHeaderHeight + 3);
    EXPECT_EQ(Headers(*panel).size(), 7);
    ASSERT_TRUE(CloseOpenPlaylist(*playlists));

    // The site's column set-up in the preferences.
    orvia::ServiceOrDefault<CRegistryStore>().SetString(QStringLiteral("Preference"),
                                                        QString::fromLatin1(CPlaylistDocTemplate::kColumnSetupValue),
                                                        QStringLiteral("C:Notes,H:Speed,"));
    ASSERT_TRUE(App().OnCommand(orvia::cmd::ID_WINDOW_PLAYLIST));
    panel = OpenedPanel(*playlists);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Headers(*panel), QStringList({"Line", "Control", "Parameter", "Effect", "File Name", "Channel", "Notes"}));
    EXPECT_EQ(panel->Grid()->Body().ColumnCount(), field::kStandardCount + 1);
    ASSERT_NE(panel->HeaderButton(field::kStandardCount), nullptr);
    EXPECT_EQ(panel->HeaderButton(field::kStandardCount)->text(), QStringLiteral("Notes"));
    ASSERT_TRUE(CloseOpenPlaylist(*playlists));

    // A client's custom playlist: its definition holds for the playlists made after it.
    orvia::CDispatchObject* custom = root->CreateCustomPlaylist(QStringLiteral("Scores"),
                                                                QStringLiteral("C:Home,C:Away,"), orvia::Variant());
    ASSERT_NE(custom, nullptr);
    custom->Release();
    panel = OpenedPanel(*playlists);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Headers(*panel).mid(7), QStringList({"Home", "Away"}));
    ASSERT_TRUE(CloseOpenPlaylist(*playlists));
    ASSERT_TRUE(App().OnCommand(orvia::cmd::ID_WINDOW_PLAYLIST));
    panel = OpenedPanel(*playlists);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Headers(*panel).mid(7), QStringList({"Home", "Away"}));

    root->Release();
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(false);
}

} // namespace playlist_header_layout_test
