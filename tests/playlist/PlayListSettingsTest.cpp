// The playlist panel's settings in the registry, the scroll units of the
// configuration dialog, and the column set-up string.

#include "platform/registry/RegistryStore.h"
#include "playlist/settings/PlayListColumnSetup.h"
#include "playlist/settings/PlayListConfig.h"
#include "playlist/settings/PlayListSettings.h"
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

} // namespace playlist_settings_test
