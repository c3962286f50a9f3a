// Colour ramps on the glyphs of a 3D template, through the program: the
// application's default ramps reach the first character typed into the
// canvas view (its face shows the ramp, against the flat face a style
// without one gives), and a ramp set on a two-character selection through
// the selection's font of automation reaches both and reads back.

#include "app/OrviaApp.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "automation/textproxies/Template3DTextProxy.h"
#include "document/TimelineDoc.h"
#include "platform/egl/EglContext.h"
#include "platform/dispatch/DispatchTypes.h"
#include "platform/egl/Image.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "support/ReferenceImage.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterRampBlock.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kRampsDefaultProperty = 34;
constexpr int32_t kRampsAnchorProperty = 33;
constexpr int32_t kRampsFace = 1;

LOGFONTA RampsFace()
{
    LOGFONTA font{};
    font.lfHeight = -300;
    font.lfWeight = 700;
    std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof font.lfFaceName - 1);
    return font;
}

// A ramp over the four corners: `low` along the origin's side, `high` along the far one.
CharacterRampBlock RampsCorners(uint32_t low, uint32_t high)
{
    CharacterRampBlock block;
    for (int corner = 0; corner < kAnchorCount; corner += 3) {
        AnchorInformation& anchor = block.anchors[static_cast<size_t>(corner)];
        anchor.SetColor(corner == 0 || corner == 9 ? low : high);
        anchor.alpha = 255;
        anchor.inUse = 1;
    }
    block.anchorCount = 4;
    return block;
}

CCharacterPrimitive* RampsGlyph(const C3DTemplate& target, int32_t index)
{
    const CRichTextPara* para = target.GetPara();
    const CRichTextChar* c = para ? para->GetChar(index) : nullptr;
    const CRichTextGlyph* glyph = c ? para->GetGlyph(c->GetFirstGlyph()) : nullptr;
    return glyph && glyph->GetNode() ? dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive()) : nullptr;
}

CharacterRampBlock RampsOfFace(CCharacterPrimitive& character)
{
    CharacterRampBlock block;
    uint32_t size = sizeof block;
    EXPECT_TRUE(character.GetSurfaceBlock(kRampsAnchorProperty, kRampsFace, 0, &block, &size));
    return block;
}

orvia::Image RampsShownImage(CMfcglView& view)
{
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    orvia::Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16) |
                                         (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

// Pixels where the two pictures differ in a channel by more than 48.
int RampsDifferingPixels(const orvia::Image& a, const orvia::Image& b)
{
    int differing = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y) {
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const uint32_t p = a.PixelRGBA(x, y);
            const uint32_t q = b.PixelRGBA(x, y);
            for (int shift = 8; shift < 32; shift += 8) {
                if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 48) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

class TemplateRamps : public orvia::test::InProcessProgramTest
{
};

TEST_F(TemplateRamps, DefaultRampsReachTheFirstTypedGlyphAndASelectionsRampTravelsThroughItsFont)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* headline = new C3DTemplate;
    auto* node = new CNode(headline, scene, true);
    node->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    headline->SetDefaultFont(RampsFace());
    headline->ApplyDefaultFont(RampsFace());
    document->SelectNode(node, true, false, false);
    ASSERT_EQ(view->GetActiveTemplate(), headline);

    // The application's default face ramp, as the surface page sets it on
    // the template under edit.
    const CharacterRampBlock warm = RampsCorners(0x0000FF, 0x00FFFF);
    ASSERT_TRUE(headline->SetSurfaceBlock(kRampsDefaultProperty, kRampsFace, 0, &warm, sizeof warm));
    ASSERT_TRUE(headline->SetSurfaceBool(kRampsDefaultProperty, kRampsFace, 0, true));

    auto press = [&](Qt::Key key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(view, &event);
    };
    press(Qt::Key_W, QStringLiteral("W"));
    CCharacterPrimitive* first = RampsGlyph(*headline, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Surfaces().Surface(0)->textureType, orvia::SurfaceLayer::kRamp);
    EXPECT_TRUE(first->Surfaces().Surface(0)->HasTexture()) << "the ramp is drawn into a texture";
    EXPECT_TRUE(first->ShowsRamp(kRampsFace, warm.anchors, warm.anchorCount));
    const orvia::Image ramped = RampsShownImage(*view);
    orvia::test::ExpectImageMatchesReference(ramped, "views/template_ramp_face", 24);

    // The style a text page applies to the glyph, its face a plain colour:
    // the ramp goes and the face is flat.
    headline->SetSelection(0, 1);
    EFFPAR flat = headline->GetEffectRecord();
    flat.faceColor = 0x0000FF;
    flat.faceHasRamp = 0;
    flat.faceHasTexture = 0;
    headline->ApplyEffectRecord(flat, nullptr);
    EXPECT_EQ(first->Surfaces().Surface(0)->textureType, orvia::SurfaceLayer::kNoTexture);
    const orvia::Image plain = RampsShownImage(*view);
    orvia::test::ExpectImageMatchesReference(plain, "views/template_flat_face", 24);
    EXPECT_GT(RampsDifferingPixels(ramped, plain), 500) << "the ramp shows where the flat face does not";

    // A second glyph, then a ramp on both through the selection's font.
    headline->SetSelection(1, 1);
    press(Qt::Key_I, QStringLiteral("I"));
    ASSERT_NE(RampsGlyph(*headline, 1), nullptr);
    auto* text = new orvia::automation::C3DTemplateTextProxy(headline);
    headline->SetSelection(0, 2);
    orvia::CDispatchObject* font = text->GetSelectionFont();
    ASSERT_NE(font, nullptr);
    const CharacterRampBlock cold = RampsCorners(0xFF0000, 0x00FF00);
    orvia::automation::CFontProxy::RecordsOf(font)->Reach([&](orvia::LogFontA&, EFFPAR& effects, auto*) {
        std::memcpy(effects.faceRamp, cold.anchors.data(), sizeof(AnchorRamp));
        effects.faceRampCount = static_cast<int32_t>(cold.anchorCount);
        effects.faceHasRamp = 1;
    });
    text->SetSelectionFont(font);
    font->Release();
    for (int32_t index = 0; index < 2; ++index) {
        CCharacterPrimitive* glyph = RampsGlyph(*headline, index);
        ASSERT_NE(glyph, nullptr) << index;
        const CharacterRampBlock shown = RampsOfFace(*glyph);
        EXPECT_EQ(std::memcmp(&shown, &cold, sizeof cold), 0) << "glyph " << index;
    }
    orvia::CDispatchObject* read = text->GetSelectionFont();
    ASSERT_NE(read, nullptr);
    orvia::Variant hasRamp;
    ASSERT_EQ(read->InvokeByName(QStringLiteral("HasRamp"), orvia::DISPATCH_PROPERTYGET, {}, &hasRamp), orvia::S_OK);
    EXPECT_NE(hasRamp.Bool(), 0);
    orvia::automation::CFontProxy::RecordsOf(read)->Reach([&](orvia::LogFontA&, EFFPAR& effects, auto*) {
        EXPECT_EQ(std::memcmp(effects.faceRamp, cold.anchors.data(), sizeof(AnchorRamp)), 0);
        EXPECT_EQ(effects.faceRampCount, 4);
    });
    read->Release();
    text->Release();

    // The defaults are the application's: off again.
    headline->SetSurfaceBool(kRampsDefaultProperty, 0, 0, false);
}

} // namespace
