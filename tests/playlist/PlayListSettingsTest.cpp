// The playlist panel's settings in the registry, the scroll units of the
// configuration dialog, and the column set-up string.

#include "platform/registry/RegistryStore.h"
#include "playlist/settings/PlayListColumnSetup.h"
#include "playlist/settings/PlayListConfig.h"
#include "playlist/settings/PlayListSettings.h"
#include "playlist/settings/PlayListTheme.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace playlist_settings_test {

using orvia::playlist::CPlayListConfig;
using orvia::playlist::CPlayListSettings;

const QString kPreference = QStringLiteral("Preference");

class PlayListSettingsStore : public ::testing::Test
{
protected:
    orvia::test::TempDir m_dir;
    CRegistryStore m_store{m_dir.file("registry.reg")};
};

TEST_F(PlayListSettingsStore, AFreshRegistryGetsTheDefaults)
{
    CPlayListSettings settings;
    settings.LoadSave(m_store, false);
    EXPECT_EQ(m_store.GetDword(kPreference, QStringLiteral("PLAYLIST TAKE GPI"), 0), 0xFFFFFFFFU);
    EXPECT_EQ(m_store.GetDword(kPreference, QStringLiteral("PLAYLIST LINE UP GPI"), 0), 0xFFFFFFFFU);
    EXPECT_EQ(m_store.GetDword(kPreference, QStringLiteral("PLAYLIST LINE DOWN GPI"), 0), 0xFFFFFFFFU);
    EXPECT_EQ(m_store.GetDword(kPreference, QStringLiteral("PLAYLIST TAKE KEY"), 0), 63U << 16);
    EXPECT_EQ(m_store.GetDword(kPreference, QStringLiteral("PLAYLIST FLAGS"), 7), 0U);
    EXPECT_EQ(m_store.GetDword(kPreference, QStringLiteral("PLAYLIST SCROLL OFFSET"), 0), 50U);
    // The default line is written only by "set as default line".
    EXPECT_FALSE(m_store.GetValue(kPreference, QStringLiteral("PLAYLIST EFFECT")));
}

TEST_F(PlayListSettingsStore, GpisAndScrollOffsetOutOfRangeAreIgnored)
{
    struct Case
    {
        uint32_t stored;
        int32_t taken;
    };
    for (const Case c : {Case{0, -1}, Case{65, -1}, Case{64, 64}, Case{1, 1}}) {
        m_store.SetDword(kPreference, QStringLiteral("PLAYLIST TAKE GPI"), c.stored);
        CPlayListSettings settings;
        settings.LoadSave(m_store, false);
        EXPECT_EQ(settings.takeGpi, c.taken) << c.stored;
    }
    m_store.SetDword(kPreference, QStringLiteral("PLAYLIST SCROLL OFFSET"), 101);
    CPlayListSettings settings;
    settings.LoadSave(m_store, false);
    EXPECT_EQ(settings.scrollOffset, 50);
}

TEST_F(PlayListSettingsStore, KeyFlagsAndDefaultLineRoundTrip)
{
    CPlayListSettings saved;
    saved.takeKey = 0x3C;
    saved.takeCtrl = true;
    saved.takeShift = true;
    saved.enablePreview = true;
    saved.cueClip = true;
    saved.scrollOffset = 30;
    saved.defaults.control = "Delay";
    saved.defaults.channel = std::string(300, 'c');
    saved.LoadSave(m_store, true);
    saved.LoadSaveLineDefaults(m_store, true);
    EXPECT_EQ(m_store.GetDword(kPreference, QStringLiteral("PLAYLIST TAKE KEY"), 0), (0x3CU << 16) | 4U | 1U);
    EXPECT_EQ(m_store.GetDword(kPreference, QStringLiteral("PLAYLIST FLAGS"), 0), 8U | 1U);
    CPlayListSettings read;
    read.LoadSave(m_store, false);
    EXPECT_EQ(read.takeKey, 0x3C);
    EXPECT_TRUE(read.takeCtrl);
    EXPECT_FALSE(read.takeAlt);
    EXPECT_TRUE(read.takeShift);
    EXPECT_TRUE(read.enablePreview);
    EXPECT_TRUE(read.cueClip);
    EXPECT_FALSE(read.autoPreview);
    EXPECT_EQ(read.scrollOffset, 30);
    EXPECT_EQ(read.defaults.control, "Delay");
    // A text longer than the stored buffer holds is cut to 255 bytes.
    EXPECT_EQ(read.defaults.channel.size(), 255U);
}

TEST(PlayListConfigScroll, UnitChangesTruncate)
{
    EXPECT_EQ(CPlayListConfig::ConvertScrollValue(50, false), 20);
    EXPECT_EQ(CPlayListConfig::ConvertScrollValue(40, true), 100);
    EXPECT_EQ(CPlayListConfig::ConvertScrollValue(3, true), 7);
}

TEST(PlayListConfigScroll, RowsKeptFromTheTop)
{
    CPlayListSettings settings;
    settings.scrollPercent = true;
    settings.scrollOffset = 50;
    EXPECT_EQ(settings.ScrollRows(21), 10);
    settings.scrollPercent = false;
    settings.scrollOffset = 40;
    EXPECT_EQ(settings.ScrollRows(10), 9);
    settings.scrollOffset = 3;
    EXPECT_EQ(settings.ScrollRows(10), 2);
}

TEST(PlayListColumnSetup, CustomHiddenAndWidths)
{
    std::vector<orvia::playlist::ColumnInfo> columns = orvia::playlist::StandardColumns(4);
    orvia::playlist::ApplyColumnSetup(columns, "C:Notes,H:Speed,S:File Name;200,");
    const auto header = [&](int32_t field) -> const orvia::playlist::ColumnInfo& {
        for (const auto& column : columns) {
            if (column.fieldIndex == field)
                return column;
        }
        return columns.front();
    };
    ASSERT_EQ(columns.size(), 11U);
    EXPECT_EQ(columns.back().fieldIndex, 10);
    EXPECT_EQ(columns.back().header, QStringLiteral("Notes"));
    EXPECT_TRUE(columns.back().visible);
    EXPECT_FALSE(header(orvia::playlist::field::kSpeed).visible);
    EXPECT_EQ(header(orvia::playlist::field::kFileName).Width(), 200);
    // The columns after a resized one follow it.
    EXPECT_EQ(header(orvia::playlist::field::kChannel).left, header(orvia::playlist::field::kFileName).right);
}

TEST(PlayListColumnSetup, BadItemsAreSkipped)
{
    const auto parsed = orvia::playlist::ParseColumnSetup(" S:Line;0, S:Effect;1024, H: speed ,C:A,C:B,C:C,C:D,C:E,S:X");
    EXPECT_TRUE(parsed.widths.empty());
    ASSERT_EQ(parsed.hidden.size(), 1U);
    EXPECT_EQ(parsed.hidden.front(), QStringLiteral("speed"));
    EXPECT_EQ(parsed.custom.size(), 4U);
}

// A playlist font's header row: the standard headers scaled and laid one
// pixel apart from the header offset; no offset, no change.
TEST(PlayListColumnSetup, HeadersLaidOutForAPlaylistFont)
{
    namespace field = orvia::playlist::field;
    orvia::playlist::CPlayListTheme theme;
    theme.SetFontName(QStringLiteral("DejaVu Sans"));
    theme.SetFontSize(10);
    theme.RebuildFont();
    // 10 x 1.25 rounds to 13: the offset 7; 10 x 1.35 rounds to 14: lines of 25.
    ASSERT_EQ(theme.HeaderOffset(), 7);
    ASSERT_EQ(theme.LineHeight(), 25);
    std::vector<orvia::playlist::ColumnInfo> columns = orvia::playlist::StandardColumns(4);
    orvia::playlist::LayOutHeadersForFont(columns, theme.HeaderOffset(), theme.FontSize());
    struct Expected
    {
        int32_t field;
        int32_t left;
        int32_t width;
    };
    // Line 48 x 15 / 14, the others x 11 / 9, Channel unchanged.
    const Expected expected[] = {{field::kLine, 7, 51},       {field::kControl, 59, 134}, {field::kParameter, 194, 122},
                                 {field::kEffect, 317, 159},  {field::kSpeed, 477, 61},   {field::kFileName, 539, 269},
                                 {field::kChannel, 809, 64}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.field);
        const auto& column = columns[static_cast<size_t>(e.field)];
        EXPECT_EQ(column.left, e.left);
        EXPECT_EQ(column.Width(), e.width);
    }
    EXPECT_EQ(columns[field::kInTime].Width(), 0) << "a hidden column keeps its empty place";

    const std::vector<orvia::playlist::ColumnInfo> standard = orvia::playlist::StandardColumns(4);
    std::vector<orvia::playlist::ColumnInfo> unchanged = standard;
    orvia::playlist::LayOutHeadersForFont(unchanged, 0, 10);
    for (size_t i = 0; i < standard.size(); ++i) {
        EXPECT_EQ(unchanged[i].left, standard[i].left);
        EXPECT_EQ(unchanged[i].right, standard[i].right);
    }
    EXPECT_EQ(orvia::playlist::CPlayListTheme::Scaled(-7, 3, 2), -11) << "half away from zero";
}

} // namespace playlist_settings_test
