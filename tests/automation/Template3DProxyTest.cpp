// 3D text templates as scripts reach them through the element factory: the
// codes of justification, digit substitution and supersampling mapped both
// ways (a value outside a table changing and redrawing nothing), the frame's
// size in output pixels, the rectangles on the output under a camera whose
// world unit is a pixel, the default language chosen from the installed
// keyboard layouts, contents copied from another element, the next template
// of the scene, and a template that is gone.

#include "automation/elements/ElementKinds.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/elements/Template3DProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/KeyboardLayouts.h"
#include "document/ports/InputState.h"
#include "document/ports/MacroEngine.h"
#include "gl/TGLMatrix.h"
#include "objects2d/background/Background.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/OutputTarget.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/quality/TemplateQualityShare.h"
#include "templates3d/template/JustificationWord.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/richtext/RichTextPara.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

constexpr int kRasterWidth = 1920;
constexpr int kRasterHeight = 1080;
// Output pixels per world unit of the camera (the frame's edges are kept
// within 100 world units of each other).
constexpr double kPixelsPerUnit = 10.0;

class Template3DMacroRunning : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

// An orthographic camera whose world unit is ten output pixels, the origin
// in the middle of the raster.
class PixelCamera : public test::TestPrimitive, public ICameraRole
{
public:
    PixelCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        TGLMatrix<double> projection;
        const double halfWidth = kRasterWidth / 2.0 / kPixelsPerUnit;
        const double halfHeight = kRasterHeight / 2.0 / kPixelsPerUnit;
        projection.Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, 0.1, 100.0);
        projection.GetMatrix(matrix);
        return true;
    }
};

// The active canvas view: counts its redraws by flags and selects nodes.
class Template3DCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return viewOpen; }
    bool MakeCurrent() override { return false; }
    void ReleaseContext() override {}
    void DrawNow() override {}
    void Redraw(uint32_t flags, CPrimitive*) override { redraws.push_back(flags); }
    bool ClientRect(int32_t[4]) const override { return false; }
    bool CanvasSize(int32_t*, int32_t*) const override { return false; }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }
    bool SelectNode(CNode& node) override
    {
        selected.push_back(&node);
        return true;
    }

    bool viewOpen = true;
    std::vector<uint32_t> redraws;
    std::vector<CNode*> selected;
};

// Installed layouts: German (Germany), English (United States), German (Austria).
class TestLayouts : public IKeyboardLayouts
{
public:
    std::vector<KeyboardLayout> InstalledLayouts() const override
    {
        return {{0xF0020407u, QStringLiteral("DEU"), QStringLiteral("German"), QStringLiteral("Germany")},
                {0x04090409u, QStringLiteral("ENU"), QStringLiteral("English"), QStringLiteral("United States")},
                {0xF0030C07u, QStringLiteral("DEA"), QStringLiteral("German"), QStringLiteral("Austria")}};
    }
    uint32_t DefaultLayoutOf(uint16_t language) const override { return language == 0x0407 ? 0x04070407u : 0; }
};

class QualityProgram : public IOutputProgram
{
public:
    bool Use() override { return true; }
    void Stop() override {}
    bool IsInUse() const override { return false; }
    void SetUniform(const char*, int32_t) override {}
    void SetUniform4(const char*, const int32_t[4]) override {}
    void SetUniformFloat(const char*, float) override {}
};

Variant Get(CDispatchObject& object, const char* name, DispatchError* error = nullptr)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result, error);
    return result;
}

HRESULT Put(CDispatchObject& object, const char* name, Variant value)
{
    return object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr);
}

Variant Call(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {})
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result);
    return result;
}

// The keyboard layout of the template's paragraph.
uint32_t LayoutOf(const C3DTemplate& textTemplate)
{
    return textTemplate.GetPara() ? textTemplate.GetPara()->GetKeyboardLayout() : 0;
}

struct Edges
{
    double left, top, right, bottom;
};

Edges EdgesOf(const Variant& value)
{
    CDispatchObject* rect = DispatchOf(value);
    EXPECT_NE(rect, nullptr);
    if (!rect)
        return {0, 0, 0, 0};
    const Edges edges{Get(*rect, "Left").Real(), Get(*rect, "Top").Real(), Get(*rect, "Right").Real(),
                      Get(*rect, "Bottom").Real()};
    rect->Release();
    return edges;
}

class Template3DShiftHeld : public IInputState
{
public:
    bool ControlDown() const override { return false; }
    bool ShiftDown() const override { return true; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
};

// A laid-out 3D template in a scene drawn by the camera on a raster.
class Template3DElements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Redraws happen on the user-interface thread only: the test's.
        UiThread::Initialize();
        m_output.canvasStandard = CS::ForSize(kRasterWidth, kRasterHeight);
        m_scene.SetDefaultFrameBuffer(&m_output);
        ASSERT_GE(m_scene.AddLink(new CNode(new PixelCamera, &m_scene, true), nullptr, -1, true), 0);
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        m_node->SetName(QStringLiteral("Headline"));
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_template->SetWorldPerPixel(1.0 / kPixelsPerUnit);
        LogFontA font{};
        font.lfHeight = -48;
        font.lfWeight = 400;
        std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof(font.lfFaceName) - 1);
        m_template->ApplyDefaultFont(font);
        m_template->ReplaceText(QStringLiteral("Anna Berg"));
        m_element = CreateElementProxy(-1, m_template, nullptr);
        ASSERT_NE(m_element, nullptr);
    }
    void TearDown() override
    {
        for (CDispatchObject* object : m_made)
            object->Release();
        if (m_element)
            m_element->Release();
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    CDispatchObject& Keep(const Variant& value)
    {
        CDispatchObject* object = DispatchOf(value);
        EXPECT_NE(object, nullptr);
        m_made.push_back(object);
        return *object;
    }
    int64_t Long(const char* member) { return Get(*m_element, member).Int64(); }

    test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
    CElementProxy* m_element = nullptr;
    Template3DCanvas m_canvas;
    ScopedService<IElementCanvas> m_canvasService{&m_canvas};
    std::vector<CDispatchObject*> m_made;
};

TEST_F(Template3DElements, TheFactoryGivesTheWholeTemplateItsOwnObject)
{
    EXPECT_EQ(Long("Type"), elementkind::kTemplate3D);
    EXPECT_EQ(Long("Region"), 0);
    EXPECT_EQ(Long("RowCount"), 1);
    // A surface of the template by number is a surface object, no element.
    CDispatchObject* surface = CreateElementObject(2, m_template, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_STREQ(surface->ClassName(), "CSurfaceProxy");
    EXPECT_EQ(CreateElementProxy(2, m_template, nullptr), nullptr);
    surface->Release();
}

TEST_F(Template3DElements, JustificationAndDigitCodesMapBothWaysAndUnknownCodesChangeNothing)
{
    const struct
    {
        const char* member;
        int32_t code;
        bool taken;
        int32_t horizontal; // the template's word afterwards
        int32_t vertical;
    } cases[] = {
        {"JustificationX", 1, true, justify::kCentre, justify::kFirstLine},
        {"JustificationX", 2, true, justify::kLeft, justify::kFirstLine},
        {"JustificationX", 4, true, justify::kRight, justify::kFirstLine},
        {"JustificationX", 3, false, justify::kRight, justify::kFirstLine},
        {"JustificationX", 0, false, justify::kRight, justify::kFirstLine},
        {"JustificationY", 1, true, justify::kRight, justify::kTop},
        {"JustificationY", 4, true, justify::kRight, justify::kFirstLine},
        {"JustificationY", 5, false, justify::kRight, justify::kFirstLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.member << " " << c.code);
        const int64_t before = Long(c.member);
        m_canvas.redraws.clear();
        ASSERT_EQ(Put(*m_element, c.member, Variant::FromI4(c.code)), S_OK);
        EXPECT_EQ(justify::Horizontal(m_template->GetJustification()), c.horizontal);
        EXPECT_EQ(justify::Vertical(m_template->GetJustification()), c.vertical);
        EXPECT_EQ(Long(c.member), c.taken ? c.code : before);
        EXPECT_EQ(m_canvas.redraws, c.taken ? std::vector<uint32_t>{C3DTemplateProxy::kRedrawInvalidate}
                                            : std::vector<uint32_t>{});
    }

    const struct
    {
        int32_t code;
        int32_t stored;
    } digits[] = {{0, 1}, {1, 0}, {2, 2}, {3, 2}};
    for (const auto& d : digits) {
        SCOPED_TRACE(testing::Message() << "DigitSubstitution " << d.code);
        ASSERT_EQ(Put(*m_element, "DigitSubstitution", Variant::FromI4(d.code)), S_OK);
        EXPECT_EQ(m_template->GetDigitSubstitution(), d.stored);
        EXPECT_EQ(Long("DigitSubstitution"), d.code == 3 ? 2 : d.code);
    }
    // A kind the table has no code for (traditional digits) reads 0.
    m_template->SetDigitSubstitution(3);
    EXPECT_EQ(Long("DigitSubstitution"), 0);
}

TEST_F(Template3DElements, SupersamplingIsRefusedWhileTheGlyphsAnimateOnTheirOwn)
{
    TemplateQualityShare::Maker kept = orvia::ServiceOrDefault<TemplateQualityShare>().ReplaceMaker(
        [](CFilterProgram::Kind) { return std::unique_ptr<IOutputProgram>(new QualityProgram); });
    ASSERT_EQ(Put(*m_element, "AnimateElements", Variant::FromBool(true)), S_OK);
    ASSERT_EQ(Put(*m_element, "Supersample", Variant::FromI4(1)), S_OK);
    EXPECT_EQ(Long("Supersample"), 0);
    ASSERT_EQ(Put(*m_element, "AnimateElements", Variant::FromBool(false)), S_OK);
    const struct
    {
        int32_t code;
        int64_t reads;
    } cases[] = {{7, 2}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(Put(*m_element, "Supersample", Variant::FromI4(c.code)), S_OK);
        EXPECT_EQ(Long("Supersample"), c.reads);
    }
    // Supersampled, the glyphs cannot animate on their own.
    ASSERT_EQ(Put(*m_element, "Supersample", Variant::FromI4(2)), S_OK);
    ASSERT_EQ(Put(*m_element, "AnimateElements", Variant::FromBool(true)), S_OK);
    EXPECT_FALSE(m_template->IsAnimateElements());
    ASSERT_EQ(Put(*m_element, "Supersample", Variant::FromI4(0)), S_OK);
    orvia::ServiceOrDefault<TemplateQualityShare>().ReplaceMaker(kept);
}

TEST_F(Template3DElements, TheFrameIsSizedInOutputPixelsAndAZeroSizeKeepsItButWrapsAgain)
{
    ASSERT_EQ(Put(*m_element, "JustifyClipBounds", Variant::FromBool(false)), S_OK);
    EXPECT_EQ(Long("Width"), 0) << "no frame in use";
    ASSERT_EQ(Put(*m_element, "JustifyClipBounds", Variant::FromBool(true)), S_OK);
    ASSERT_EQ(Put(*m_element, "Width", Variant::FromI4(400)), S_OK);
    ASSERT_EQ(Put(*m_element, "Height", Variant::FromI4(120)), S_OK);
    EXPECT_EQ(Long("Width"), 400);
    EXPECT_EQ(Long("Height"), 120);
    for (const int32_t size : {0, -5}) {
        SCOPED_TRACE(size);
        m_canvas.redraws.clear();
        ASSERT_EQ(Put(*m_element, "Width", Variant::FromI4(size)), S_OK);
        EXPECT_EQ(Long("Width"), 400);
        EXPECT_EQ(m_canvas.redraws, std::vector<uint32_t>{C3DTemplateProxy::kRedrawRefresh}) << "wrapped and redrawn";
    }
    // A minimum above 1 is refused, and still redraws.
    const double minimum = Get(*m_element, "SizeToFitMinimum").Real();
    m_canvas.redraws.clear();
    ASSERT_EQ(Put(*m_element, "SizeToFitMinimum", Variant::FromR8(1.5)), S_OK);
    EXPECT_EQ(Get(*m_element, "SizeToFitMinimum").Real(), minimum);
    EXPECT_EQ(m_canvas.redraws.size(), 1u);
}

TEST_F(Template3DElements, SwitchesReachTheTemplateAndRedrawAsTheirMemberWants)
{
    const struct
    {
        const char* member;
        bool on;
        bool reads;
        std::vector<uint32_t> redraws;
    } cases[] = {
        {"AnimateElements", true, true, {}},
        {"Homogenous", true, false, {C3DTemplateProxy::kRedrawRefresh}}, // refused while the glyphs animate
        {"AnimateElements", false, false, {}},
        {"Homogenous", true, true, {C3DTemplateProxy::kRedrawRefresh}},
        {"AnimateElements", true, false, {}}, // refused while homogeneous
        {"RTLMode", true, true, {C3DTemplateProxy::kRedrawInvalidate}},
        {"RTLMode", false, false, {C3DTemplateProxy::kRedrawInvalidate}},
        {"HorizontalTyping", true, true, {C3DTemplateProxy::kRedrawRefresh}},
        {"UseOutlineAA", true, true, {C3DTemplateProxy::kRedrawRefresh}},
        {"Numeric", true, true, {C3DTemplateProxy::kRedrawRefresh}},
        {"AutoErase", true, true, {C3DTemplateProxy::kRedrawRefresh}},
        {"UseTemplateRect", false, false, {}},
        // The frame is given up only while the text does not wrap; giving
        // it up turns size to fit off.
        {"SizeToFitWidth", true, true, {C3DTemplateProxy::kRedrawRefresh}},
        {"WordWrap", true, true, {C3DTemplateProxy::kRedrawRefresh}},
        {"JustifyClipBounds", false, true, {C3DTemplateProxy::kRedrawRefresh}},
        {"WordWrap", false, false, {C3DTemplateProxy::kRedrawRefresh}},
        {"JustifyClipBounds", false, false, {C3DTemplateProxy::kRedrawRefresh}},
        {"SizeToFitWidth", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.member << " " << c.on);
        m_canvas.redraws.clear();
        if (std::string(c.member) != "SizeToFitWidth" || c.on) {
            ASSERT_EQ(Put(*m_element, c.member, Variant::FromBool(c.on)), S_OK);
        }
        EXPECT_EQ(Get(*m_element, c.member).Int64() != 0, c.reads);
        EXPECT_EQ(m_canvas.redraws, c.redraws);
    }
    EXPECT_EQ(Long("Width"), 0) << "no frame in use";
    EXPECT_TRUE(m_template->TestFlag(C3DTemplate::kOutlineAntialias));
}

TEST_F(Template3DElements, TheRectanglesOnTheOutput)
{
    ASSERT_EQ(Put(*m_element, "UseTemplateRect", Variant::FromBool(false)), S_OK);
    const Edges text = EdgesOf(Get(*m_element, "TemplateRect"));
    const Edges rect = EdgesOf(Get(*m_element, "Rect"));
    EXPECT_EQ(rect.left, text.left);
    EXPECT_EQ(rect.top, text.top);
    EXPECT_EQ(rect.right, text.right);
    EXPECT_EQ(rect.bottom, text.bottom);
    EXPECT_LT(text.top, text.bottom) << "integer rectangles have the upper edge on top";
    EXPECT_GT(text.right, text.left);
    EXPECT_EQ(Long("TextWidth"), static_cast<int64_t>(text.right - text.left));

    const Edges fraction = EdgesOf(Get(*m_element, "NDCTemplateRect"));
    EXPECT_GT(fraction.top, fraction.bottom) << "Top holds the lower edge";
    EXPECT_NEAR(fraction.left, text.left / kRasterWidth, 1.0 / kRasterWidth);
    EXPECT_NEAR(fraction.top, text.bottom / kRasterHeight, 1.0 / kRasterHeight);

    // Relative to the template's origin, which shows at the middle of the raster.
    const Edges reference = EdgesOf(Get(*m_element, "TemplateRectReference"));
    EXPECT_NEAR(reference.left, text.left - kRasterWidth / 2.0, 1.0);
    EXPECT_NEAR(reference.top, text.top - kRasterHeight / 2.0, 1.0);
}

TEST_F(Template3DElements, NDCRectIsTheFrameInFractionsOfTheRaster)
{
    // The frame in output pixels (Rect while the frame is in use), over the
    // raster the camera shows whole.
    ASSERT_EQ(Put(*m_element, "JustifyClipBounds", Variant::FromBool(true)), S_OK);
    ASSERT_EQ(Put(*m_element, "UseTemplateRect", Variant::FromBool(true)), S_OK);
    ASSERT_EQ(Put(*m_element, "Width", Variant::FromI4(800)), S_OK);
    ASSERT_EQ(Put(*m_element, "Height", Variant::FromI4(400)), S_OK);
    const Edges pixels = EdgesOf(Get(*m_element, "Rect"));
    const Edges frame = EdgesOf(Get(*m_element, "NDCRect"));
    // The pixels are truncated; the fractions are not.
    EXPECT_NEAR(frame.left, pixels.left / kRasterWidth, 1.5 / kRasterWidth);
    EXPECT_NEAR(frame.right, pixels.right / kRasterWidth, 1.5 / kRasterWidth);
    EXPECT_NEAR(frame.top, pixels.bottom / kRasterHeight, 1.5 / kRasterHeight) << "Top holds the lower edge";
    EXPECT_NEAR(frame.bottom, pixels.top / kRasterHeight, 1.5 / kRasterHeight);
    EXPECT_NEAR((frame.right - frame.left) * kRasterWidth, 800.0, 1.0);
    EXPECT_NEAR((frame.top - frame.bottom) * kRasterHeight, 400.0, 1.0);
    // The text's extents lie inside the frame.
    const Edges text = EdgesOf(Get(*m_element, "NDCTemplateRect"));
    EXPECT_GT(text.left, frame.left);
    EXPECT_LT(text.right, frame.right);

}

TEST_F(Template3DElements, NDCRectOfAFrameFillingTheRasterIsTheWholeRaster)
{
    // The frame's edges on the raster's, in world units around the camera's
    // axis (as the operator drags them on the canvas).
    const double halfWidth = kRasterWidth / 2.0 / kPixelsPerUnit;
    const double halfHeight = kRasterHeight / 2.0 / kPixelsPerUnit;
    m_template->Editor().SetBox(-halfWidth, halfWidth, halfHeight, -halfHeight);
    const Edges whole = EdgesOf(Get(*m_element, "NDCRect"));
    EXPECT_NEAR(whole.left, 0.0, 1e-4);
    EXPECT_NEAR(whole.bottom, 0.0, 1e-4) << "the upper edge";
    EXPECT_NEAR(whole.right, 1.0, 1e-4);
    EXPECT_NEAR(whole.top, 1.0, 1e-4) << "the lower edge";
}

TEST_F(Template3DElements, WithoutACameraTheRectanglesAreNull)
{
    m_scene.SetDefaultFrameBuffer(nullptr);
    for (const char* member : {"TemplateRect", "Rect", "NDCTemplateRect", "RectReference", "NDCRect"}) {
        SCOPED_TRACE(member);
        EXPECT_EQ(DispatchOf(Get(*m_element, member)), nullptr);
    }
    EXPECT_EQ(Long("TextWidth"), 0);
}

TEST_F(Template3DElements, TheDefaultLanguageIsAnInstalledLayout)
{
    TestLayouts layouts;
    ScopedService<IKeyboardLayouts> installed(&layouts);
    const struct
    {
        const char* name;
        Variant language;
        uint32_t layout; // 0: unchanged
    } cases[] = {
        {"zero", Variant::FromI4(0), 0},
        {"an empty text", Variant::FromString(QString()), 0},
        {"a boolean", Variant::FromBool(true), 0},
        {"a language nobody installed", Variant::FromString(QStringLiteral("fr")), 0},
        {"an abbreviation: the first layout whose name starts with it", Variant::FromString(QStringLiteral("en")),
         0x04090409u},
        {"a language identifier: its default layout", Variant::FromI2(0x0407), 0x04070407u},
        {"a language with its country: as listed", Variant::FromString(QStringLiteral("german (austria)")),
         0xF0030C07u},
        {"a whole handle", Variant::FromI4(static_cast<int32_t>(0xF0030C07u)), 0xF0030C07u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_template->SetDefaultKeyboardLayout(0);
        m_canvas.redraws.clear();
        Call(*m_element, "SetDefaultLang", {c.language});
        EXPECT_EQ(LayoutOf(*m_template), c.layout);
        EXPECT_EQ(m_canvas.redraws.size(), c.layout ? 1u : 0u);
    }
}

// A text window of the scene with fields 3 "Caption" and 4 "Credit".
CWindow2D* AddCaptionWindow(CSceneGraph& scene)
{
    auto* window = new CWindow2D;
    auto* node = new CNode(window, &scene, true);
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    const struct
    {
        int32_t number;
        const char* name;
        const char* text;
        int32_t top;
    } fields[] = {{3, "Caption", "Storm {warning} \\ north", 400}, {4, "Credit", "Photo: Eva", 460}};
    for (const auto& field : fields) {
        tagTemplate0 settings;
        settings.number = field.number;
        settings.name = QString::fromLatin1(field.name);
        settings.placement = {100, field.top, 300, field.top + 50};
        settings.text = QString::fromLatin1(field.text);
        EXPECT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&settings), nullptr);
    }
    return window;
}

// A template copies another template's text, or a field's by its number or
// name, exactly: the markup characters of the field's text stay text.
TEST_F(Template3DElements, ContentsComeFromAnotherTemplateOrAFieldOfTheScene)
{
    auto* other = new C3DTemplate;
    auto* otherNode = new CNode(other, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(otherNode, nullptr, -1, true), 0);
    other->ApplyDefaultFont(m_template->GetDefaultFont());
    other->ReplaceText(QStringLiteral("Carl Dahl"));
    CElementProxy* source = CreateElementProxy(-1, other, nullptr);
    ASSERT_NE(source, nullptr);
    AddCaptionWindow(m_scene);

    EXPECT_TRUE(Call(*m_element, "CopyContents", {DispatchValue(source)}).Int64() != 0);
    EXPECT_EQ(m_template->GetText(), QStringLiteral("Carl Dahl"));
    EXPECT_TRUE(Call(*m_element, "CopyContents", {Variant::FromI4(3)}).Int64() != 0);
    EXPECT_EQ(m_template->GetText(), QStringLiteral("Storm {warning} \\ north")) << "the copy equals its source";
    EXPECT_TRUE(Call(*m_element, "CopyContents", {Variant::FromString(QStringLiteral("Credit"))}).Int64() != 0);
    EXPECT_EQ(m_template->GetText(), QStringLiteral("Photo: Eva"));
    for (const Variant& nothing : {Variant::FromString(QStringLiteral("Nobody")), Variant::FromI4(9),
                                   Variant::FromString(QStringLiteral("Headline")), DispatchValue(m_element)}) {
        EXPECT_FALSE(Call(*m_element, "CopyContents", {nothing}).Int64() != 0) << "no field, a node name, itself";
    }
    EXPECT_EQ(m_template->GetText(), QStringLiteral("Photo: Eva"));
    EXPECT_FALSE(Call(*m_element, "IsEmpty").Int64() != 0);
    m_template->ReplaceText(QString());
    EXPECT_TRUE(Call(*m_element, "IsEmpty").Int64() != 0);
    source->Release();
}

TEST_F(Template3DElements, TheNextTemplateIsTheScenesNextOneAcrossWindowsAndTemplates)
{
    auto* window = new CWindow2D;
    auto* windowNode = new CNode(window, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(windowNode, nullptr, -1, true), 0);
    tagTemplate0 settings;
    settings.number = 1;
    settings.name = QStringLiteral("Guest");
    settings.placement = {100, 400, 300, 450};
    settings.text = QStringLiteral("Anna Berg");
    ASSERT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&settings), nullptr);

    CDispatchObject& field = Keep(Call(*m_element, "NextTemplate"));
    EXPECT_EQ(Get(field, "Type").Int64(), elementkind::kTemplate);
    EXPECT_EQ(Get(field, "Name").String(), QStringLiteral("Guest"));
    EXPECT_EQ(m_canvas.selected, std::vector<CNode*>{m_node}) << "the template's node is selected first";
    CDispatchObject& back = Keep(Call(field, "NextTemplate"));
    EXPECT_EQ(Get(back, "Type").Int64(), elementkind::kTemplate3D);

    // A field takes only a field's text: neither the template nor its node
    // name gives it one.
    m_template->ReplaceText(QStringLiteral("Eva Falk"));
    CLegacyRowBased* guest = window->LegacyWindow().DisplayData().ElementList().GetTextRegionPtr(1);
    ASSERT_NE(guest, nullptr);
    EXPECT_FALSE(Call(field, "CopyContents", {DispatchValue(m_element)}).Int64() != 0);
    EXPECT_FALSE(Call(field, "CopyContents", {Variant::FromString(QStringLiteral("Headline"))}).Int64() != 0);
    EXPECT_EQ(guest->GetUnicodeText(true, 13), QStringLiteral("Anna Berg"));

    // With Shift held the step goes back: from the field to the template
    // before it, and from the template round to the field again.
    Template3DShiftHeld shift;
    ScopedService<IInputState> keys(&shift);
    CDispatchObject& before = Keep(Call(field, "NextTemplate"));
    EXPECT_EQ(Get(before, "Type").Int64(), elementkind::kTemplate3D);
    CDispatchObject& round = Keep(Call(before, "NextTemplate"));
    EXPECT_EQ(Get(round, "Name").String(), QStringLiteral("Guest"));

    m_canvas.viewOpen = false;
    EXPECT_EQ(DispatchOf(Call(*m_element, "NextTemplate")), nullptr) << "no view, no next template";
}

TEST_F(Template3DElements, AGoneTemplateIsAnInvalidItem)
{
    m_scene.RemoveNode(m_node, true, false);
    Template3DMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    for (const char* member : {"Width", "JustificationX", "WordWrap", "TemplateRect"}) {
        SCOPED_TRACE(member);
        DispatchError error;
        Get(*m_element, member, &error);
        EXPECT_EQ(error.code, eorvErrInvalidItem);
    }
}

} // namespace
