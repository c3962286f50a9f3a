// The file dialog with preview: a name typed without its extension, the
// "Merge Layers" choice for layered pictures, the refused tall movie, the
// kinds' controls, the folder it starts in, and the canvas import that
// opens it, and the turning preview of a 3D model.

#include "ui/AssetFileChooser.h"
#include "ui/MovieDialog.h"
#include "ui/controls/FillButton.h"
#include "ui/dialogs/FileDialogMemory.h"
#include "ui/dialogs/MyFileDialog.h"
#include "ui/dialogs/3DOpenGL.h"

#include "core/preferences/Preferences.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace orvia;
using namespace orvia::test;

void TouchFile(const std::string& path, const QByteArray& bytes = QByteArray("x"))
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void WritePicture(const std::string& path, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
}

// Runs `answer` on the modal file dialog as soon as it is up.
void WhenTheDialogIsUp(std::function<void(CMyFileDialog&)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* dialog = dynamic_cast<CMyFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog is up";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        answer(*dialog);
    });
}

void TypeName(CMyFileDialog& dialog, const QString& name)
{
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr);
    box->setText(name);
}

class FileDialogWithPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
    }

    QString File(const char* name) const { return QString::fromStdString(m_dir.file(name)); }

    TempDir m_dir;
    ui::CFileDialogMemory m_memory;
    ScopedService<ui::CFileDialogMemory> m_memoryService{&m_memory};
};

TEST_F(FileDialogWithPreview, ANameWithoutExtensionIsTheFirstFileOfThatName)
{
    WritePicture(m_dir.file("logo.png"), 4, 4);
    WritePicture(m_dir.file("logo.bmp"), 4, 4);
    CMyFileDialog dialog(true, QString(), QString(), 0, QString(), nullptr);
    dialog.SetFileKind(CMyFileDialog::kKindOpen, true);
    dialog.setDirectory(QString::fromStdString(m_dir.file("")));
    bool open = false;
    WhenTheDialogIsUp([&](CMyFileDialog& up) {
        open = m_memory.IsDialogOpen();
        TypeName(up, QStringLiteral("logo"));
        up.accept();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(open) << "the dialog says it is up while it runs";
    EXPECT_FALSE(m_memory.IsDialogOpen());
    EXPECT_EQ(QDir::cleanPath(dialog.GetSelectedPath()), QDir::cleanPath(File("logo.bmp")));
    EXPECT_EQ(dialog.GetFileName(), QStringLiteral("logo.bmp"));
}

TEST_F(FileDialogWithPreview, ALayeredPictureEnablesMergeLayersUncheckedTheFirstTime)
{
    TouchFile(m_dir.file("layers.psd"));
    TouchFile(m_dir.file("flat.tga"));
    CMyFileDialog dialog(true, QString(), QString(), 0, QString(), nullptr);
    dialog.show();
    auto* merge = dialog.findChild<QCheckBox*>(QStringLiteral("mergeLayers"));
    ASSERT_NE(merge, nullptr);
    EXPECT_TRUE(merge->isChecked());
    EXPECT_FALSE(merge->isEnabled());
    EXPECT_EQ(dialog.MergeLayers(), 1);
    dialog.OnSelectionChanged(File("flat.tga"));
    EXPECT_FALSE(merge->isEnabled());
    EXPECT_TRUE(merge->isChecked()) << "a flat picture keeps the check";
    dialog.OnSelectionChanged(File("layers.psd"));
    EXPECT_TRUE(merge->isEnabled());
    EXPECT_FALSE(merge->isChecked());
    EXPECT_EQ(dialog.MergeLayers(), 0);
    merge->setChecked(true);
    EXPECT_EQ(dialog.MergeLayers(), 1);
    dialog.OnSelectionChanged(File("layers.psd"));
    EXPECT_TRUE(merge->isChecked()) << "only the first layered picture of a run clears it";
    dialog.reject();
}

TEST_F(FileDialogWithPreview, AMovieTallerThan65535LinesIsRefusedAndTheDialogStaysUp)
{
    const std::string tall = m_dir.file("tall.mkv");
    const std::string command
        = "ffmpeg -loglevel error -y -f lavfi -i color=c=red:s=2x70000:d=0.1:r=10 -frames:v 1 -c:v png " + tall;
    ASSERT_EQ(std::system(command.c_str()), 0);
    WritePicture(m_dir.file("short.png"), 4, 4);
    const std::string small = m_dir.file("small.mkv");
    const std::string smallCommand
        = "ffmpeg -loglevel error -y -f lavfi -i color=c=red:s=8x8:d=0.1:r=10 -frames:v 1 -c:v png " + small;
    ASSERT_EQ(std::system(smallCommand.c_str()), 0);

    PromptCollector prompts;
    CMyFileDialog dialog(true, QString(), QString(), 0, QString(), nullptr);
    dialog.SetFileKind(CMyFileDialog::kKindMovie, true);
    dialog.setDirectory(QString::fromStdString(m_dir.file("")));
    bool refusedAndUp = false;
    WhenTheDialogIsUp([&](CMyFileDialog& up) {
        auto* preview = up.findChild<QCheckBox*>(QStringLiteral("previewCheck"));
        EXPECT_TRUE(preview && preview->isChecked() && !preview->isEnabled()) << "movies always preview";
        TypeName(up, QStringLiteral("tall.mkv"));
        up.accept();
        EXPECT_FALSE(up.IsSelectionAcceptable());
        EXPECT_EQ(up.ImageHeight(), 70000);
        refusedAndUp = up.isVisible();
        TypeName(up, QStringLiteral("small.mkv"));
        up.accept();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(refusedAndUp);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text,
              QStringLiteral("This Movie Exceeds Maximum Height Restrictions and cannot be used!\n\n"
                             "Height cannot exceed 65535 scanlines"));
    EXPECT_EQ(QDir::cleanPath(dialog.GetSelectedPath()), QDir::cleanPath(QString::fromStdString(small)));
    EXPECT_EQ(dialog.ImageHeight(), 8);
}

TEST_F(FileDialogWithPreview, EachKindShowsItsOwnControls)
{
    WritePicture(m_dir.file("pic.png"), 12, 7);
    struct Case
    {
        int32_t kind;
        const char* title;
        bool depth;
        bool strips;
    };
    for (const Case& c : {Case{CMyFileDialog::kKindGraphic, "Select a Graphic File", true, false},
                          Case{CMyFileDialog::kKindMovie, "Select a Movie", true, false},
                          Case{CMyFileDialog::kKind3DObject, "Select a 3D Object", false, true},
                          Case{CMyFileDialog::kKindOpen, "Open", false, false}}) {
        SCOPED_TRACE(c.kind);
        CMyFileDialog dialog(true, QString(), QString(), 0, QString(), nullptr);
        dialog.SetFileKind(c.kind, c.kind != CMyFileDialog::kKind3DObject);
        EXPECT_EQ(dialog.windowTitle(), QLatin1String(c.title));
        dialog.show();
        dialog.OnSelectionChanged(File("pic.png"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("depthBox"))->isVisible(), c.depth);
        EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("triangleStrips"))->isVisible(), c.strips);
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("no3DPreview"))->isVisible(),
                  c.kind == CMyFileDialog::kKind3DObject);
        dialog.reject();
    }
}

TEST_F(FileDialogWithPreview, TheSizeIsShownWithOrWithoutThePreview)
{
    WritePicture(m_dir.file("pic.png"), 12, 7);
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        m_memory.SetLastPreview(preview);
        CMyFileDialog dialog(true, QString(), QString(), 0, QString(), nullptr);
        dialog.show();
        dialog.OnSelectionChanged(File("pic.png"));
        EXPECT_EQ(dialog.ImageWidth(), 12);
        EXPECT_EQ(dialog.ImageHeight(), 7);
        EXPECT_EQ(dialog.ImageDepth(), 24);
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("widthBox"))->text(), QStringLiteral("12"));
        auto* pane = dialog.findChild<CFillButton*>(QStringLiteral("previewPane"));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(!pane->Swatch().isNull(), preview);
        dialog.reject();
    }
    CMyFileDialog dialog(true, QString(), QString(), 0, QString(), nullptr);
    dialog.show();
    dialog.findChild<QCheckBox*>(QStringLiteral("previewCheck"))->setChecked(false);
    EXPECT_FALSE(m_memory.LastPreview()) << "the Preview state is remembered";
    dialog.reject();
}

TEST_F(FileDialogWithPreview, LoadOptionZeroStartsWhereTheLastPictureCameFrom)
{
    QDir(QString::fromStdString(m_dir.file(""))).mkpath(QStringLiteral("images"));
    QDir(QString::fromStdString(m_dir.file(""))).mkpath(QStringLiteral("elsewhere"));
    WritePicture(m_dir.file("elsewhere/a.png"), 4, 4);
    CPreferences preferences;
    preferences.SetStoredAssetPath(AssetKind::Images, File("images"));
    ScopedService<CPreferences> preferencesService(&preferences);
    for (int32_t option : {0, 1}) {
        SCOPED_TRACE(option);
        m_memory.SetLastPictureFolder(QString());
        preferences.SetPathLoadOption(option);
        CMyFileDialog first(true, QString(), QString(), 0, QString(), nullptr);
        EXPECT_EQ(QDir::cleanPath(first.directory().absolutePath()), QDir::cleanPath(File("images")));
        first.setDirectory(File("elsewhere"));
        WhenTheDialogIsUp([](CMyFileDialog& up) {
            TypeName(up, QStringLiteral("a.png"));
            up.accept();
        });
        ASSERT_EQ(first.DoModal(), IDOK);
        CMyFileDialog second(true, QString(), QString(), 0, QString(), nullptr);
        EXPECT_EQ(QDir::cleanPath(second.directory().absolutePath()),
                  QDir::cleanPath(File(option == 0 ? "elsewhere" : "images")));
    }
}

TEST_F(FileDialogWithPreview, ATypedPathSeedsTheFolderAndTheName)
{
    CMyFileDialog dialog(true, QString(), QString(), 0, QString(), nullptr);
    const QString deep = File("a") + QString(300, u'b') + QStringLiteral("/pic.tga");
    EXPECT_TRUE(dialog.ResolveTypedPath(deep)) << "no length limit";
    EXPECT_EQ(dialog.GetFileName(), QStringLiteral("pic.tga"));
    EXPECT_EQ(dialog.GetSelectedPath(), QDir::cleanPath(deep));
    CMyFileDialog bare(true, QString(), QString(), 0, QString(), nullptr);
    EXPECT_TRUE(bare.ResolveTypedPath(QStringLiteral("alone.tga")));
    EXPECT_EQ(bare.GetFileName(), QStringLiteral("alone.tga"));
    EXPECT_FALSE(bare.ResolveTypedPath(QString()));
}

TEST_F(FileDialogWithPreview, NameFiltersTakeThePatternsOfEachPair)
{
    EXPECT_EQ(CMyFileDialog::NameFiltersOf(QStringLiteral("Movie files (*.avi;*.mov)|*.avi;*.mov|All Files (*.*)|*.*|")),
              (QStringList{QStringLiteral("Movie files (*.avi *.mov)"), QStringLiteral("All Files (*)")}));
}

TEST_F(FileDialogWithPreview, TheCanvasImportPicksItsGraphicInTheDialog)
{
    WritePicture(m_dir.file("Logo.png"), 16, 8);
    m_memory.SetLastPictureFolder(QString::fromStdString(m_dir.file("")));
    CPreferences preferences;
    preferences.SetPathLoadOption(0);
    ScopedService<CPreferences> preferencesService(&preferences);
    ui::CAssetFileChooser chooser;
    QString title;
    WhenTheDialogIsUp([&](CMyFileDialog& up) {
        title = up.windowTitle();
        TypeName(up, QStringLiteral("Logo"));
        up.accept();
    });
    const QString chosen = chooser.ChooseAssetFile(views::IAssetFileChooser::Kind::Graphic, nullptr);
    EXPECT_EQ(title, QStringLiteral("Import Graphic"));
    EXPECT_EQ(QDir::cleanPath(chosen), QDir::cleanPath(File("Logo.png")));
    WhenTheDialogIsUp([](CMyFileDialog& up) { up.reject(); });
    EXPECT_TRUE(chooser.ChooseAssetFile(views::IAssetFileChooser::Kind::Object3D, nullptr).isEmpty());
}

// A 3D object starts in the "3D Objects" asset folder, then in the folder
// the last came from, unless "Always Browse To Specified Path" is on; the
// dialog's check box says whether it is imported as triangle strips.
TEST_F(FileDialogWithPreview, The3DObjectChoiceStartsInItsFolderAndTakesTheStripsBox)
{
    orvia::test::TempDir objects;
    orvia::test::TempDir elsewhere;
    TouchFile(objects.file("globe.3ds"));
    TouchFile(elsewhere.file("cube.3ds"));
    CPreferences preferences;
    preferences.SetStoredAssetPath(AssetKind::Objects3D, QString::fromStdString(objects.path()));
    preferences.SetPathUsage(1u << static_cast<int>(AssetKind::Objects3D));
    preferences.SetPathLoadOption(0);
    ScopedService<CPreferences> preferencesService(&preferences);
    ui::CAssetFileChooser chooser;
    const auto choose = [&](const std::string& typed, bool strips, QString* startedIn) {
        WhenTheDialogIsUp([&](CMyFileDialog& up) {
            *startedIn = QDir::cleanPath(up.directory().absolutePath());
            auto* box = up.findChild<QCheckBox*>(QStringLiteral("triangleStrips"));
            ASSERT_NE(box, nullptr);
            box->setChecked(strips);
            TypeName(up, QString::fromStdString(typed));
            up.accept();
        });
        return chooser.ChooseAssetFile(views::IAssetFileChooser::Kind::Object3D, nullptr);
    };
    const QString assetFolder = QDir::cleanPath(QString::fromStdString(objects.path()));
    QString started;
    EXPECT_EQ(QDir::cleanPath(choose(elsewhere.file("cube.3ds"), true, &started)),
              QDir::cleanPath(QString::fromStdString(elsewhere.file("cube.3ds"))));
    EXPECT_EQ(started, assetFolder) << "the first starts in the asset folder";
    EXPECT_TRUE(chooser.ChoseTriangleStrips());
    choose(objects.file("globe.3ds"), false, &started);
    EXPECT_EQ(started, QDir::cleanPath(QString::fromStdString(elsewhere.path()))) << "then where the last came from";
    EXPECT_FALSE(chooser.ChoseTriangleStrips());
    choose(elsewhere.file("cube.3ds"), false, &started);
    EXPECT_EQ(started, assetFolder);
    preferences.SetPathLoadOption(1);
    choose(objects.file("globe.3ds"), false, &started);
    EXPECT_EQ(started, assetFolder) << "always the asset folder when asked";
}

TEST_F(FileDialogWithPreview, TheMovieDialogsBrowseButtonPicksAMovieInIt)
{
    const std::string movie = m_dir.file("clip.mov");
    const std::string command
        = "ffmpeg -loglevel error -y -f lavfi -i color=c=blue:s=16x8:d=0.2:r=10 -frames:v 2 -c:v png " + movie;
    ASSERT_EQ(std::system(command.c_str()), 0);
    ui::CMovieDialog dialog(ui::CMovieDialog::Values{}, false, 25.0);
    QPushButton* browse = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("&Browse..."))
            browse = button;
    }
    ASSERT_NE(browse, nullptr);
    QString title;
    int32_t width = 0;
    WhenTheDialogIsUp([&](CMyFileDialog& up) {
        title = up.windowTitle();
        up.setDirectory(File(""));
        TypeName(up, QStringLiteral("clip"));
        up.accept();
        width = up.ImageWidth();
    });
    browse->click();
    EXPECT_EQ(title, QStringLiteral("Select a Movie File"));
    EXPECT_EQ(width, 16) << "the movie was previewed";
    dialog.accept();
    EXPECT_EQ(QDir::cleanPath(dialog.GetValues().file), QDir::cleanPath(QString::fromStdString(movie)));
}

TEST_F(FileDialogWithPreview, AModelTurnsInThePreviewUnlessPlayoutRuns)
{
    const QString cube = QString::fromStdString(testDataDir() + "/app/UnitCube.obj");
    ASSERT_TRUE(QFileInfo(cube).isFile());
    CPreferences preferences;
    ScopedService<CPreferences> preferencesService(&preferences);
    ui::CAssetFileChooser chooser;
    WhenTheDialogIsUp([&](CMyFileDialog& up) {
        auto* preview = up.findChild<QCheckBox*>(QStringLiteral("previewCheck"));
        ASSERT_NE(preview, nullptr);
        preview->setChecked(true);
        up.OnSelectionChanged(cube);
        C3DOpenGL* turning = up.Preview3D();
        ASSERT_NE(turning, nullptr);
        EXPECT_TRUE(turning->HasModel());
        EXPECT_EQ(turning->GetTriangleCount(), 12);
        EXPECT_TRUE(turning->IsTurning());
        const QImage first = turning->GetFrame();
        ASSERT_FALSE(first.isNull()) << "drawn off-screen at once";
        EXPECT_EQ(first.size(), QSize(C3DOpenGL::kSide, C3DOpenGL::kSide));
        const int middle = C3DOpenGL::kSide / 2;
        EXPECT_NE(first.pixel(middle, middle), first.pixel(1, 1)) << "the lit model stands out of the background";
        turning->Turn();
        EXPECT_FLOAT_EQ(turning->GetAngle(), C3DOpenGL::kTurnPerTick);
        EXPECT_NE(turning->GetFrame(), first) << "a step further round";
        preview->setChecked(false);
        EXPECT_EQ(up.Preview3D(), nullptr) << "Preview off takes it away";
        preview->setChecked(true);
        EXPECT_NE(up.Preview3D(), nullptr);
        TypeName(up, cube);
        up.accept();
        EXPECT_EQ(up.Preview3D(), nullptr) << "OK takes it away";
    });
    EXPECT_EQ(QDir::cleanPath(chooser.ChooseAssetFile(views::IAssetFileChooser::Kind::Object3D, nullptr)),
              QDir::cleanPath(cube));

    // A file that holds no model shows no picture and turns nothing; while
    // playout runs there is no 3D preview at all.
    TouchFile(m_dir.file("broken.obj"), QByteArray("not a model\n"));
    CMyFileDialog dialog(true, QString(), QString(), 0, QString(), nullptr);
    dialog.SetFileKind(CMyFileDialog::kKind3DObject, true);
    ASSERT_TRUE(dialog.ShowPreview3D(File("broken.obj")));
    EXPECT_FALSE(dialog.Preview3D()->HasModel());
    EXPECT_FALSE(dialog.Preview3D()->IsTurning());
    EXPECT_TRUE(dialog.Preview3D()->GetFrame().isNull());
    CMyFileDialog playout(true, QString(), QString(), 0, QString(), nullptr);
    playout.SetFileKind(CMyFileDialog::kKind3DObject, false);
    EXPECT_FALSE(playout.ShowPreview3D(cube));
    EXPECT_EQ(playout.Preview3D(), nullptr);
}

TEST_F(FileDialogWithPreview, TheBackgroundPlacementIsTheOneChosenLast)
{
    WritePicture(m_dir.file("back.png"), 8, 8);
    const auto run = [&](bool clickCentre) {
        CMyFileDialog dialog(true, QString(), QString(), 0, QString(), nullptr);
        dialog.SetFileKind(CMyFileDialog::kKindGraphic, true);
        dialog.SetBackgroundMode();
        bool shownCentre = false;
        WhenTheDialogIsUp([&](CMyFileDialog& up) {
            auto* centre = up.findChild<QRadioButton*>(QStringLiteral("centre"));
            auto* fit = up.findChild<QRadioButton*>(QStringLiteral("sizeToFit"));
            ASSERT_NE(centre, nullptr);
            ASSERT_NE(fit, nullptr);
            shownCentre = centre->isChecked();
            EXPECT_NE(fit->isChecked(), shownCentre);
            (clickCentre ? centre : fit)->click();
            TypeName(up, File("back.png"));
            up.accept();
        });
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(dialog.Centre(), clickCentre);
        return shownCentre;
    };
    EXPECT_FALSE(run(true)) << "size to fit at first";
    EXPECT_TRUE(run(false)) << "then the placement chosen last";
    EXPECT_FALSE(run(false));
}

} // namespace
