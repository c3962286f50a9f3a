// "QuickTime Compress": the codec box starts on the Animation codec when no
// choice is stored (else on the stored one) with each codec's type as item
// data, the quality box on "Normal Quality"; a change in either box is kept
// at once; the drop-downs show 9 and 6 rows. The standard compression
// dialog shows the offered codecs and gives back the type and quality
// chosen; the export's dialogs are cancelled while nobody can see them.

#include "platform/prompt/PromptService.h"
#include "ui/export/ExportCompressionDialogs.h"
#include "ui/export/QtCompressDlg.h"
#include "ui/export/StandardCompressionDlg.h"

#include "support/WidgetApplication.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using ui::CExportCompressionDialogs;
using ui::CStandardCompressionDlg;
using ui::QTCompressDlg;

const std::vector<QuickTimeCodecName> kCompressCodecs = {
    {0x72617720u, "None"}, {0x726C6520u, "Animation"}, {0x706E6720u, "PNG"}, {0x6A706567u, "Photo - JPEG"}};
const std::vector<std::string> kCompressQualities = {"Min Quality",  "Low Quality", "Normal Quality",
                                                     "High Quality", "Max Quality", "Lossless Quality"};

TEST(QtCompressDlg, StartsOnTheAnimationCodecAndNormalQualityAndKeepsEachChange)
{
    WidgetApplication();
    QTCompressDlg dialog(kCompressCodecs, kCompressQualities, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("QuickTime Compress"));
    EXPECT_EQ(dialog.GetCodecIndex(), -1);
    EXPECT_EQ(dialog.GetQualityIndex(), 2);
    dialog.InitDialog();
    EXPECT_EQ(dialog.CodecBox()->currentText(), QStringLiteral("Animation"));
    EXPECT_EQ(dialog.CodecBox()->currentData().toUInt(), 0x726C6520u);
    EXPECT_EQ(dialog.GetCodecIndex(), 1);
    EXPECT_EQ(dialog.QualityBox()->currentText(), QStringLiteral("Normal Quality"));
    EXPECT_EQ(dialog.CodecBox()->maxVisibleItems(), QTCompressDlg::kCodecRows);
    EXPECT_EQ(dialog.QualityBox()->maxVisibleItems(), QTCompressDlg::kQualityRows);
    dialog.CodecBox()->setCurrentIndex(2);
    dialog.QualityBox()->setCurrentIndex(5);
    EXPECT_EQ(dialog.GetCodecIndex(), 2);
    EXPECT_EQ(dialog.GetQualityIndex(), 5);
}

TEST(QtCompressDlg, AStoredChoiceIsSelectedAgain)
{
    WidgetApplication();
    QTCompressDlg dialog(kCompressCodecs, kCompressQualities, nullptr);
    dialog.SetCodecIndex(3);
    dialog.SetQualityIndex(4);
    dialog.InitDialog();
    EXPECT_EQ(dialog.CodecBox()->currentText(), QStringLiteral("Photo - JPEG"));
    EXPECT_EQ(dialog.QualityBox()->currentText(), QStringLiteral("Max Quality"));
}

TEST(QtCompressDlg, TheExportsDialogsAnswerWithTheBoxesAndAreCancelledUnseen)
{
    WidgetApplication();
    CExportCompressionDialogs dialogs(nullptr);
    dialogs.SetQuickTimeCodecAnswer([](QTCompressDlg& dialog) {
        dialog.CodecBox()->setCurrentIndex(2);
        return true;
    });
    const QuickTimeCodecChoice chosen = dialogs.ChooseQuickTimeCodec(kCompressCodecs, kCompressQualities, -1, 1);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.codec, 2);
    EXPECT_EQ(chosen.quality, 1);

    dialogs.SetStandardAnswer([](CStandardCompressionDlg& dialog) {
        EXPECT_EQ(dialog.TypeBox()->currentText(), QStringLiteral("Animation"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("qualityName"))->text(), QStringLiteral("Medium"));
        dialog.TypeBox()->setCurrentIndex(2);
        dialog.QualitySlider()->setValue(1024);
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("qualityName"))->text(), QStringLiteral("Lossless"));
        return true;
    });
    StandardCompressionSettings settings{0x726C6520u, 512, 29.97};
    ASSERT_TRUE(dialogs.RequestCompressionSettings(kCompressCodecs, settings));
    EXPECT_EQ(settings.codecType, 0x706E6720u);
    EXPECT_EQ(settings.quality, 1024);

    // Nobody sees the program: each dialog is cancelled and nothing changes.
    CExportCompressionDialogs unseen(nullptr);
    const bool headless = orvia::ServiceOrDefault<PromptService>().IsHeadless();
    orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
    StandardCompressionSettings kept{0x726C6520u, 512, 25.0};
    EXPECT_FALSE(unseen.RequestCompressionSettings(kCompressCodecs, kept));
    EXPECT_EQ(kept.codecType, 0x726C6520u);
    EXPECT_FALSE(unseen.ChooseQuickTimeCodec(kCompressCodecs, kCompressQualities, -1, 2).accepted);
    orvia::ServiceOrDefault<PromptService>().SetHeadless(headless);
}

} // namespace
} // namespace orvia::test
