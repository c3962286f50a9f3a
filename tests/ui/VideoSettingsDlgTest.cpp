// The video input settings dialog by its use: the caption, the one source
// entry of the output, which size controls are shown and enabled, and what
// OK hands back.

#include "ui/dialogs/VideoSettingsDlg.h"

#include "output/framebuffer/FrameBuffer.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<orvia::CFrameBuffer> VideoSettingsOutput(int32_t number)
{
    auto buffer = std::make_unique<orvia::CFrameBuffer>(nullptr);
    buffer->SetNumber(number);
    return buffer;
}

TEST(VideoSettingsDlg, TheCaptionFollowsTheUse)
{
    orvia::test::WidgetApplication();
    struct Case
    {
        int32_t use;
        const char* caption;
    };
    const Case cases[] = {{0, "Mixer Video Settings"},
                          {1, "Video Region Settings"},
                          {2, "Video Capture Settings"},
                          {3, "Video Surface Settings"},
                          {7, "Video Input Settings"}};
    for (const Case& c : cases) {
        CVideoSettingsDlg dialog;
        dialog.m_use = c.use;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption)) << c.use;
    }
}

TEST(VideoSettingsDlg, CaptureOfFrameBufferThreeListsOneSourceAndNoSize)
{
    orvia::test::WidgetApplication();
    const auto buffer = VideoSettingsOutput(3);
    CVideoSettingsDlg dialog;
    dialog.m_use = CVideoSettingsDlg::kUseCapture;
    dialog.m_frameBuffer = buffer.get();
    dialog.m_hasKey = 1;
    dialog.m_keyLevel = 1;
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.SourceList()->count(), 1);
    EXPECT_EQ(dialog.SourceList()->itemText(0), QStringLiteral("FB3 Vid In"));
    EXPECT_EQ(dialog.SourceList()->itemData(0).toInt(), 3);
    EXPECT_EQ(dialog.m_sourceIndex, 0);
    EXPECT_TRUE(dialog.SizeList()->isHidden());
    EXPECT_FALSE(dialog.SizeList()->isEnabled());
    EXPECT_TRUE(dialog.SizeLabel()->isHidden());
    EXPECT_FALSE(dialog.TransparencyCheck()->isEnabled());
    EXPECT_TRUE(dialog.KeyCheck()->isChecked());
    EXPECT_TRUE(dialog.Level709()->isChecked());

    dialog.ShapedCheck()->setChecked(true);
    dialog.KeyCheck()->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.m_shaped, 1);
    EXPECT_EQ(dialog.m_hasKey, 0);
    EXPECT_EQ(dialog.m_keyLevel, 1);
    EXPECT_EQ(dialog.m_sizeIndex, -1);
}

TEST(VideoSettingsDlg, AVideoRegionStartsAt256By128AndASurfaceWithoutSizeKeepsItVisible)
{
    orvia::test::WidgetApplication();
    CVideoSettingsDlg region;
    region.m_use = CVideoSettingsDlg::kUseVideoRegion;
    region.OnInitDialog();
    EXPECT_EQ(region.SizeList()->currentText(), QStringLiteral("256 x 128"));
    EXPECT_TRUE(region.SizeList()->isEnabled());
    EXPECT_TRUE(region.TransparencyCheck()->isEnabled());
    EXPECT_EQ(region.SourceList()->count(), 0) << "no output, no source";
    region.accept();
    EXPECT_EQ(region.m_sizeIndex, 1);

    CVideoSettingsDlg surface;
    surface.m_use = CVideoSettingsDlg::kUseSurface;
    surface.m_allowSize = false;
    surface.OnInitDialog();
    EXPECT_FALSE(surface.SizeList()->isEnabled());
    EXPECT_FALSE(surface.SizeList()->isHidden());
    EXPECT_FALSE(surface.SizeLabel()->isHidden());
    EXPECT_EQ(surface.m_sizeIndex, -1);
}

} // namespace
