// The effects boards' advanced settings dialog: the option word's bits as
// the controls show and set them, bits it does not show kept, the even line
// offset, and the reverse-assignment setting.

#include "ui/boards/EffectsBoardConfigDlg.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

TEST(EffectsBoardConfigDlg, SpinValuesBecomeEvenOffsets)
{
    const std::pair<int, int> table[] = {{5, 4}, {-5, -6}, {4, 4}, {-4, -4}, {0, 0}, {1, 0}, {-1, -2}, {125, 124}};
    for (const auto& [value, offset] : table)
        EXPECT_EQ(CEffectsBoardConfigDlg::EvenOffset(value), offset) << value;

    orvia::test::WidgetApplication();
    orvia::EffectsBoardAdvancedSettings settings;
    CEffectsBoardConfigDlg dialog(settings, nullptr);
    EXPECT_EQ(dialog.OffsetSpin()->minimum(), -128);
    EXPECT_EQ(dialog.OffsetSpin()->maximum(), 126);
    EXPECT_EQ(dialog.OffsetSpin()->singleStep(), 2);
    dialog.OffsetSpin()->setValue(5);
    EXPECT_EQ(dialog.Settings().lineOffset, 4);
    dialog.OffsetSpin()->setValue(-5);
    EXPECT_EQ(dialog.Settings().lineOffset, -6);
}

TEST(EffectsBoardConfigDlg, ControlsSetTheirBitsAndKeepTheOthers)
{
    orvia::test::WidgetApplication();
    orvia::EffectsBoardAdvancedSettings settings;
    settings.optionWord = 0x80000001u;
    settings.outputMode = 5;
    CEffectsBoardConfigDlg dialog(settings, nullptr);
    EXPECT_TRUE(dialog.PboCheck()->isChecked());
    EXPECT_EQ(dialog.Settings().optionWord, 0x80000001u) << "as it came";
    dialog.PboCheck()->setChecked(false);
    EXPECT_EQ(dialog.Settings().optionWord, 0x80001001u);
    dialog.QualityCheck()->setChecked(true);
    EXPECT_EQ(dialog.Settings().optionWord, 0x80001101u);
    EXPECT_EQ(dialog.Settings().outputMode, 5u) << "passed through";

    settings.optionWord = 0x0002 | 0x0200 | 0x0400 | 0x0800;
    CEffectsBoardConfigDlg shown(settings, nullptr);
    auto* inverted = shown.findChildren<QRadioButton*>().at(1);
    EXPECT_TRUE(inverted->isChecked());
    for (QCheckBox* check : shown.findChildren<QCheckBox*>()) {
        const QString text = check->text();
        if (text == QLatin1String("Fill (YUV)") || text == QLatin1String("Key (A)")) {
            EXPECT_FALSE(check->isChecked()) << text.toStdString();
        }
        if (text == QLatin1String("Shader")) {
            EXPECT_TRUE(check->isChecked());
        }
        if (text == QLatin1String("Reverse FB Assignment"))
            check->setChecked(true);
    }
    EXPECT_EQ(shown.Settings().optionWord, settings.optionWord);
    EXPECT_TRUE(shown.Settings().reverseAssignment);
    EXPECT_EQ(shown.windowTitle(), "Setup Rondel Vexo Config");
}

} // namespace
