// The "Save Animation" dialog: the types with their options and ranges,
// the typed name following the type, the checks of OK and the request it
// gives.

#include "document/export/ExportFileTypes.h"
#include "document/export/FileSaveRegistry.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/export/AnimationSaveDlg.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>


namespace orvia::ui {
namespace {

class AnimationSaveDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::WidgetApplication();
        orvia::ServiceOrDefault<PromptService>().SetSuppressed(true);
        CFileSaveRegistry::WriteFileSaveSettings(0, 0, 0, 0, 0, 0, 0, 0);
        m_setup.title = QStringLiteral("42");
        m_setup.folder = QString::fromStdString(m_dir.path());
        m_setup.currentFrame = 7;
        m_setup.animationEndFrame = 90;
        m_setup.activeTransformEndFrame = 40;
        m_setup.width = 720;
        m_setup.height = 486;
    }
    void TearDown() override { orvia::ServiceOrDefault<PromptService>().SetSuppressed(false); }

    QLineEdit* Edit(CAnimationSaveDlg& dialog, const char* name) const
    {
        auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }
    QCheckBox* Box(CAnimationSaveDlg& dialog, const char* name) const
    {
        auto* box = dialog.findChild<QCheckBox*>(QLatin1String(name));
        EXPECT_NE(box, nullptr) << name;
        return box;
    }
    static void Choose(CAnimationSaveDlg& dialog, const char* filter) { dialog.selectNameFilter(QLatin1String(filter)); }

    test::TempDir m_dir;
    SaveAsSetup m_setup;
};

TEST_F(AnimationSaveDlgTest, TheTypesAreTheExportTablesRows)
{
    const std::vector<ExportFileType>& rows = ExportFileTypesOrDefault().Rows();
    const QStringList filters = CAnimationSaveDlg::FilterList(rows);
    ASSERT_EQ(filters.size(), static_cast<qsizetype>(rows.size()));
    EXPECT_EQ(filters.front(), QStringLiteral("Orvia (*.orv)"));
    EXPECT_EQ(filters.back(), QStringLiteral("All Files (*.*)"));
    EXPECT_TRUE(filters.contains(QStringLiteral("Pelmar Varanox! RGBA (*.rgb)"))) << "the legacy still is offered";
    EXPECT_TRUE(filters.contains(QStringLiteral("Quantel (*.vpb)")));

    const struct
    {
        int32_t kind;
        uint32_t mask;
        bool animation;
    } kinds[] = {{1, 0, true}, {9, 0, true}, {2, 0x37E, true}, {3, 0x37F, true}, {22, 0x37F, true},
                 {4, 0x378, false}, {18, 0x3FA, false}, {14, 0x37A, false}, {19, 0x37A, false}, {-1, 0x37A, false}};
    for (const auto& k : kinds) {
        EXPECT_EQ(CAnimationSaveDlg::CapabilityMask(k.kind), k.mask) << k.kind;
        EXPECT_EQ(CAnimationSaveDlg::IsAnimationKind(k.kind), k.animation) << k.kind;
    }
}

TEST_F(AnimationSaveDlgTest, AMessageNumberIsOfferedAsItsEightDigitFile)
{
    {
        CAnimationSaveDlg earlier(m_setup, nullptr);
        Choose(earlier, "Orvia (*.orv)");
    }
    CAnimationSaveDlg dialog(m_setup, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Animation"));
    EXPECT_EQ(dialog.CurrentRow().kind, CExportFileTypes::kMessageKind) << "the type chosen last";
    EXPECT_EQ(dialog.TypedFileName(), QStringLiteral("00000042.orv"));

    m_setup.title = QStringLiteral("Weather");
    EXPECT_EQ(CAnimationSaveDlg(m_setup, nullptr).TypedFileName(), QStringLiteral("Weather.orv"));
    m_setup.title = QStringLiteral("42");
    m_setup.alphanumeric = true;
    EXPECT_EQ(CAnimationSaveDlg(m_setup, nullptr).TypedFileName(), QStringLiteral("42.orv")) << "names, not numbers";
    m_setup.title = QStringLiteral("a.b");
    EXPECT_EQ(CAnimationSaveDlg(m_setup, nullptr).TypedFileName(), QString());
}

TEST_F(AnimationSaveDlgTest, TheTypeSetsTheNameTheOptionsAndTheRange)
{
    CAnimationSaveDlg dialog(m_setup, nullptr);
    Choose(dialog, "PNG (*.png)");
    dialog.selectFile(QStringLiteral("clip.png"));
    EXPECT_FALSE(Box(dialog, "createMatte")->isEnabled()) << "a still has no matte";
    EXPECT_EQ(Edit(dialog, "startFrame")->text(), QStringLiteral("7")) << "a still: the current frame";
    EXPECT_EQ(Edit(dialog, "endFrame")->text(), QStringLiteral("7"));

    Choose(dialog, "AVI Files (*.avi)");
    EXPECT_EQ(dialog.TypedFileName(), QStringLiteral("clip.avi"));
    EXPECT_TRUE(Box(dialog, "createMatte")->isEnabled());
    EXPECT_EQ(Edit(dialog, "startFrame")->text(), QStringLiteral("0")) << "a movie: the whole animation";
    EXPECT_EQ(Edit(dialog, "endFrame")->text(), QStringLiteral("90"));

    // A range the operator typed stays through a change of type.
    Edit(dialog, "endFrame")->setText(QStringLiteral("12"));
    Edit(dialog, "endFrame")->setModified(true);
    Choose(dialog, "Targa (*.tga)");
    EXPECT_EQ(dialog.TypedFileName(), QStringLiteral("clip.tga"));
    EXPECT_EQ(Edit(dialog, "endFrame")->text(), QStringLiteral("12"));
}

TEST_F(AnimationSaveDlgTest, AMessageOfSeveralTransformsTakesTheActiveTransformsFrames)
{
    m_setup.transformCount = 3;
    CAnimationSaveDlg dialog(m_setup, nullptr);
    Choose(dialog, "Orvia (*.orv)");
    EXPECT_EQ(Edit(dialog, "endFrame")->text(), QStringLiteral("40"));
    Edit(dialog, "startFrame")->setText(QStringLiteral("30"));
    Edit(dialog, "endFrame")->setText(QStringLiteral("3"));
    ASSERT_TRUE(dialog.ValidateAndStore()) << "the transform's range, not the edits";
}

TEST_F(AnimationSaveDlgTest, AStillTurnsFieldRenderOffUnlessClickedHere)
{
    CFileSaveRegistry::WriteFileSaveSettings(0, 0, 0, 1, 1, 0, 0, 0);
    {
        CAnimationSaveDlg dialog(m_setup, nullptr);
        Choose(dialog, "AVI Files (*.avi)");
        EXPECT_TRUE(Box(dialog, "fieldRender")->isChecked()) << "as stored";
        EXPECT_TRUE(Box(dialog, "invertFields")->isChecked());
        Choose(dialog, "PNG (*.png)");
        EXPECT_FALSE(Box(dialog, "fieldRender")->isChecked());
        EXPECT_FALSE(Box(dialog, "invertFields")->isEnabled()) << "without Field Render";
        EXPECT_FALSE(Box(dialog, "invertFields")->isChecked());
    }
    CAnimationSaveDlg dialog(m_setup, nullptr);
    Choose(dialog, "AVI Files (*.avi)");
    EXPECT_FALSE(Box(dialog, "fieldRender")->isChecked()) << "the still it opened with turned it off";
    Box(dialog, "fieldRender")->click(); // on, by the operator
    Choose(dialog, "PNG (*.png)");
    EXPECT_TRUE(Box(dialog, "fieldRender")->isChecked()) << "clicked here";
    EXPECT_TRUE(Box(dialog, "invertFields")->isEnabled());
    Box(dialog, "fieldRender")->click();
    EXPECT_FALSE(Box(dialog, "invertFields")->isEnabled());
    EXPECT_FALSE(Box(dialog, "invertFields")->isChecked());
}

TEST_F(AnimationSaveDlgTest, OkChecksTheRangeAndTheSize)
{
    CAnimationSaveDlg dialog(m_setup, nullptr);
    Choose(dialog, "AVI Files (*.avi)");
    const struct
    {
        const char *start, *end, *width, *height;
        const char* refusal; // "" accepted
    } cases[] = {
        {"10", "5", "720", "486", "End Frame must not be before Start Frame"},
        {"91", "95", "720", "486", "Start Frame must be between 0 and 90"},
        {"0", "5", "99", "486", "Image Width must be greater than or equal to 100"},
        {"0", "5", "", "486", "Image Width must be greater than or equal to 100"},
        {"0", "5", "100", "1", "Image Height must be greater than 1"},
        {"0", "5", "100", "2", ""},
        {"", "", "720", "486", ""}, // the whole animation
        {"90", "90", "720", "486", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end << " " << c.width << " " << c.height);
        Edit(dialog, "startFrame")->setText(QLatin1String(c.start));
        Edit(dialog, "endFrame")->setText(QLatin1String(c.end));
        Edit(dialog, "imageWidth")->setText(QLatin1String(c.width));
        Edit(dialog, "imageHeight")->setText(QLatin1String(c.height));
        EXPECT_EQ(dialog.ValidateAndStore(), *c.refusal == '\0');
        EXPECT_EQ(dialog.RefusalText(), QLatin1String(c.refusal));
    }
    // A refusal keeps the dialog open with what was typed.
    Edit(dialog, "startFrame")->setText(QStringLiteral("10"));
    Edit(dialog, "endFrame")->setText(QStringLiteral("5"));
    dialog.selectFile(QString::fromStdString(m_dir.file("clip.avi")));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Edit(dialog, "startFrame")->text(), QStringLiteral("10"));
}

TEST_F(AnimationSaveDlgTest, AllFilesExportsTheTypeOfTheTypedExtension)
{
    const struct
    {
        const char* name;
        bool accepted;
        int32_t kind;
    } cases[] = {{"clip.tga", true, 17}, {"CLIP.TGA", true, 17}, {"clip.xyz", false, 0}, {"clip", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAnimationSaveDlg dialog(m_setup, nullptr);
        Choose(dialog, "All Files (*.*)");
        dialog.selectFile(QString::fromStdString(m_dir.file(c.name)));
        ASSERT_TRUE(dialog.ValidateAndStore());
        const SaveAsChoice choice = dialog.Choice();
        EXPECT_EQ(choice.accepted, c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(choice.row.kind, c.kind);
        EXPECT_TRUE(choice.hasRequest);
        EXPECT_EQ(choice.request.extension, QStringLiteral("tga"));
        EXPECT_EQ(QFileInfo(choice.request.path).fileName(), QFileInfo(QLatin1String(c.name)).completeBaseName());
    }
}

TEST_F(AnimationSaveDlgTest, TheRequestCarriesTheOptionsAndTheStoreKeepsAllButRle)
{
    {
        CAnimationSaveDlg dialog(m_setup, nullptr);
        Choose(dialog, "AVI Files (*.avi)");
        dialog.selectFile(QString::fromStdString(m_dir.file("clip.avi")));
        for (const char* name : {"createMatte", "saveAlpha", "invertAlpha", "fieldRender", "useRle"})
            Box(dialog, name)->click();
        Edit(dialog, "endFrame")->setText(QStringLiteral("20"));
        Edit(dialog, "imageWidth")->setText(QStringLiteral("360"));
        ASSERT_TRUE(dialog.ValidateAndStore());
        const SaveAsChoice choice = dialog.Choice();
        ASSERT_TRUE(choice.accepted);
        EXPECT_EQ(choice.format, SaveAsChoice::kExport);
        const AnimationSaveParams& request = choice.request;
        EXPECT_EQ(request.path, QString::fromStdString(m_dir.file("clip")));
        EXPECT_EQ(request.extension, QStringLiteral("avi"));
        EXPECT_EQ(request.startFrame, 0);
        EXPECT_EQ(request.endFrame, 20);
        EXPECT_EQ(request.canvasWidth, 360);
        EXPECT_EQ(request.canvasHeight, 486);
        EXPECT_EQ(request.options, AnimationSaveParams::kMatte | AnimationSaveParams::kSaveAlpha |
                                       AnimationSaveParams::kInvertAlpha | AnimationSaveParams::kFieldRender |
                                       AnimationSaveParams::kFormatHasAlpha);
        EXPECT_EQ(request.control, AnimationSaveParams::kInteractive | AnimationSaveParams::kRetry);
        EXPECT_EQ(request.compression, -1) << "a movie has no run-length stills";
    }
    EXPECT_EQ(CFileSaveRegistry::ReadFileSaveSettings(), AnimationSaveParams::kMatte | AnimationSaveParams::kSaveAlpha |
                                                             AnimationSaveParams::kInvertAlpha |
                                                             AnimationSaveParams::kFieldRender);
    CAnimationSaveDlg again(m_setup, nullptr);
    Choose(again, "AVI Files (*.avi)");
    EXPECT_TRUE(Box(again, "createMatte")->isChecked());
    EXPECT_FALSE(Box(again, "useRle")->isChecked()) << "Use RLE starts off each time";

    CAnimationSaveDlg tiff(m_setup, nullptr);
    Choose(tiff, "Tiff (*.tif)");
    tiff.selectFile(QString::fromStdString(m_dir.file("still.tif")));
    ASSERT_TRUE(Box(tiff, "useRle")->isEnabled());
    Box(tiff, "useRle")->click();
    ASSERT_TRUE(tiff.ValidateAndStore());
    EXPECT_EQ(tiff.Choice().request.compression, AnimationSaveParams::kRunLength);
}

// "Force_FBOCapture" above 0 in "Settings" asks the export to capture
// through a frame-buffer object; Clip to Safe Title travels as its option.
TEST_F(AnimationSaveDlgTest, ForcedCaptureAndTheSafeTitleClipReachTheRequest)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    for (const int forced : {0, 1}) {
        store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Force_FBOCapture"), forced);
        CAnimationSaveDlg dialog(m_setup, nullptr);
        Choose(dialog, "PNG (*.png)");
        dialog.selectFile(QString::fromStdString(m_dir.file("still.png")));
        ASSERT_TRUE(Box(dialog, "clipToSafeTitle")->isEnabled());
        Box(dialog, "clipToSafeTitle")->setChecked(true);
        ASSERT_TRUE(dialog.ValidateAndStore());
        const AnimationSaveParams request = dialog.Choice().request;
        EXPECT_EQ(request.Controls(AnimationSaveParams::kForceFbo), forced == 1);
        EXPECT_TRUE(request.Has(AnimationSaveParams::kClipToSafeTitle));
    }
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Force_FBOCapture"), 0);
}

} // namespace
} // namespace orvia::ui
