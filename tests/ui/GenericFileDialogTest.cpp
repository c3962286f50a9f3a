// The smaller file dialog: its check box shows only with a caption and hands
// back its state, and the canvas's "Save As..." of a 3D object names its file
// through it. The background's "&Graphic File" asks the file dialog with
// preview in its background mode for the picture and its placement.

#include "ui/dialogs/GenericFileDialog.h"

#include "platform/prompt/PromptRequest.h"
#include "ui/AssetFileChooser.h"
#include "ui/dialogs/MyFileDialog.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QRadioButton>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `answer` on the modal generic file dialog as soon as it is up.
void WhenTheGenericDialogIsUp(std::function<void(CGenericFileDialog&)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* dialog = dynamic_cast<CGenericFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no generic file dialog is up";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        answer(*dialog);
    });
}

void TypeGenericName(CGenericFileDialog& dialog, const QString& name)
{
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr);
    box->setText(name);
}

class GenericFileDialog : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
    orvia::test::TempDir dir;
};

TEST_F(GenericFileDialog, TheCheckBoxShowsOnlyWithACaptionAndHandsBackItsState)
{
    CGenericFileDialog plain(false, QStringLiteral("txt"), QString(), 0, QStringLiteral("Text (*.txt)|*.txt|"),
                             nullptr, true, QString());
    ASSERT_NE(plain.CheckBox(), nullptr);
    EXPECT_TRUE(plain.CheckBox()->isHidden());
    EXPECT_FALSE(plain.CheckBox()->isEnabled());
    EXPECT_EQ(plain.CheckBox()->objectName(), QStringLiteral("5291"));

    CGenericFileDialog dialog(false, QStringLiteral("txt"), QString(), 0, QStringLiteral("Text (*.txt)|*.txt|"),
                              nullptr, true, QStringLiteral("Export Transitions"));
    dialog.setDirectory(QString::fromStdString(dir.path()));
    EXPECT_FALSE(dialog.CheckBox()->isHidden());
    EXPECT_EQ(dialog.CheckBox()->text(), QStringLiteral("Export Transitions"));
    EXPECT_TRUE(dialog.CheckBox()->isChecked());
    WhenTheGenericDialogIsUp([](CGenericFileDialog& up) {
        up.CheckBox()->click();
        TypeGenericName(up, QStringLiteral("scene"));
        QMetaObject::invokeMethod(&up, "accept", Qt::DirectConnection);
    });
    ASSERT_EQ(dialog.DoModal(), orvia::IDOK);
    EXPECT_FALSE(dialog.Checked()) << "the operator cleared it";
    EXPECT_EQ(dialog.GetPathNameWide(), QString::fromStdString(dir.file("scene.txt")));

    WhenTheGenericDialogIsUp([](CGenericFileDialog& up) { up.reject(); });
    EXPECT_EQ(dialog.DoModal(), orvia::IDCANCEL);
}

TEST_F(GenericFileDialog, SavingA3DObjectNamesItsFileWithTheObjectsExtension)
{
    orvia::ui::CAssetFileChooser chooser;
    const QString folder = QString::fromStdString(dir.path());
    WhenTheGenericDialogIsUp([folder](CGenericFileDialog& up) {
        EXPECT_EQ(up.windowTitle(), QStringLiteral("Save Pelmar 3DObject"));
        EXPECT_TRUE(up.CheckBox()->isHidden());
        EXPECT_EQ(up.acceptMode(), QFileDialog::AcceptSave);
        up.setDirectory(folder);
        TypeGenericName(up, QStringLiteral("robot"));
        QMetaObject::invokeMethod(&up, "accept", Qt::DirectConnection);
    });
    EXPECT_EQ(chooser.ChooseObjectSaveFile(QStringLiteral("Robot 1"), nullptr),
              QString::fromStdString(dir.file("robot.3do")));
}

TEST_F(GenericFileDialog, TheBackgroundPictureComesWithItsPlacement)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("back.png"))));
    orvia::ui::CAssetFileChooser chooser;
    const QString folder = QString::fromStdString(dir.path());
    for (const bool centre : {true, false}) {
        SCOPED_TRACE(centre);
        QTimer::singleShot(0, [folder, centre] {
            auto* up = dynamic_cast<CMyFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(up, nullptr);
            EXPECT_EQ(up->windowTitle(), QStringLiteral("Select a Graphic File for the Background"));
            for (QRadioButton* radio : up->findChildren<QRadioButton*>()) {
                EXPECT_TRUE(radio->isEnabled()) << radio->text().toStdString();
                if (radio->text() == (centre ? QStringLiteral("Center") : QStringLiteral("Size to Fit")))
                    radio->click();
            }
            up->setDirectory(folder);
            auto* box = up->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(box, nullptr);
            box->setText(QStringLiteral("back.png"));
            up->accept();
        });
        bool centred = !centre;
        const QString chosen = chooser.ChooseBackgroundFile(nullptr, &centred, QString());
        EXPECT_EQ(QDir::cleanPath(chosen), QDir::cleanPath(QString::fromStdString(dir.file("back.png"))));
        EXPECT_EQ(centred, centre);
    }
}

} // namespace
