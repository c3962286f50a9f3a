// The playlist font scripts set through "Themes.Playlist.Font.*": the grid
// draws its cells in it at the font's line height.

#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/grid/PlayListButton.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/lines/ColumnInfo.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/settings/PlayListTheme.h"
#include "support/WidgetApplication.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace playlist_font_test {

using orvia::playlist::CPlayListCtrl;
using orvia::playlist::CPlayListDialog;
using orvia::playlist::CPlayListTheme;
namespace field = orvia::playlist::field;

class PlayListFont : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    }
    std::unique_ptr<CPlayListDialog> NewPanel()
    {
        auto panel = std::make_unique<CPlayListDialog>(nullptr);
        panel->resize(800, 360);
        panel->Initialise(true, [](bool) {});
        return panel;
    }
    CPlayListTheme m_theme;
    orvia::ScopedService<CPlayListTheme> m_service{&m_theme};
};

TEST_F(PlayListFont, WithoutAFaceNameTheStandardLineHeight)
{
    const auto panel = NewPanel();
    EXPECT_EQ(panel->Grid()->ItemHeight(), CPlayListCtrl::kItemHeight);
}

TEST_F(PlayListFont, AFontGivesItsLineHeightToDrawingAndClicks)
{
    m_theme.SetFontName(QStringLiteral("  DejaVu Sans "));
    m_theme.SetFontSize(10);
    const auto panel = NewPanel();
    CPlayListCtrl& grid = *panel->Grid();
    // 10 points: 10 x 1.35 rounded (14), + 11.
    ASSERT_EQ(grid.ItemHeight(), 25);
    int x = 0;
    for (const auto& column : grid.Body().Columns()) {
        if (column.fieldIndex == field::kFileName)
            x = column.left + 5;
    }
    // Row 1 lies from y 25 to 49; standard 20-pixel rows would put y 45 in row 2.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(x, 45));
    EXPECT_EQ(grid.CursorRow(), 1);
}

TEST_F(PlayListFont, TheFrameFitsTheHeaderRow)
{
    QWidget frame;
    frame.resize(1400, 400);
    auto* panel = new CPlayListDialog(&frame);
    panel->setGeometry(10, 0, 1380, 400);
    panel->Initialise(true, [](bool) {});
    CPlayListCtrl& grid = *panel->Grid();
    int first = -1;
    int last = -1;
    for (const auto& column : grid.Body().Columns()) {
        const auto* button = panel->HeaderButton(column.fieldIndex);
        if (!button || button->isHidden())
            continue;
        if (first < 0)
            first = button->geometry().left();
        last = button->geometry().right() + 1;
    }
    ASSERT_GT(last, first);
    const int around = frame.width() - grid.width();
    panel->FitFrameToColumns(frame);
    EXPECT_EQ(frame.width(), around + last - first);
    EXPECT_EQ(frame.height(), 400);
}

} // namespace playlist_font_test
