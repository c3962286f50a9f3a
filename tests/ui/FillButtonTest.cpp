// The fill button: when a ramp counts as changed, what its tooltip says,
// which clicks are kept from the parent, dropped assets, and the texture
// previews a path gives (raw thumbnails, stills, movies with padded rows).

#include "ui/controls/AssetDrop.h"
#include "assetdb/BrowserRecords.h"
#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "ui/controls/CustomColourSets.h"
#include "ui/colour/ColorPickerTarget.h"
#include "ui/controls/FillButton.h"
#include "ui/colour/ColorDlg.h"

#include "EditorTestSupport.h"
#include "objects2d/ports/StillStore.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QAbstractButton>
#include <QFile>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

class CTimelineDoc;

namespace {

using namespace orvia;
using namespace orvia::test;

const CS kFillButtonCanvas(720, 486, 9, 10, 0, 0, 29.97f);

AnchorRamp CornerRamp()
{
    AnchorRamp ramp{};
    for (int corner : {0, 3, 6, 9}) {
        ramp[static_cast<std::size_t>(corner)].inUse = 1;
        ramp[static_cast<std::size_t>(corner)].alpha = 255;
        ramp[static_cast<std::size_t>(corner)].SetColor(0x102030u * static_cast<uint32_t>(corner + 1));
    }
    return ramp;
}

void WriteBytes(const std::string& path, qint64 count)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes(count, '\0');
    for (qint64 i = 0; i + 3 < count; i += 4) {
        bytes[i] = 10;
        bytes[i + 1] = 20;
        bytes[i + 2] = 30;
        bytes[i + 3] = static_cast<char>(255);
    }
    file.write(bytes);
}

constexpr uint8_t kStillRed = 0xC0;
constexpr uint8_t kStillGreen = 0x40;
constexpr uint8_t kStillBlue = 0x10;

class CountingStills : public IStillStoreOpener
{
public:
    std::unique_ptr<IStillStoreFile> Open(const std::string& name, int32_t) override
    {
        names.push_back(name);
        return std::make_unique<Still>();
    }
    std::vector<std::string> names;

private:
    class Still : public IStillStoreFile
    {
    public:
        // A still of one colour, its bytes in the store's R, G, B, A order.
        Still()
        {
            for (int i = 0; i < 4 * 2; ++i)
                m_pixels.insert(m_pixels.end(), {kStillRed, kStillGreen, kStillBlue, 0xFF});
        }
        const uint8_t* GetImageData(int32_t) override { return m_pixels.data(); }
        void GetSize(int32_t* width, int32_t* height) const override
        {
            *width = 4;
            *height = 2;
        }
        std::string Hostname() const override { return "server"; }

    private:
        std::vector<uint8_t> m_pixels;
    };
};

TEST(FillButton, ARampRedrawsOnlyWhenAnAnchorInUseChanges)
{
    WidgetApplication();
    CFillButton button;
    button.resize(32, 16);
    AnchorRamp ramp = CornerRamp();
    EXPECT_TRUE(button.DrawFill(ramp.data(), kDrawCorners, false)) << "the first ramp of a solid button";
    EXPECT_EQ(button.Mode(), CFillButton::kModeRamp);
    const QImage first = button.Swatch();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(button.DrawFill(ramp.data(), kDrawCorners, false));
    EXPECT_FALSE(button.DrawFill(ramp.data(), kDrawOneColumnSplit, false)) << "a new drawing case alone";
    AnchorRamp unused = ramp;
    unused[5].SetColor(0x00FF00);
    EXPECT_FALSE(button.DrawFill(unused.data(), kDrawCorners, false)) << "anchors out of use on both sides";
    EXPECT_EQ(button.Swatch(), first);
    AnchorRamp changed = ramp;
    changed[3].alpha = 128;
    EXPECT_TRUE(button.DrawFill(changed.data(), kDrawCorners, false));
    EXPECT_TRUE(button.DrawFill(changed.data(), kDrawCorners, true)) << "forced";
    EXPECT_EQ(button.GetDescription(), QStringLiteral("Ramp"));
}

TEST(FillButton, TheTooltipNamesTheFill)
{
    WidgetApplication();
    CFillButton light;
    light.SetOwnerData(CFillButton::kOwnerLightColour);
    light.SetColor(0xFFFFFF);
    EXPECT_EQ(light.GetDescription(), QStringLiteral("Light Color RGB(255, 255, 255)"));
    CFillButton plain;
    plain.SetColor(0x030201);
    EXPECT_EQ(plain.GetDescription(), QStringLiteral("RGB(1, 2, 3)"));
    EXPECT_EQ(plain.toolTip(), plain.GetDescription());
}

TEST(FillButton, TheDefaultCustomColoursAreTheSixteenBasicOnes)
{
    const CFillButton::CustomColours colours = CFillButton::DefaultCustomColours();
    EXPECT_EQ(colours[0], 0x000000u);
    EXPECT_EQ(colours[2], 0x000080u) << "dark red, red in the low byte";
    EXPECT_EQ(colours[4], 0x008080u);
    EXPECT_EQ(colours[8], 0xC0C0C0u);
    EXPECT_EQ(colours[13], 0xFF0000u) << "blue";
    EXPECT_EQ(colours[15], 0xFFFF00u);
}

TEST(FillButton, ImageInfoIsOnlyForTextures)
{
    WidgetApplication();
    CFillButton button;
    int32_t width = -5;
    int32_t height = -6;
    int32_t depth = -7;
    EXPECT_FALSE(button.GetImageInfo(&width, &height, &depth));
    EXPECT_EQ(width, -5);
    EXPECT_EQ(height, -6);
    EXPECT_EQ(depth, -7);
}

TEST(FillButton, ARawThumbnailIsExactly256By256Pixels)
{
    WidgetApplication();
    TempDir dir;
    struct Case
    {
        const char* name;
        qint64 bytes;
        bool shown;
    };
    for (const Case& c : {Case{"short.orn", CFillButton::kRawThumbnailBytes - 1, false},
                          Case{"exact.orn", CFillButton::kRawThumbnailBytes, true},
                          Case{"long.orn", CFillButton::kRawThumbnailBytes + 1, false}}) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.file(c.name), c.bytes);
        CFillButton button;
        EXPECT_TRUE(button.SetTexture(QString::fromStdString(dir.file(c.name)), 0, false));
        EXPECT_EQ(!button.Swatch().isNull(), c.shown);
        if (c.shown) {
            EXPECT_EQ(button.Swatch().size(), QSize(256, 256));
            EXPECT_EQ(button.Swatch().pixel(100, 200), qRgba(10, 20, 30, 255));
        }
    }
    CFillButton missing;
    EXPECT_TRUE(missing.SetTexture(QString::fromStdString(dir.file("none.orn")), 0, false));
    EXPECT_TRUE(missing.Swatch().isNull());
}

TEST(FillButton, AStillInAnyCaseIsOpenedOnceForTheSamePath)
{
    WidgetApplication();
    CountingStills stills;
    ScopedService<IStillStoreOpener> service(&stills);
    CFillButton button;
    EXPECT_TRUE(button.SetTexture(QStringLiteral("Opening.QUELTA"), 3, false));
    ASSERT_EQ(stills.names.size(), 1u);
    EXPECT_EQ(stills.names[0], "Opening.QUELTA");
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    EXPECT_TRUE(button.GetImageInfo(&width, &height, &depth));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(depth, 32);
    EXPECT_TRUE(button.SetTexture(QStringLiteral("opening.quelta"), 3, false)) << "the same path in another case";
    EXPECT_EQ(stills.names.size(), 1u) << "nothing loaded again";
    EXPECT_TRUE(button.SetTexture(QStringLiteral("Opening.QUELTA"), 3, true));
    EXPECT_EQ(stills.names.size(), 2u) << "another fit loads again";
    EXPECT_EQ(button.OwnerValue(), 3);
}

TEST(FillButton, AStillIsShownInItsOwnColours)
{
    WidgetApplication();
    CountingStills stills;
    ScopedService<IStillStoreOpener> service(&stills);
    CFillButton button;
    button.resize(40, 40);
    ASSERT_TRUE(button.SetTexture(QStringLiteral("Opening.QUELTA"), 3, true));
    const QImage shown = button.grab().toImage();
    const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(centre.red(), int{kStillRed}) << "red stays red, not taken for blue";
    EXPECT_EQ(centre.green(), int{kStillGreen});
    EXPECT_EQ(centre.blue(), int{kStillBlue});
}

TEST(FillButton, AMovieWithPaddedRowsPreviewsWithoutSkew)
{
    WidgetApplication();
    TempDir dir;
    // Three red then three blue columns: 18-byte rows, padded to 20.
    const std::string movie = dir.file("split.mov");
    const std::string command = "ffmpeg -loglevel error -y -filter_complex "
                                "\"color=c=red:s=3x60:d=0.2:r=10[a];color=c=blue:s=3x60:d=0.2:r=10[b];[a][b]hstack\" "
                                "-frames:v 2 -c:v png -pix_fmt rgb24 "
                              + movie;
    ASSERT_EQ(std::system(command.c_str()), 0);
    CFillButton button;
    ASSERT_TRUE(button.SetTexture(QString::fromStdString(movie), 0, false));
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    ASSERT_TRUE(button.GetImageInfo(&width, &height, &depth));
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 60);
    const QImage preview = button.Swatch();
    ASSERT_EQ(preview.size(), QSize(CFillButton::kPreviewSide, CFillButton::kPreviewSide));
    for (int y = 2; y < preview.height() - 2; y += 7) {
        SCOPED_TRACE(y);
        const QColor left = preview.pixelColor(10, y);
        const QColor right = preview.pixelColor(70, y);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);
        EXPECT_GT(right.blue(), 200);
        EXPECT_LT(right.red(), 60);
    }
}

TEST(AssetDrop, OnlyTwoLinesOfTextNameAnAsset)
{
    EXPECT_FALSE(ui::ParseDroppedAsset(QByteArray("no second line")));
    EXPECT_FALSE(ui::ParseDroppedAsset(QByteArray("name\n")));
    EXPECT_FALSE(ui::ParseDroppedAsset(QByteArray("a\nb\nc")));
    EXPECT_FALSE(ui::ParseDroppedAsset(QByteArray("a\n\xFF\xFE")));
    EXPECT_FALSE(ui::ParseDroppedAsset(QByteArray("a\nb\0c", 5)));
    EXPECT_FALSE(ui::ParseDroppedAsset(QByteArray("\nQuelta"))) << "a still without a name";
    const std::optional<ui::DroppedAsset> still = ui::ParseDroppedAsset(QByteArray("Opening\nQuelta"));
    ASSERT_TRUE(still);
    EXPECT_EQ(ui::DroppedTexturePath(*still), QStringLiteral("Opening.Quelta"));
    const std::optional<ui::DroppedAsset> picture = ui::ParseDroppedAsset(ui::WriteDroppedAsset({"Logo", "/pics/logo.png"}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(ui::DroppedTexturePath(*picture), QStringLiteral("/pics/logo.png"));
    const std::optional<ui::DroppedAsset> quelta = ui::ParseDroppedAsset(QByteArray("x\nquelta"));
    ASSERT_TRUE(quelta);
    EXPECT_EQ(ui::DroppedTexturePath(*quelta), QStringLiteral("quelta")) << "the location is compared with its case";
}

TEST(AssetDrop, APictureOfThisProgramsBrowserIsTheRecordItsBlockNames)
{
    assetdb::CDragRecordTokens tokens;
    ScopedService<assetdb::CDragRecordTokens> service(&tokens);
    assetdb::BitmapRecord record;
    record.title = QStringLiteral("Logo");
    record.pathAndFile = QStringLiteral("/pics/logo.png");
    const uint32_t token = tokens.Issue(&record, kDragBitmapKind);
    const auto dragOf = [](BrowserDragBlock block) {
        auto data = std::make_unique<QMimeData>();
        const std::vector<uint8_t> bytes = WriteBrowserDragBlock(block);
        data->setData(QLatin1String(CFillButton::kBitmapMimeType),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
        return data;
    };

    const std::optional<ui::DroppedAsset> picture =
        ui::ReadDroppedAsset(*dragOf({token, 0, CurrentDragProcessId()}));
    ASSERT_TRUE(picture) << "a browser picture dropped on a fill button";
    EXPECT_EQ(picture->name, QStringLiteral("Logo"));
    EXPECT_EQ(ui::DroppedTexturePath(*picture), QStringLiteral("/pics/logo.png"));

    EXPECT_FALSE(ui::ReadDroppedAsset(*dragOf({token, 0, CurrentDragProcessId() + 1})))
        << "another process's tokens are not looked at";
    EXPECT_FALSE(ui::ReadDroppedAsset(*dragOf({token + 1, 0, CurrentDragProcessId()}))) << "a token never issued";
    tokens.Revoke(token);
    EXPECT_FALSE(ui::ReadDroppedAsset(*dragOf({token, 0, CurrentDragProcessId()}))) << "the drag has ended";
}

// Clicks and drops need a canvas document.
class FillButtonOnCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        m_editor = std::make_unique<EditorCanvas>(kFillButtonCanvas);
        m_documentService = std::make_unique<ScopedService<CTimelineDoc>>(&m_editor->Document());
    }
    void TearDown() override
    {
        m_documentService.reset();
        m_editor.reset();
    }

    ui::CCustomColourSets m_colours;
    ScopedService<ui::CCustomColourSets> m_coloursService{&m_colours};
    std::unique_ptr<EditorCanvas> m_editor;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_documentService;
};

TEST_F(FillButtonOnCanvas, ACancelledColourDialogKeepsTheClickOnlyForALight)
{
    struct Case
    {
        int32_t owner;
        bool kept;
    };
    for (const Case& c : {Case{CFillButton::kOwnerLightColour, true}, Case{CFillButton::kOwnerNone, false}}) {
        SCOPED_TRACE(c.owner);
        CFillButton button;
        button.SetOwnerData(c.owner);
        button.SetColor(0x123456);
        int asked = 0;
        button.SetColourChooser([&](uint32_t initial, CFillButton::CustomColours* custom, uint32_t*) {
            ++asked;
            EXPECT_EQ(initial, 0x123456u);
            (*custom)[0] = 0xABCDEF;
            return false;
        });
        EXPECT_EQ(button.OnClicked(), c.kept);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(button.Colour(), 0x123456u);
        EXPECT_EQ(m_colours.Colours(0)[0], 0xABCDEFu) << "the dialog's custom colours are kept";
        EXPECT_EQ(m_colours.Colours(7), CFillButton::DefaultCustomColours()) << "no such set";
    }
}

TEST_F(FillButtonOnCanvas, AChosenColourBecomesTheSwatch)
{
    CFillButton button;
    button.SetColourChooser([](uint32_t, CFillButton::CustomColours*, uint32_t* chosen) {
        *chosen = 0x00FF00;
        return true;
    });
    EXPECT_FALSE(button.OnClicked());
    EXPECT_EQ(button.Mode(), CFillButton::kModeSolid);
    EXPECT_EQ(button.Colour(), 0x00FF00u);
    button.setEnabled(false);
    button.SetColourChooser([](uint32_t, CFillButton::CustomColours*, uint32_t*) -> bool {
        ADD_FAILURE() << "a disabled button opens nothing";
        return false;
    });
    EXPECT_FALSE(button.OnClicked());
}

TEST_F(FillButtonOnCanvas, ADroppedStillIsNamedAfterTheStillAndThePageIsTold)
{
    CountingStills stills;
    ScopedService<IStillStoreOpener> service(&stills);
    CFillButton button;
    button.SetAcceptsDrops(true);
    int told = 0;
    button.SetOnTextureChosen([&](CFillButton* chosen) {
        EXPECT_EQ(chosen, &button);
        ++told;
    });
    QMimeData data;
    data.setData(QLatin1String(CFillButton::kStillMimeType), QByteArray("Opening\nQuelta"));
    EXPECT_EQ(button.OnDropAsset(data), 0);
    EXPECT_EQ(button.TexturePath(), QStringLiteral("Opening.Quelta"));
    ASSERT_EQ(stills.names.size(), 1u);
    EXPECT_EQ(told, 1);

    PromptCollector prompts;
    QMimeData empty;
    empty.setData(QLatin1String(CFillButton::kBitmapMimeType), QByteArray("Nothing\n"));
    EXPECT_EQ(button.OnDropAsset(empty), 0);
    EXPECT_EQ(told, 1) << "a payload that names no asset changes nothing";
    EXPECT_EQ(prompts.Count(), 0u);
}

} // namespace

namespace {

// The picker's OK with one colour at `transparency` (a byte) or four corners.
CFillButton::PickerRunner AnswerPicker(bool single, int32_t transparency, int* runs)
{
    return [=](QDialog& dialog) {
        ++*runs;
        auto& picker = dynamic_cast<CColorDlg&>(dialog);
        EXPECT_FALSE(picker.Button(CColorDlg::kIdApply)->isEnabled()) << "a swatch's picker has no Apply";
        EXPECT_TRUE(picker.Button(CColorDlg::kIdRamp)->isEnabled());
        CColorDlg::Colours colours = picker.GetColours();
        colours.single = single;
        colours.singleColour = 0x336699u;
        colours.transparency = transparency;
        colours.gradient = {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x00FFFFu};
        colours.alphas = {255, 200, 150, 100};
        picker.SetColours(colours);
        return static_cast<int>(QDialog::Accepted);
    };
}

} // namespace

TEST_F(FillButtonOnCanvas, ThePickerOwnedKindsOpenThePickerAndTellThePageAtOk)
{
    for (int32_t owner : {CFillButton::kOwnerTextStyle, CFillButton::kOwnerTextColour,
                          CFillButton::kOwnerSurfaceTexture, CFillButton::kOwnerOpacityColour,
                          CFillButton::kOwnerEdgeBorder}) {
        SCOPED_TRACE(owner);
        CFillButton button;
        button.SetOwnerData(owner);
        button.SetColor(0x123456);
        button.SetColourChooser([](uint32_t, CFillButton::CustomColours*, uint32_t*) -> bool {
            ADD_FAILURE() << "the common colour dialog is not for this kind";
            return false;
        });
        int runs = 0;
        int told = 0;
        int passed = 0;
        button.SetOnTextureChosen([&](CFillButton*) { ++told; });
        button.SetOnClickPassed([&](CFillButton*) { ++passed; });
        button.SetPickerRunner(AnswerPicker(true, 51, &runs));
        button.click();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(passed, 0) << "the click stays with the button";
        EXPECT_EQ(button.Colour(), 0x336699u);
        EXPECT_NEAR(button.Opacity(), 0.8f, 1e-6f) << "1 - transparency";

        // A ramp swatch opens the picker on its ramp and shows the new one.
        button.DrawFill(CornerRamp().data(), kDrawCorners, false);
        button.SetPickerRunner([&](QDialog& dialog) {
            const CColorDlg::Colours shown = dynamic_cast<CColorDlg&>(dialog).GetColours();
            EXPECT_FALSE(shown.single);
            EXPECT_EQ(shown.gradient[1], CornerRamp()[3].Color()) << "bottom-left is anchor 3";
            return AnswerPicker(false, 0, &runs)(dialog);
        });
        button.click();
        EXPECT_EQ(told, 2);
        EXPECT_EQ(button.Mode(), CFillButton::kModeRamp);
        EXPECT_EQ(button.Ramp()[9].Color(), 0x00FFFFu) << "top-right is anchor 9";
        EXPECT_EQ(button.Ramp()[6].alpha, 150);
    }
}

// The edge border's swatch opens the picker with its colour opaque in all
// four corners, whatever the swatch's own opacity; the text style's keeps
// its opacity there.
TEST_F(FillButtonOnCanvas, TheEdgeBordersPickerShowsItsColourOpaqueInTheCorners)
{
    for (const auto& [owner, alpha] : {std::pair{CFillButton::kOwnerEdgeBorder, 255},
                                       std::pair{CFillButton::kOwnerTextStyle, 128}}) {
        SCOPED_TRACE(owner);
        CFillButton button;
        button.SetOwnerData(owner);
        button.SetColor(0x123456);
        button.SetOpacity(0.5f);
        CColorDlg::Colours shown{};
        button.SetPickerRunner([&](QDialog& dialog) {
            shown = dynamic_cast<CColorDlg&>(dialog).GetColours();
            return static_cast<int>(QDialog::Rejected);
        });
        button.click();
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(shown.gradient[static_cast<size_t>(corner)], 0x123456u) << corner;
            EXPECT_NEAR(shown.alphas[static_cast<size_t>(corner)], alpha, 1) << corner;
        }
    }
}

TEST_F(FillButtonOnCanvas, ACancelledPickerChangesNothingAndATextureTakesABackgroundRamp)
{
    CFillButton button;
    button.SetOwnerData(CFillButton::kOwnerTextColour);
    button.SetColor(0x123456);
    int told = 0;
    button.SetOnTextureChosen([&](CFillButton*) { ++told; });
    button.SetPickerRunner([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    EXPECT_TRUE(button.OnClicked()) << "kept even when cancelled";
    EXPECT_EQ(button.Colour(), 0x123456u);
    EXPECT_EQ(told, 0);

    // A texture swatch's picker OK gives it a background ramp (sub-kind 3).
    button.SetTexturePath(QStringLiteral("/nowhere/picture.png"));
    button.SetFillSource(CFillButton::kModeTexture);
    ASSERT_EQ(button.Mode(), CFillButton::kModeTexture);
    int runs = 0;
    button.SetPickerRunner(AnswerPicker(false, 0, &runs));
    EXPECT_TRUE(button.ShowRampPicker());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(button.TextureSubKind(), CFillButton::kSubKindBackgroundRamp);
    EXPECT_EQ(button.BackgroundRamp()[3].Color(), 0x00FF00u);
    EXPECT_TRUE(button.GetFillText().isEmpty()) << "a background ramp names no texture";
}

TEST(FillButton, WithoutACanvasDocumentThePickerIsNotOpened)
{
    orvia::test::WidgetApplication();
    CFillButton button;
    button.SetOwnerData(CFillButton::kOwnerTextColour);
    button.SetPickerRunner([](QDialog&) -> int {
        ADD_FAILURE() << "no picker without a document";
        return 0;
    });
    EXPECT_FALSE(button.ShowRampPicker());
    EXPECT_FALSE(button.TakeRampFromColorPicker(orvia::ui::PickedColour{}));
    EXPECT_EQ(button.Mode(), CFillButton::kModeSolid);
}
