// The font sample: the sizes it plans (height 0 read as 50, a tall font
// fitted to the control with its edges kept in proportion, the edges' reach,
// an edge kind it cannot draw) and the control as the bars and pages show it:
// the letters drawn in the font, fitted, lifted by an underline, the
// not-found mark and tool tips, a bitmap font's picture, textures that cannot
// be read reported once and movie textures never read.

#include "ui/effectdialogs/FontSample.h"
#include "ui/effectdialogs/FontSamplePlan.h"

#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "support/WidgetApplication.h"
#include "text/engine2d/DefaultTextStyle.h"
#include "text/engine2d/LegacyMachineFont.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "text/richtext/KeyboardLayout.h"
#include "ui/ports/BitmapFontViewer.h"

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

LOGFONTA SampleTestFont(const char* face, int32_t height, bool underline = false)
{
    LOGFONTA font;
    EFFPAR effects;
    orvia::engine2d::InitDefaultTextStyle(&font, &effects, 0);
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    font.lfHeight = height;
    font.lfUnderline = underline ? 1 : 0;
    return font;
}

EFFPAR SampleTestEdge(int32_t type, int32_t size, int32_t angle = 0)
{
    EFFPAR effects;
    effects.edgeCount = 1;
    effects.edgeType[0] = type;
    effects.edgeSize[0] = size;
    effects.edgeBlur[0] = size;
    effects.edgeAngle[0] = angle;
    return effects;
}

// The rows of the control that hold ink (any alpha) in the sample: first and last.
std::pair<int, int> SampleTestInkedRows(const CFontSample& sample)
{
    const QImage& image = sample.Picture();
    const int top = sample.PictureOrigin().y();
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                if (first < 0)
                    first = top + y;
                last = top + y;
                break;
            }
    return {first, last};
}

TEST(FontSamplePlan, HeightsFitAndEdgesInProportion)
{
    const FontSamplePlan::Metrics metrics{20, 40};
    struct Case
    {
        const char* name;
        int32_t height;
        int32_t area;
        int32_t drawn;
        bool fitted;
        int32_t edge;   // the edge's size after planning (20 before)
    };
    const Case cases[] = {
        {"height 0 is 50", 0, 60, 50, false, 20},
        {"a small font as it is", -40, 60, 40, false, 20},
        // 70/200 x 200/260 x 20 = 5.38.
        {"200 in 60 px fills it, edges in proportion", -200, 60, 60, true, 5},
        {"a cell height counts as its magnitude", 200, 60, 60, true, 5},
    };
    for (const Case& c : cases) {
        const FontSamplePlan plan = FontSamplePlan::Make(SampleTestFont("DejaVu Sans", c.height),
                                                         SampleTestEdge(EFFPAR::kEdgeBorder, 20), c.area, metrics);
        EXPECT_TRUE(plan.drawable) << c.name;
        EXPECT_EQ(plan.height, c.drawn) << c.name;
        EXPECT_EQ(plan.fitted, c.fitted) << c.name;
        EXPECT_EQ(plan.effects.edgeSize[0], c.edge) << c.name;
        EXPECT_EQ(plan.baseline, c.area) << c.name;
    }
    const FontSamplePlan tall = FontSamplePlan::Make(SampleTestFont("DejaVu Sans", -200),
                                                     SampleTestEdge(EFFPAR::kEdgeBorder, 20), 60, metrics);
    EXPECT_DOUBLE_EQ(tall.ratio, 60.0 / 260.0) << "the fitted height over the first metrics";
    EXPECT_EQ(tall.upperMarker, 60 - static_cast<int32_t>(50 * 60.0 / 260.0));
    EXPECT_EQ(tall.DrawnFont(SampleTestFont("DejaVu Sans", -200)).lfHeight, -60);

    const FontSamplePlan underlined = FontSamplePlan::Make(SampleTestFont("DejaVu Sans", -40, true), EFFPAR(), 60,
                                                           metrics);
    EXPECT_EQ(underlined.baseline, 45) << "an underline lifts the baseline by 15";
}

TEST(FontSamplePlan, ADoubleByteSampleFitsTwoHeightsIntoTheArea)
{
    const FontSamplePlan::Metrics metrics{0, 0};
    const struct
    {
        const char* name;
        int32_t area;
        bool doubleByte;
        int32_t drawn;
        bool fitted;
    } cases[] = {
        {"room for one height", 60, false, 40, false},
        {"double-byte: less than two heights, half the area", 60, true, 30, true},
        {"double-byte: two heights fit", 100, true, 40, false},
    };
    for (const auto& c : cases) {
        const FontSamplePlan plan =
            FontSamplePlan::Make(SampleTestFont("DejaVu Sans", -40), EFFPAR(), c.area, metrics, c.doubleByte);
        EXPECT_EQ(plan.height, c.drawn) << c.name;
        EXPECT_EQ(plan.fitted, c.fitted) << c.name;
    }
}

TEST(FontSamplePlan, EdgeReachAndKindsItCannotDraw)
{
    bool drawable = false;
    EXPECT_EQ(FontSamplePlan::EdgeTotal(SampleTestEdge(EFFPAR::kEdgeBorder, 6), &drawable), 6);
    EXPECT_TRUE(drawable);
    EXPECT_EQ(FontSamplePlan::EdgeTotal(SampleTestEdge(EFFPAR::kEdgeDropShadow, 6, 180), &drawable), 6)
        << "a shadow straight down reaches its size";
    EXPECT_EQ(FontSamplePlan::EdgeTotal(SampleTestEdge(EFFPAR::kEdgeOffset, 6, 90), &drawable), 0)
        << "an offset to the side adds no height";
    EXPECT_EQ(FontSamplePlan::EdgeTotal(SampleTestEdge(4, 6), &drawable), 0);
    EXPECT_FALSE(drawable);
    const FontSamplePlan plan = FontSamplePlan::Make(SampleTestFont("DejaVu Sans", -40), SampleTestEdge(4, 6), 60, {});
    EXPECT_FALSE(plan.drawable);
}

class FontSampleControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_window = std::make_unique<QMainWindow>();
        m_sample = new CFontSample(m_window.get());
        m_sample->resize(160, 60);
    }
    std::unique_ptr<QMainWindow> m_window;
    CFontSample* m_sample = nullptr;
};

TEST_F(FontSampleControl, DrawsTheLettersFittedToTheControl)
{
    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", 0), EFFPAR());
    EXPECT_EQ(m_sample->Plan().height, 50);
    ASSERT_FALSE(m_sample->Picture().isNull());
    EXPECT_LE(m_sample->Picture().width(), 160);
    const auto [top50, bottom50] = SampleTestInkedRows(*m_sample);
    EXPECT_GE(top50, 0);
    EXPECT_LE(bottom50, 59);

    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -200), EFFPAR());
    EXPECT_TRUE(m_sample->Plan().fitted);
    EXPECT_EQ(m_sample->Plan().height, 60);
    const auto [top, bottom] = SampleTestInkedRows(*m_sample);
    EXPECT_GE(top, 0) << "nothing cut at the top";
    EXPECT_GT(bottom - top, 30) << "the capital fills most of the control";
    EXPECT_EQ(m_sample->toolTip(), QStringLiteral("DejaVu Sans -200"));
    EXPECT_FALSE(m_sample->FontNotFound());

    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -30, true), EFFPAR());
    EXPECT_EQ(m_sample->Plan().baseline, 45);
    const int underlineBottom = SampleTestInkedRows(*m_sample).second;
    EXPECT_GT(underlineBottom, 45) << "the underline hangs below the lifted baseline";

    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -30), SampleTestEdge(4, 3));
    EXPECT_TRUE(m_sample->Picture().isNull()) << "an edge kind the sample cannot draw leaves it empty";
}

// The letters follow the operator's input: the keys of "A" and "a" on the
// main frame's layout; a Korean input with a double-byte face draws two
// Korean characters, fitted to half the control.
TEST_F(FontSampleControl, TheLettersAreThoseTheInputTypes)
{
    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -30), EFFPAR());
    EXPECT_EQ(m_sample->Letters(), (std::pair<char32_t, char32_t>{U'A', U'a'})) << "no main frame: the Latin letters";

    auto frame = std::make_unique<orvia::CMainFrame>();
    orvia::ScopedService<orvia::CMainFrame> frameService(frame.get());
    frame->SetActiveKeyboardLayout(QStringLiteral("fr"));
    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -30), EFFPAR());
    EXPECT_EQ(m_sample->Letters(), (std::pair<char32_t, char32_t>{U'Q', U'q'})) << "the French keys of A and a";
    EXPECT_FALSE(m_sample->Picture().isNull());
    frame->SetActiveKeyboardLayout(QStringLiteral("us"));
    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -30), EFFPAR());
    EXPECT_EQ(m_sample->Letters(), (std::pair<char32_t, char32_t>{U'A', U'a'}));

    constexpr uint32_t kKorean = 0x04120412;
    const uint32_t before = orvia::SwitchKeyboardLayout(kKorean, false);
    m_sample->SetFontSample(SampleTestFont("@DejaVu Sans", -40), EFFPAR());
    EXPECT_TRUE(m_sample->DoubleByteMode());
    EXPECT_EQ(m_sample->Letters(), (std::pair<char32_t, char32_t>{U'\uD55C', U'\uAE00'}));
    EXPECT_EQ(m_sample->Plan().height, 30) << "fitted to half the control";
    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -40), EFFPAR());
    EXPECT_FALSE(m_sample->DoubleByteMode()) << "a face of another script";
    orvia::SwitchKeyboardLayout(before, false);
}

TEST_F(FontSampleControl, AFaceThatIsNotInstalledIsMarked)
{
    m_sample->SetFontSample(SampleTestFont("Orvia No Such Face", -30), EFFPAR());
    EXPECT_TRUE(m_sample->FontNotFound());
    EXPECT_EQ(m_sample->toolTip(), QString::fromLatin1(CFontSample::kNotFoundTip));
    EXPECT_FALSE(m_sample->Picture().isNull()) << "drawn with the substitute";
}

TEST_F(FontSampleControl, ABitmapFontShowsItsLetterA)
{
    QTemporaryDir folder;
    const QString letter = folder.filePath(QStringLiteral("A.png"));
    QImage picture(24, 32, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(letter));
    auto font = std::make_shared<BitmapFontRecord>();
    ASSERT_TRUE(font->SetPathAndFile('A', letter.toStdString()));
    EFFPAR effects;
    effects.SetBitmapFontPointer(font);
    m_sample->SetFontSample(SampleTestFont("Score", -30), effects);
    EXPECT_EQ(m_sample->BitmapFontImage().size(), QSize(24, 32));
    EXPECT_TRUE(m_sample->Picture().isNull()) << "no letters are drawn";
    EXPECT_EQ(m_sample->toolTip(), QStringLiteral("Score"));
}

// A double-click on a bitmap font's sample opens the bitmap-font viewer on
// the font; on any other font it opens nothing.
TEST_F(FontSampleControl, ADoubleClickOnABitmapFontOpensItsViewer)
{
    struct Viewer : orvia::ui::IBitmapFontViewer
    {
        void ShowBitmapFont(const orvia::LogFontA& font, const EFFPAR& effects, QWidget*) override
        {
            faces.emplace_back(font.lfFaceName);
            shown = effects.BitmapFont();
        }
        std::vector<std::string> faces;
        std::shared_ptr<BitmapFontRecord> shown;
    } viewer;
    orvia::ScopedService<orvia::ui::IBitmapFontViewer> installed(&viewer);
    const auto doubleClick = [this] {
        QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_sample, &press);
    };
    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -30), EFFPAR());
    doubleClick();
    EXPECT_TRUE(viewer.faces.empty()) << "not a bitmap font";
    auto font = std::make_shared<BitmapFontRecord>();
    ASSERT_TRUE(font->SetPathAndFile('A', "/nowhere/A.png"));
    EFFPAR effects;
    effects.SetBitmapFontPointer(font);
    m_sample->SetFontSample(SampleTestFont("Score", -30), effects);
    doubleClick();
    ASSERT_EQ(viewer.faces, (std::vector<std::string>{"Score"}));
    EXPECT_EQ(viewer.shown, font);
}

TEST_F(FontSampleControl, MissingTexturesAreReportedOnceAndMoviesNeverRead)
{
    QStatusBar* status = m_window->statusBar();
    EFFPAR effects;
    effects.faceHasTexture = 1;
    effects.SetFaceTextureName("/nonexistent/CLIP.AVI");
    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -30), effects);
    EXPECT_TRUE(status->currentMessage().isEmpty()) << "a movie is skipped silently";
    EXPECT_FALSE(m_sample->Picture().isNull()) << "drawn in the face colour";

    effects.SetFaceTextureName("/nonexistent/marble.png");
    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -30), effects);
    EXPECT_EQ(status->currentMessage(), QStringLiteral("Cannot find texture /nonexistent/marble.png"));
    status->clearMessage();
    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -40), effects);
    EXPECT_TRUE(status->currentMessage().isEmpty()) << "the same name is reported once";
}

} // namespace

namespace {

TEST_F(FontSampleControl, TheLegacyFlagLeavesALegacyMachineFontEmptyAndFontDiffersSeesEachChange)
{
    LOGFONTA legacy = SampleTestFont("DejaVu Sans", -30);
    legacy.lfCharSet = orvia::kLegacyMachineFontCharSet;
    legacy.lfOutPrecision = orvia::kLegacyMachineFontPrecision;
    m_sample->SetFontSample(legacy, EFFPAR());
    EXPECT_FALSE(m_sample->Picture().isNull()) << "without the flag the face is drawn";
    m_sample->SetLegacyFlag(true);
    EXPECT_TRUE(m_sample->Picture().isNull()) << "with it a legacy machine font draws nothing";
    EXPECT_EQ(m_sample->toolTip(), QStringLiteral("DejaVu Sans"));
    m_sample->SetFontSample(SampleTestFont("DejaVu Sans", -30), EFFPAR());
    EXPECT_FALSE(m_sample->Picture().isNull()) << "another font is drawn with the flag set";

    EXPECT_FALSE(m_sample->FontDiffers(SampleTestFont("DejaVu Sans", -30), EFFPAR()));
    EXPECT_TRUE(m_sample->FontDiffers(SampleTestFont("DejaVu Sans", -31), EFFPAR()));
    EFFPAR leading;
    leading.leading = 4;
    EXPECT_TRUE(m_sample->FontDiffers(SampleTestFont("DejaVu Sans", -30), leading));
}

} // namespace
