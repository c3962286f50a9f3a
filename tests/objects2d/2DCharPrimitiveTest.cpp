// The 2D character primitive (type 17): what it is made as, its record in
// the message (round trip, old versions, refused input), and its life as the
// node primitive of a text window's element.

#include "objects2d/2DCharPrimitive.h"

#include "Objects2dTestSupport.h"
#include "gl/GLSelect.h"
#include "platform/archive/ArchiveException.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvia::test::Bytes;
using orvia::test::LoadBytes;
using orvia::test::PutU32;
using orvia::test::StoreBytes;

void PutF32(Bytes& out, float value)
{
    uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    PutU32(out, raw);
}

// A 40-byte bitmap-info header.
Bytes BitmapHeader(int32_t width, int32_t height, uint16_t bitCount)
{
    Bytes header(C2DCharPrimitive::kBitmapHeaderSize, 0);
    const uint32_t size = 40;
    std::memcpy(header.data(), &size, 4);
    std::memcpy(header.data() + 4, &width, 4);
    std::memcpy(header.data() + 8, &height, 4);
    const uint16_t planes = 1;
    std::memcpy(header.data() + 12, &planes, 2);
    std::memcpy(header.data() + 14, &bitCount, 2);
    return header;
}

// A header that gives a size above 40 bytes (a later bitmap header), with
// rows as a 2 x 2 32-bit bitmap would have them.
Bytes OversizedHeader()
{
    Bytes header = BitmapHeader(2, 2, 32);
    const uint32_t size = 124;
    std::memcpy(header.data(), &size, 4);
    header.resize(header.size() + 16, 0);
    return header;
}

// The base primitive record of a fresh character primitive, then the fields.
Bytes Record(uint32_t version, const Bytes& texture, bool withTail = true)
{
    C2DCharPrimitive base;
    Bytes out = StoreBytes([&](CArchive& ar) { base.CPrimitive::Serialize(ar); });
    PutU32(out, version);
    PutF32(out, 12.0f);   // quad size, discarded
    PutF32(out, 8.0f);
    PutF32(out, -3.5f);   // quad offset
    PutF32(out, 1.25f);
    PutU32(out, texture.empty() ? 0 : 1);
    out.insert(out.end(), texture.begin(), texture.end());
    if (withTail) {
        if (version >= 2)
            orvia::test::PutF64(out, 0.8);
        if (version >= 3)
            PutU32(out, 1);
    }
    return out;
}

TEST(CharPrimitive, IsMadeAsAnAnimatedElement)
{
    C2DCharPrimitive empty;
    EXPECT_EQ(empty.GetTypeId(), orvia::ptype::AnimatedElement);
    EXPECT_EQ(empty.GetTypeName(), QStringLiteral("Animated Element"));
    EXPECT_EQ(empty.GetRenderPassMask(), orvia::ptype::kMaskAnimatedElement);
    EXPECT_FALSE(empty.GetLighting());
    EXPECT_TRUE(empty.GetDepthTest());
    EXPECT_FALSE(empty.GetDepthWrite());
    EXPECT_EQ(empty.GetSurfaceCount(), 1);
    EXPECT_FALSE(empty.IsCentreOnRow());
    EXPECT_TRUE(empty.IsFirstPrepare());
    EXPECT_EQ(empty.GetRowScale(), 1.0);
    EXPECT_FALSE(empty.Prepare()) << "nothing to measure without window, element and node";

    CWindow2D window;
    CMyCharObj character(U'Q');
    C2DCharPrimitive bound(&character, &window);
    EXPECT_TRUE(character.AnimationMode()) << "its node draws the element now";
    EXPECT_TRUE(bound.IsCentreOnRow());
    EXPECT_EQ(bound.GetElement(), &character);
    EXPECT_EQ(bound.GetWindow(), &window);

    C2DCharPrimitive::RegisterType();
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::AnimatedElement);
    EXPECT_NE(dynamic_cast<C2DCharPrimitive*>(made.get()), nullptr);
}

TEST(CharPrimitive, TheRecordKeepsOffsetTextureRowScaleAndCentre)
{
    Bytes texture = BitmapHeader(2, 3, 32);
    for (int i = 0; i < 2 * 3 * 4; ++i)
        texture.push_back(static_cast<uint8_t>(i));
    const Bytes record = Record(3, texture);

    C2DCharPrimitive loaded;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded.GetQuadWidth(false), 0.0f) << "the size is measured again";
    EXPECT_EQ(loaded.GetQuadHeight(false), 0.0f);
    EXPECT_EQ(loaded.GetQuadOffset(), (std::array<float, 2>{-3.5f, 1.25f}));
    ASSERT_NE(loaded.GetTextureBitmap(), nullptr);
    EXPECT_EQ(loaded.GetTextureBitmap()->Width(), 2);
    EXPECT_EQ(loaded.GetTextureBitmap()->Height(), 3);
    EXPECT_EQ(loaded.GetTextureBitmap()->bits.size(), 24u);
    EXPECT_EQ(loaded.GetRowScale(), 0.8);
    EXPECT_TRUE(loaded.IsCentreOnRow());
    EXPECT_FALSE(loaded.IsFirstPrepare());

    // Stored again: the same fields after the base record, with the size as
    // now measured (none).
    const size_t base = StoreBytes([&](CArchive& ar) { loaded.CPrimitive::Serialize(ar); }).size();
    Bytes expected(record.end() - static_cast<std::ptrdiff_t>(texture.size() + 36), record.end());
    std::memset(expected.data() + 4, 0, 8);
    const Bytes again = StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(again.size(), base + expected.size());
    EXPECT_EQ(Bytes(again.begin() + static_cast<std::ptrdiff_t>(base), again.end()), expected);
}

TEST(CharPrimitive, OlderRecordsReadWithTheDefaults)
{
    struct Case
    {
        uint32_t version;
        double rowScale;
        bool centre;
    };
    for (const Case& c : {Case{1, 1.0, false}, Case{2, 0.8, false}, Case{3, 0.8, true}}) {
        C2DCharPrimitive loaded;
        EXPECT_EQ(LoadBytes(Record(c.version, {}), [&](CArchive& ar) { loaded.Serialize(ar); }), 0u) << c.version;
        EXPECT_EQ(loaded.GetRowScale(), c.rowScale) << c.version;
        EXPECT_EQ(loaded.IsCentreOnRow(), c.centre) << c.version;
        EXPECT_EQ(loaded.GetTextureBitmap(), nullptr);
    }
}

TEST(CharPrimitive, BadRecordsAreRefused)
{
    Bytes shortHeader = BitmapHeader(2, 2, 32);
    shortHeader.resize(30);
    Bytes truncatedRows = BitmapHeader(2, 2, 32);
    truncatedRows.resize(truncatedRows.size() + 5);
    struct Case
    {
        const char* what;
        Bytes record;
        int cause;
    };
    const Case cases[] = {
        {"a later version", Record(4, {}), CArchiveException::badSchema},
        {"a short bitmap header", Record(3, shortHeader, false), CArchiveException::badIndex},
        {"a bitmap wider than a texture", Record(3, BitmapHeader(4097, 2, 32)), CArchiveException::badSchema},
        {"a bitmap without rows", Record(3, BitmapHeader(2, 0, 32)), CArchiveException::badSchema},
        {"a 16-bit bitmap", Record(3, BitmapHeader(2, 2, 16)), CArchiveException::badSchema},
        {"an oversized bitmap header", Record(3, OversizedHeader()), CArchiveException::badSchema},
        {"rows cut short", Record(3, truncatedRows, false), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        C2DCharPrimitive loaded;
        try {
            LoadBytes(c.record, [&](CArchive& ar) { loaded.Serialize(ar); });
            ADD_FAILURE() << c.what << " was read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
    }
}

class CharPrimitiveInWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
        orvia::SetCurrentContextType(ContextTypeWin);
        C2DCharPrimitive::RegisterType();
    }
    void TearDown() override
    {
        orvia::SetCurrentContextType(0);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    CMyElementOL& List(CWindow2D& w) { return w.LegacyWindow().DisplayData().ElementList(); }

    orvia::test::RecordingGL gl;
};

TEST_F(CharPrimitiveInWindow, AnElementsNodeOwnsACharacterPrimitiveThatStoresAndLoads)
{
    CWindow2D window;
    window.SetMaskInside(true);
    window.SetMaskGroup(2);
    window.LegacyWindow().DLObject().AddText("W");
    CMyElementObj* element = List(window).At(0);
    ASSERT_NE(element, nullptr);
    CNode* node = window.GetCharNode(element, nullptr, false);
    ASSERT_NE(node, nullptr);
    auto* primitive = dynamic_cast<C2DCharPrimitive*>(node->GetPrimitive());
    ASSERT_NE(primitive, nullptr);
    EXPECT_EQ(primitive->GetElement(), element);
    EXPECT_EQ(primitive->GetWindow(), &window);
    EXPECT_EQ(primitive->GetOwnerNode(), node);
    EXPECT_TRUE(primitive->IsMaskInside());
    EXPECT_EQ(primitive->GetMaskGroup(), 2);
    EXPECT_TRUE(element->AnimationMode());

    const Bytes record = StoreBytes([&](CArchive& ar) { window.Serialize(ar); });
    CWindow2D loaded;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    CMyElementObj* loadedElement = List(loaded).At(0);
    ASSERT_NE(loadedElement, nullptr);
    ASSERT_NE(loadedElement->Node(), nullptr);
    auto* loadedPrimitive = dynamic_cast<C2DCharPrimitive*>(loadedElement->Node()->GetPrimitive());
    ASSERT_NE(loadedPrimitive, nullptr);
    EXPECT_EQ(loadedPrimitive->GetElement(), loadedElement);
    EXPECT_EQ(loadedPrimitive->GetWindow(), &loaded);
    EXPECT_TRUE(loadedPrimitive->IsCentreOnRow());
    EXPECT_EQ(loadedElement->Node()->GetName(), "W");
}

// A character answers its font from the window's display data; a template
// its own font when it has one, else its default font.
TEST_F(CharPrimitiveInWindow, AnElementsFontAndEffectsByItsKind)
{
    CWindow2D window;
    window.LegacyWindow().DLObject().AddText("W");
    CMyElementObj* character = List(window).At(0);
    tagTemplate0 settings;
    settings.placement = {10, 10, 310, 60};
    settings.number = 1;
    settings.text = QStringLiteral("Hi");
    CLegacy2DElement* field = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
    CMyElementObj* flipbook = List(window).Insert(0, std::make_unique<CMyBitmapObj>(9, 1, 40, 20));
    ASSERT_NE(character, nullptr);
    ASSERT_NE(field, nullptr);
    const auto primitiveOf = [&](CMyElementObj* element) {
        return dynamic_cast<C2DCharPrimitive*>(window.GetCharNode(element, nullptr, false)->GetPrimitive());
    };

    LOGFONTA font;
    EFFPAR effects;
    LOGFONTA expected;
    EFFPAR expectedEffects;
    ASSERT_TRUE(window.LegacyWindow().DisplayData().GetFontEffect(character, &expected, &expectedEffects));
    ASSERT_TRUE(primitiveOf(character)->GetFontAndEffect(&font, &effects));
    EXPECT_EQ(font.lfHeight, expected.lfHeight);
    EXPECT_STREQ(font.lfFaceName, expected.lfFaceName);

    // A template placed from settings has its own font.
    CLegacyRowBased* rowBased = field->RowBased();
    LOGFONTA own = rowBased->Font();
    own.lfHeight = -44;
    rowBased->SetColorFontProperties(own, rowBased->Effects());
    ASSERT_TRUE(primitiveOf(field)->GetFontAndEffect(&font, nullptr));
    EXPECT_EQ(font.lfHeight, -44) << "the template's own font";

    // One read without an own font answers its default font.
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    auto bare = std::make_unique<CLegacyRowBased>(&data);
    CLegacyRowBased* plain = bare.get();
    CMyElementObj* readField = List(window).Insert(List(window).GetCount(),
                                                   std::make_unique<CLegacy2DElement>(std::move(bare)));
    LOGFONTA fallback = plain->DefaultFont();
    fallback.lfHeight = -31;
    plain->ChangeDefaultFont(fallback, plain->DefaultEffects());
    ASSERT_FALSE(plain->HasOwnFont());
    C2DCharPrimitive reader;
    reader.SetWindow(&window);
    reader.SetElement(readField);
    ASSERT_TRUE(reader.GetFontAndEffect(&font, &effects));
    EXPECT_EQ(font.lfHeight, -31) << "the default font without an own one";

    EXPECT_FALSE(primitiveOf(flipbook)->GetFontAndEffect(&font, &effects)) << "a flipbook has no font";
    C2DCharPrimitive loose;
    EXPECT_FALSE(loose.GetFontAndEffect(&font, &effects));
}

TEST_F(CharPrimitiveInWindow, PrepareAnswersByElementKind)
{
    CWindow2D window;
    tagTemplate0 settings;
    settings.placement = {10, 10, 310, 60};
    settings.number = 1;
    settings.text = QStringLiteral("Hi");
    CLegacy2DElement* field = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
    ASSERT_NE(field, nullptr);
    CMyElementObj* flipbook = List(window).Insert(0, std::make_unique<CMyBitmapObj>(9, 1, 40, 20));

    auto* templatePrimitive = dynamic_cast<C2DCharPrimitive*>(window.GetCharNode(field, nullptr, false)->GetPrimitive());
    ASSERT_NE(templatePrimitive, nullptr);
    window.LegacyWindow().DisplayData().Layout();
    EXPECT_TRUE(templatePrimitive->Prepare()) << "a template composes its texture";
    EXPECT_NE(templatePrimitive->GetTextureBitmap(), nullptr);
    field->SetDelFlag();
    EXPECT_FALSE(templatePrimitive->BuildRowTexture(false)) << "a deleted template composes nothing";
    field->DeSetDelFlag();

    auto* flipbookPrimitive =
        dynamic_cast<C2DCharPrimitive*>(window.GetCharNode(flipbook, nullptr, false)->GetPrimitive());
    ASSERT_NE(flipbookPrimitive, nullptr);
    EXPECT_TRUE(flipbookPrimitive->Prepare());
}

TEST(CharPrimitiveTexture, ATemplatesBoxGivesPowerOfTwoSidesUpTo4096)
{
    const struct
    {
        int32_t boxWidth, boxHeight;
        bool made;
        int32_t width, height;
    } cases[] = {
        {300, 70, true, 512, 128},
        {3, 5, true, 4, 8},
        {4096, 4096, true, 4096, 4096},
        {4097, 10, false, 0, 0},
        {10, 4097, false, 0, 0},
        {0, 10, false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_EQ(C2DCharPrimitive::TextureSizeFor(c.boxWidth, c.boxHeight, &width, &height), c.made)
            << c.boxWidth << " x " << c.boxHeight;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(CharPrimitiveTexture, AGlyphDropsForItsVerticalSubPixelOffset)
{
    const std::pair<double, double> cases[] = {{0.5, 0.75}, {0.6, 0.6}, {0.4, 0.0}, {0.0, 0.0}, {0.9, 0.9}};
    for (const auto& [offset, drop] : cases)
        EXPECT_DOUBLE_EQ(C2DCharPrimitive::GlyphDrop(offset), drop) << offset;
}

TEST_F(CharPrimitiveInWindow, ATemplateIsComposedFromItsGlyphsAtItsSmallestRowScale)
{
    CWindow2D window;
    tagTemplate0 settings;
    settings.placement = {10, 10, 310, 80};
    settings.number = 1;
    settings.text = QStringLiteral("Ab\rCd");
    CLegacy2DElement* field = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
    ASSERT_NE(field, nullptr);
    window.LegacyWindow().DisplayData().Layout();
    CLegacyRowBased* rowBased = field->RowBased();
    ASSERT_GE(rowBased->RowCount(), 1);
    rowBased->GetRow(0)->SetScalingValue(0.9);
    if (rowBased->RowCount() > 1)
        rowBased->GetRow(1)->SetScalingValue(0.8);

    CNode* node = window.GetCharNode(field, nullptr, false);
    ASSERT_NE(node, nullptr);
    auto* primitive = dynamic_cast<C2DCharPrimitive*>(node->GetPrimitive());
    ASSERT_NE(primitive, nullptr);
    ASSERT_TRUE(primitive->BuildRowTexture(false));
    const C2DCharPrimitive::TextureBitmap* bitmap = primitive->GetTextureBitmap();
    ASSERT_NE(bitmap, nullptr);
    const auto box = rowBased->BoundingBox();
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(C2DCharPrimitive::TextureSizeFor(box.right - box.left, box.bottom - box.top, &width, &height));
    EXPECT_EQ(bitmap->Width(), width);
    EXPECT_EQ(bitmap->Height(), height);
    EXPECT_EQ(bitmap->BitCount(), 32);
    EXPECT_DOUBLE_EQ(primitive->GetRowScale(), rowBased->RowCount() > 1 ? 0.8 : 0.9);
    EXPECT_DOUBLE_EQ(rowBased->GetRow(0)->GetScalingValue(), 0.9) << "each row keeps its own scale";
    size_t covered = 0;
    for (size_t i = 3; i < bitmap->bits.size(); i += 4)
        covered += bitmap->bits[i] != 0 ? 1 : 0;
    EXPECT_GT(covered, 0u) << "the glyphs are in the bitmap";
    EXPECT_EQ(node->GetName(), field->Name()) << "the node takes the element's name";

    // The composed bitmap goes with the record and comes back.
    const Bytes record = StoreBytes([&](CArchive& ar) { primitive->Serialize(ar); });
    C2DCharPrimitive loaded;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    ASSERT_NE(loaded.GetTextureBitmap(), nullptr);
    EXPECT_EQ(loaded.GetTextureBitmap()->bits, bitmap->bits);
}

} // namespace


namespace {

// The stencil a character's quad is drawn with when its window's scene
// masks in mode 1: by the window's mask group, mask-inside and the
// output's stencil interlace; nothing of it in other masking modes.
TEST_F(CharPrimitiveInWindow, TheMaskGroupsStencilAroundTheQuad)
{
    struct Case
    {
        int32_t maskingMode;
        uint8_t group;
        bool inside;
        bool interlace;
        std::vector<std::string> stencil;  // the stencil calls, in order
    };
    using orvia::test::Hex;
    const std::string enable = "Enable(" + Hex(GL_STENCIL_TEST) + ")";
    const std::string keep = "StencilOp(" + Hex(GL_KEEP) + ", " + Hex(GL_KEEP) + ", " + Hex(GL_KEEP) + ")";
    const std::string interlaced = "StencilFunc(" + Hex(GL_NOTEQUAL) + ", 255, " + Hex(1) + ")";
    const Case cases[] = {
        {0, 2, false, false, {}},
        {1, 0, false, false, {"StencilMask(" + Hex(0xFF) + ")", enable, keep}},
        {1, 0, false, true, {"StencilMask(" + Hex(0xFF) + ")", enable, interlaced, keep, interlaced, keep}},
        {1, 2, false, false,
         {"StencilMask(" + Hex(0xFF) + ")", enable, "StencilFunc(" + Hex(GL_NOTEQUAL) + ", 2, " + Hex(2) + ")", keep,
          "Disable(" + Hex(GL_STENCIL_TEST) + ")"}},
        {1, 2, true, false,
         {"StencilMask(" + Hex(0xFF) + ")", enable, "StencilFunc(" + Hex(GL_EQUAL) + ", 2, " + Hex(2) + ")", keep,
          "Disable(" + Hex(GL_STENCIL_TEST) + ")"}},
        {1, 2, true, true,
         {"StencilMask(" + Hex(0xFF) + ")", enable, "StencilFunc(" + Hex(GL_EQUAL) + ", 2, " + Hex(0xFF) + ")", keep,
          interlaced, keep}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + (c.inside ? " inside" : "") + (c.interlace ? " interlaced" : ""));
        CSceneGraph scene(false);
        scene.SetMaskingMode(c.maskingMode);
        auto* window = new CWindow2D();
        auto* windowNode = new CNode(window, &scene, true);
        ASSERT_GE(scene.AddLink(windowNode, nullptr, -1, true), 0);
        window->SetMaskInside(c.inside);
        window->SetMaskGroup(c.group);
        window->LegacyWindow().DLObject().AddText("W");
        CMyElementObj* element = List(*window).At(0);
        ASSERT_NE(element, nullptr);
        CNode* node = window->GetCharNode(element, nullptr, false);
        ASSERT_NE(node, nullptr);
        auto* primitive = dynamic_cast<C2DCharPrimitive*>(node->GetPrimitive());
        ASSERT_NE(primitive, nullptr);
        primitive->SetStencilInterlaced(c.interlace);
        gl.ClearCalls();
        const int32_t frame = 0;
        primitive->Render(node->GetAnimationState(0, 0), &frame, 0);
        std::vector<std::string> stencil;
        for (const std::string& call : gl.Calls()) {
            if (call.rfind("Stencil", 0) == 0 || call == enable || call == "Disable(" + Hex(GL_STENCIL_TEST) + ")")
                stencil.push_back(call);
        }
        EXPECT_EQ(stencil, c.stencil);
    }
}

// What the scene, the texture code and the editor ask of any primitive, asked
// of an element's primitive through the base: it has no picture, no texture
// file and no numbered properties, and names its window as its owner.
TEST_F(CharPrimitiveInWindow, AsAPrimitiveItHasNoPictureAndNamesItsWindow)
{
    CWindow2D window;
    window.SetName(QStringLiteral("Headline"));
    window.LegacyWindow().DLObject().AddText("W");
    CNode* node = window.GetCharNode(List(window).At(0), nullptr, false);
    ASSERT_NE(node, nullptr);
    CPrimitive* primitive = node->GetPrimitive();

    double width = -1.0;
    double height = -1.0;
    primitive->GetTwoValues(&width, &height);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(height, 0.0);
    int32_t dib = 0;
    EXPECT_FALSE(primitive->SetReferenceValue(13, 0, &dib)) << "no picture is taken from a bitmap";
    EXPECT_FALSE(primitive->SetIntValue(9, 0, 1));
    EXPECT_FALSE(primitive->SetDoubleValue(16, 0, 1.0));
    int32_t number = 7;
    EXPECT_FALSE(primitive->GetIntValue(9, 0, &number));
    EXPECT_EQ(number, 7);

    const struct
    {
        int32_t property;
        std::string after;
    } texts[] = {{22, ""}, {21, "kept"}};
    for (const auto& c : texts) {
        std::string text = "kept";
        EXPECT_FALSE(primitive->GetStringValue(c.property, 0, &text)) << c.property;
        EXPECT_EQ(text, c.after) << "property " << c.property;
    }
    QString wide = QStringLiteral("kept");
    EXPECT_FALSE(primitive->GetSurfaceStringW(22, 1, 0, &wide)) << "the wide texture name reads the same";

    EXPECT_EQ(primitive->GetOwnerDescription(), QStringLiteral("owned by Headline"));
    C2DCharPrimitive loose;
    EXPECT_EQ(static_cast<CPrimitive&>(loose).GetOwnerDescription(), QString());
}

// Removing an element's node from its scene deletes the element it draws;
// linking the node again (an undo) takes the element back. An element the
// window took back from animation is left alone when its node goes.
TEST_F(CharPrimitiveInWindow, AnElementLeavesAndReturnsWithItsNode)
{
    CSceneGraph scene(false);
    auto* window = new CWindow2D();
    auto* windowNode = new CNode(window, &scene, true);
    ASSERT_GE(scene.AddLink(windowNode, nullptr, -1, true), 0);
    window->LegacyWindow().DLObject().AddText("WX");
    CMyElementObj* first = List(*window).At(0);
    CMyElementObj* second = List(*window).At(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CNode* firstNode = window->GetCharNode(first, nullptr, false);
    CNode* secondNode = window->GetCharNode(second, nullptr, false);
    ASSERT_NE(firstNode, nullptr);
    ASSERT_NE(secondNode, nullptr);
    ASSERT_GE(scene.AddLink(firstNode, nullptr, -1, true), 0);
    ASSERT_GE(scene.AddLink(secondNode, nullptr, -1, true), 0);
    EXPECT_EQ(first->IsDeleted(), 0) << "linking a drawn element keeps it";

    scene.RemoveNode(firstNode, true, true);
    EXPECT_NE(first->IsDeleted(), 0) << "the element went with its node";
    ASSERT_GE(scene.AddLink(firstNode, nullptr, -1, true), 0);
    EXPECT_EQ(first->IsDeleted(), 0) << "the node's return takes the element back";

    second->AnimationMode(false);   // the window draws it itself again
    scene.RemoveNode(secondNode, true, true);
    EXPECT_EQ(second->IsDeleted(), 0) << "an element out of animation stays";
}

} // namespace
