// "Save Captured Frame": the four formats with Bitmap chosen, the images
// folder, "Save Frame" on its OK button, and the typed name following the
// chosen format's extension.

#include "ui/dialogs/SaveVideoFrameDlg.h"

#include "core/preferences/Preferences.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QComboBox* SaveFrameTypes(const CSaveVideoFrameDlg& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

// The operator picks format `index` (0-based) from the list.
void PickSaveFrameType(CSaveVideoFrameDlg& dialog, int index)
{
    QComboBox* types = SaveFrameTypes(dialog);
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(index);
    Q_EMIT types->activated(index);
    Q_EMIT types->textActivated(types->itemText(index));
}

QLineEdit* SaveFrameNameEdit(const CSaveVideoFrameDlg& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

TEST(SaveVideoFrameDlg, OpensWithTheFourFormatsBitmapFirstAndSaveFrameOnOk)
{
    orvia::test::WidgetApplication();
    CSaveVideoFrameDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Captured Frame"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"Bitmap Files (*.bmp)", "JPEG Files (*.jpg)", "TIFF Files (*.tif)",
                                                 "TARGA Files (*.tga)"}));
    EXPECT_EQ(dialog.FilterIndex(), 1);
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("bmp"));
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("Save Frame"));
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Save) ? buttons->button(QDialogButtonBox::Save)
                                                      : buttons->button(QDialogButtonBox::Open),
              nullptr);
    const QPushButton* ok = buttons->button(QDialogButtonBox::Save) ? buttons->button(QDialogButtonBox::Save)
                                                                    : buttons->button(QDialogButtonBox::Open);
    EXPECT_EQ(ok->text(), QStringLiteral("Save Frame"));
}

TEST(SaveVideoFrameDlg, StartsInTheImagesFolder)
{
    orvia::test::WidgetApplication();
    orvia::test::TempDir folder;
    const QString images = QString::fromStdString(folder.path()) + QStringLiteral("/images");
    ASSERT_TRUE(QDir().mkpath(images));
    orvia::CPreferences preferences;
    preferences.SetStoredAssetPath(orvia::AssetKind::Images, images);
    orvia::ScopedService<orvia::CPreferences> preferencesService(&preferences);
    CSaveVideoFrameDlg dialog;
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(images).canonicalPath());
}

TEST(SaveVideoFrameDlg, AChosenFormatPutsItsExtensionOnTheTypedName)
{
    orvia::test::WidgetApplication();
    CSaveVideoFrameDlg dialog;
    QLineEdit* name = SaveFrameNameEdit(dialog);
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("frame1"));
    PickSaveFrameType(dialog, 1);
    EXPECT_EQ(dialog.FilterIndex(), 2);
    EXPECT_EQ(name->text(), QStringLiteral("frame1.jpg"));
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("jpg"));

    PickSaveFrameType(dialog, 3);
    EXPECT_EQ(name->text(), QStringLiteral("frame1.tga")) << "the old extension is replaced";

    name->clear();
    PickSaveFrameType(dialog, 2);
    EXPECT_TRUE(name->text().isEmpty()) << "an empty name stays empty";
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("tif"));
}

} // namespace
