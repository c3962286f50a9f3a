// The title line of an output's view and the buffer's antialiasing words
// behind it: the message label, the base message, the modified mark, the
// messages folder on the current buffer, the buffer's name and the
// antialiasing suffixes.

#include "core/preferences/Preferences.h"
#include "output/playout/PlayoutTestSupport.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

namespace {

using orvia::CFrameBuffer;

TEST(AntialiasWords, ModesSamplesAndQuality)
{
    const struct
    {
        int32_t mode;
        int32_t samples;
        bool nicest;
    } cases[] = {{0, 0, false}, {1, 2, false}, {2, 2, true}, {3, 4, false}, {4, 4, true}, {5, 8, false}, {6, 8, true}};
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 1);
    for (const auto& c : cases) {
        fb.SetAntialiasSetting(c.mode);
        EXPECT_EQ(fb.GetAntialiasSamples(), c.samples) << c.mode;
        EXPECT_EQ(fb.GetAntialiasQuality(), c.nicest) << c.mode;
    }
    fb.SetAntialiasSetting(9);
    EXPECT_EQ(fb.GetAntialiasSetting(), 6) << "a mode outside 0 to 8 keeps the present one";
    fb.SetAntialiasSamples(4);
    EXPECT_EQ(fb.GetAntialiasSetting(), 4) << "the nicest filter is kept";
    fb.SetAntialiasQuality(false);
    EXPECT_EQ(fb.GetAntialiasSetting(), 3);
    fb.SetAntialiasSamples(3);
    EXPECT_EQ(fb.GetAntialiasSetting(), 0) << "no mode has 3 samples";
    fb.SetAntialiasQuality(true);
    EXPECT_EQ(fb.GetAntialiasSetting(), 0) << "mode 0 has no filter to choose";
}

class ViewTitle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_preferences.SetStoredAssetPath(orvia::AssetKind::Messages, QStringLiteral("/air/messages"));
        m_item = orvia::test::NewPlayItem();
        m_item->SetFilePath(QStringLiteral("/air/messages/0042.orv"));
        ASSERT_GE(m_fb.GetCanvasSceneManager()->AddScene(m_item, 0x200, true), 0);
    }

    orvia::CPreferences m_preferences;
    orvia::ScopedService<orvia::CPreferences> m_service{&m_preferences};
    orvia::test::TimedOutput m_fb{orvia::test::kStandard720p, {50, 1}, 1};
    orvia::CPlayItem* m_item = nullptr;
};

TEST_F(ViewTitle, TheCurrentBufferShowsItsMessageFolderAndMarks)
{
    const QString name = m_fb.GetName();
    const QString folder = m_preferences.GetAssetPath(orvia::AssetKind::Messages);
    EXPECT_EQ(m_fb.GetViewTitle(), QStringLiteral("Msg: 42   Dir: %1   %2").arg(folder, name));
    m_item->SetModified(true);
    m_item->SetBasePath(QStringLiteral("/air/templates/0007.orv"));
    EXPECT_EQ(m_fb.GetViewTitle(), QStringLiteral("Msg: 42  Base: 7*   Dir: %1   %2").arg(folder, name));
    m_fb.SetAntialiasOn(true);
    m_fb.SetAntialiasSetting(4);
    EXPECT_EQ(m_fb.GetViewTitle(),
              QStringLiteral("Msg: 42  Base: 7*   Dir: %1   %2 : Full Scene Antialias Active- [4x]").arg(folder, name));
}

TEST_F(ViewTitle, SuffixesOfEachMode)
{
    const struct
    {
        int32_t mode;
        const char* suffix;
    } cases[] = {{0, ""}, {1, "- [2x]"}, {2, "- [2x]"}, {5, "- [8x]"}, {7, "- [16x]"}, {8, "- [16x]"}};
    for (const auto& c : cases) {
        m_fb.SetAntialiasSetting(c.mode);
        EXPECT_TRUE(m_fb.GetViewTitle().endsWith(m_fb.GetName() + QString::fromLatin1(c.suffix))) << c.mode;
    }
}

} // namespace
