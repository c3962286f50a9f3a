// Where a node lies on screen, as the node proxy's placement members and
// the element rectangle answer it, drawn for real on the host driver
// (llvmpipe headless): the scene's camera projects scene units one to one
// onto the canvas's pixels, so a box drawn through the same projection
// covers exactly the pixels its rectangle names. Also the node's mask
// members over the primitive's mask word, layers and inside flag.

#include "automation/CanvasContextBorrow.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/nodeproxy/NodeProxy.h"
#include "automation/nodeproxy/NodeScreenRect.h"
#include "automation/ports/ElementCanvas.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "support/scene/SolidBox.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;
using orvia::test::TestPrimitive;

constexpr int kCanvasWidth = 720;
constexpr int kCanvasHeight = 576;

// glOrtho(0, width, 0, height, -1000, 1000), column-major.
std::array<double, 16> PixelProjection(int width, int height)
{
    std::array<double, 16> m{};
    m[0] = 2.0 / width;
    m[5] = 2.0 / height;
    m[10] = -1.0 / 1000.0;
    m[12] = -1.0;
    m[13] = -1.0;
    m[15] = 1.0;
    return m;
}

// A camera whose projection maps a scene unit onto a canvas pixel.
class PixelCamera : public TestPrimitive, public ICameraRole
{
public:
    PixelCamera() : TestPrimitive(ptype::PerspectiveCamera) {}
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        const auto m = PixelProjection(kCanvasWidth, kCanvasHeight);
        std::copy(m.begin(), m.end(), matrix);
        return true;
    }
};

// The active canvas view: its context is the test's own, always current.
class PlacementCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return hasView; }
    bool MakeCurrent() override
    {
        ++borrowed;
        return true;
    }
    void ReleaseContext() override { --borrowed; }
    void DrawNow() override {}
    void Redraw(uint32_t, CPrimitive*) override {}
    bool ClientRect(int32_t rect[4]) const override
    {
        rect[0] = rect[1] = 0;
        rect[2] = kCanvasWidth;
        rect[3] = kCanvasHeight;
        return hasView;
    }
    bool CanvasSize(int32_t* width, int32_t* height) const override
    {
        *width = kCanvasWidth;
        *height = kCanvasHeight;
        return hasView;
    }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }
    CSceneGraph* CurrentScene() const override { return scene; }

    bool hasView = true;
    int borrowed = 0;
    CSceneGraph* scene = nullptr;
};

Variant Get(CDispatchObject& object, const char* name)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result);
    return result;
}

void Put(CDispatchObject& object, const char* name, Variant value)
{
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr);
}

Variant Call(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {})
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result);
    return result;
}

struct Edges
{
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Edges&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Edges& e)
{
    return out << "(" << e.left << ", " << e.top << ", " << e.right << ", " << e.bottom << ")";
}

// The edges of a rectangle object, which the caller's reference is released with.
Edges EdgesOf(const Variant& value)
{
    auto* rect = static_cast<CDispatchObject*>(value.Dispatch());
    EXPECT_NE(rect, nullptr);
    if (!rect)
        return {};
    const Edges edges{Get(*rect, "Left").Real(), Get(*rect, "Top").Real(), Get(*rect, "Right").Real(),
                      Get(*rect, "Bottom").Real()};
    rect->Release();
    return edges;
}

class NodePlacement : public test::HostGLSurfaceTest<>
{
protected:
    NodePlacement() : test::HostGLSurfaceTest<>(kCanvasWidth, kCanvasHeight) {}

    void SetUp() override
    {
        test::HostGLSurfaceTest<>::SetUp();
        if (!Ready())
            return;
        UiThread::Initialize();
        m_output.canvasStandard = CS(kCanvasWidth, kCanvasHeight, 1, 1, 0, 0, 25.0f);
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_document.currentScene = &m_scene;
        m_canvas.scene = &m_scene;
        auto* camera = new CNode(new PixelCamera, &m_scene, true);
        ASSERT_EQ(m_scene.AddLink(camera, nullptr, 1, true), 1);
        glViewport(0, 0, kCanvasWidth, kCanvasHeight);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        for (CDispatchObject* proxy : m_proxies)
            proxy->Release();
        m_scene.SetDefaultFrameBuffer(nullptr);
        test::HostGLSurfaceTest<>::TearDown();
    }

    CNode* Add(CPrimitive* primitive, CNode* parent = nullptr)
    {
        auto* node = new CNode(primitive, &m_scene, true);
        EXPECT_EQ(m_scene.AddLink(node, parent, m_nextId, true), m_nextId);
        ++m_nextId;
        return node;
    }
    // A box of the size at the node's position, its extents those it draws.
    CNode* AddBox(float x, float y, float width, float height, CNode* parent = nullptr)
    {
        auto* box = new test::SolidBox(1.0f, 0.0f, 0.0f, width, height);
        const float extents[6] = {0.0f, width, 0.0f, height, 0.0f, 0.0f};
        box->SetExtents(extents);
        CNode* node = Add(box, parent);
        Place(node, x, y);
        return node;
    }
    static void Place(CNode* node, double x, double y)
    {
        node->SetKeyFrame(attr::XPosition, 0, x, -1, 0, nullptr, false);
        node->SetKeyFrame(attr::YPosition, 0, y, -1, 0, nullptr, false);
    }
    CNodeProxy& ProxyOf(CNode* node)
    {
        auto* proxy = new CNodeProxy(*node, nullptr);
        m_proxies.push_back(proxy);
        return *proxy;
    }
    // The rows and columns a drawn box covers on the canvas (left, top,
    // right, bottom inclusive, rows from the top).
    std::array<int, 4> DrawnPixels(CNode* node)
    {
        glMatrixMode(GL_PROJECTION);
        const auto projection = PixelProjection(kCanvasWidth, kCanvasHeight);
        glLoadMatrixd(projection.data());
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        const int32_t frame = 0;
        node->GetPrimitive()->DrawContent(node->GetAnimationState(0, 0), &frame, 0);
        glFinish();
        std::vector<uint8_t> pixels(static_cast<size_t>(kCanvasWidth) * kCanvasHeight * 4);
        glReadPixels(0, 0, kCanvasWidth, kCanvasHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::array<int, 4> covered = {kCanvasWidth, kCanvasHeight, -1, -1};
        for (int row = 0; row < kCanvasHeight; ++row) {
            for (int column = 0; column < kCanvasWidth; ++column) {
                if (pixels[(static_cast<size_t>(row) * kCanvasWidth + column) * 4] < 128)
                    continue;
                const int down = kCanvasHeight - 1 - row;
                covered = {std::min(covered[0], column), std::min(covered[1], down), std::max(covered[2], column),
                           std::max(covered[3], down)};
            }
        }
        glLoadIdentity();
        return covered;
    }

    test::FakeSceneOutput m_output;
    test::FakeSceneDocument m_document;
    PlacementCanvas m_canvas;
    ScopedService<IElementCanvas> m_canvasService{&m_canvas};
    CSceneGraph m_scene{false, &m_document};
    std::vector<CDispatchObject*> m_proxies;
    int32_t m_nextId = 2;
};

TEST_F(NodePlacement, ABoxsRectangleNamesThePixelsItIsDrawnOn)
{
    if (!Ready())
        return;
    struct Case
    {
        float x, y, width, height;
    };
    const Case cases[] = {{100, 50, 200, 100}, {0, 0, 720, 576}, {333, 211, 17, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        CNode* node = AddBox(c.x, c.y, c.width, c.height);
        const Edges rect = EdgesOf(Get(ProxyOf(node), "Rect"));
        const std::array<int, 4> drawn = DrawnPixels(node);
        // Left is the first column drawn, right the one after the last;
        // bottom the last row, top the row above the first.
        EXPECT_EQ(rect, (Edges{double(drawn[0]), double(drawn[1] - 1), double(drawn[2] + 1), double(drawn[3])}));
        EXPECT_EQ(m_canvas.borrowed, 0) << "the view's context is given back";
    }
}

TEST_F(NodePlacement, OnTheOutputsRasterNonSquarePixelsNarrowTheMeasure)
{
    if (!Ready())
        return;
    // A 720-pixel raster of pixel aspect 3/4 counts as 540 pixels wide.
    m_output.canvasStandard = CS(kCanvasWidth, kCanvasHeight, 3, 4, 0, 0, 25.0f);
    CNode* node = AddBox(0, 0, 720, 576);
    CNodeProxy& proxy = ProxyOf(node);
    Put(proxy, "RectOptions", Variant::FromI4(1));
    EXPECT_EQ(Get(proxy, "RectOptions").Int64(), 1);
    const Edges rect = EdgesOf(Get(proxy, "Rect"));
    EXPECT_EQ(rect.right - rect.left, 540);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kCanvasWidth) << "the viewport is put back";
}

TEST_F(NodePlacement, ATextWindowAnswersItsDrawnFrameAndAGroupGrowsToIt)
{
    if (!Ready())
        return;
    auto* window = new CWindow2D;
    CNode* group = Add(new TestPrimitive(ptype::Group));
    CNode* windowNode = Add(window, group);
    window->SetCanvasRect({400, 300, 600, 400});
    for (int32_t options : {0, 1}) {
        CNodeProxy& proxy = ProxyOf(windowNode);
        Put(proxy, "RectOptions", Variant::FromI4(options));
        EXPECT_EQ(EdgesOf(Get(proxy, "Rect")), (Edges{401, 300, 598, 398})) << options;
    }

    // The group's box is a small one; its text window reaches beyond it.
    CNode* box = AddBox(100, 476, 50, 50, group);
    (void)box;
    const Edges grown = EdgesOf(Get(ProxyOf(group), "Rect"));
    EXPECT_EQ(grown, (Edges{100, 49, 598, 398}));
}

TEST_F(NodePlacement, ThePositionIsTheProjectedPointOfFrameZero)
{
    if (!Ready())
        return;
    CNode* node = AddBox(100, 50, 10, 10);
    CNodeProxy& proxy = ProxyOf(node);
    EXPECT_EQ(Get(proxy, "XPosition").Int64(), 100);
    EXPECT_EQ(Get(proxy, "YPosition").Int64(), 50);
    Variant x = Variant::FromI4(0);
    Variant y = Variant::FromI4(0);
    EXPECT_TRUE(Call(proxy, "Position", {Variant::FromByRef(&x), Variant::FromByRef(&y)}).Bool());
    EXPECT_EQ(x.Int64(), 100);
    EXPECT_EQ(y.Int64(), 50);

    // A transformation that starts later and does not hold its first frame
    // has no frame 0.
    CNode* late = AddBox(10, 10, 10, 10);
    late->GetActiveTransformation()->SetStart(10);
    late->GetActiveTransformation()->SetHoldFirst(false);
    CNodeProxy& lateProxy = ProxyOf(late);
    EXPECT_EQ(Get(lateProxy, "XPosition").Int64(), -1);
    EXPECT_EQ(Get(lateProxy, "YPosition").Int64(), -1);
    EXPECT_FALSE(Call(lateProxy, "Position", {Variant::FromByRef(&x), Variant::FromByRef(&y)}).Bool());

    m_canvas.hasView = false;
    EXPECT_EQ(Get(proxy, "XPosition").Int64(), -1) << "no canvas view";
}

TEST_F(NodePlacement, AnObjectFillingTheFrameSpansItAsFractions)
{
    if (!Ready())
        return;
    glMatrixMode(GL_PROJECTION);
    const auto projection = PixelProjection(kCanvasWidth, kCanvasHeight);
    glLoadMatrixd(projection.data());
    glMatrixMode(GL_MODELVIEW);
    CNode* node = AddBox(0, 0, 720, 576);
    const Variant fractions = Get(ProxyOf(node), "NDCRect");
    EXPECT_EQ(EdgesOf(fractions), (Edges{0, 0, 1, 1}));
    CNode* half = AddBox(360, 0, 360, 288);
    EXPECT_EQ(EdgesOf(Get(ProxyOf(half), "NDCRect")), (Edges{0.5, 0.5, 1, 1}));
    EXPECT_EQ(m_canvas.borrowed, 0) << "the view's context is given back";
}

TEST_F(NodePlacement, DetachedAndEmptyRectanglesAreZeroAndAZeroWidthDisplayRectIsIgnored)
{
    if (!Ready())
        return;
    auto* proxy = new CNodeProxy;
    m_proxies.push_back(proxy);
    EXPECT_EQ(EdgesOf(Get(*proxy, "Rect")), Edges{});
    EXPECT_EQ(Get(*proxy, "NDCRect").Dispatch(), nullptr);
    EXPECT_EQ(Get(*proxy, "XPosition").Int64(), 0);
    Put(*proxy, "RectOptions", Variant::FromI4(3));
    EXPECT_EQ(Get(*proxy, "RectOptions").Int64(), 3) << "kept without a node";

    auto* window = new CWindow2D;
    CNode* node = Add(window);
    window->SetCanvasRect({10, 20, 110, 70});
    window->SetScissor({10, kCanvasHeight - 70, 100, 50});
    CNodeProxy& windowProxy = ProxyOf(node);
    EXPECT_EQ(EdgesOf(Get(windowProxy, "DisplayRect")), (Edges{10, 20, 110, 70}));
    const auto before = window->GetWindowRect();
    auto* flat = new CRectProxy(50, 50, 50, 80);
    Put(windowProxy, "DisplayRect", Variant::FromDispatch(flat));
    flat->Release();
    EXPECT_EQ(window->GetWindowRect().left, before.left);
    EXPECT_EQ(window->GetWindowRect().right, before.right);
    m_canvas.scene = nullptr;
    EXPECT_EQ(EdgesOf(Get(windowProxy, "DisplayRect")), Edges{}) << "not the view's scene";
}

TEST_F(NodePlacement, AnElementOfANodeMeasuresAsItsNodeProxyDoes)
{
    if (!Ready())
        return;
    CNode* group = Add(new TestPrimitive(ptype::Group));
    AddBox(100, 50, 200, 100, group);
    CNodeProxy& proxy = ProxyOf(group);
    CElementProxy* element = CreateElementProxy(-1, group->GetPrimitive(), nullptr);
    m_proxies.push_back(element);
    EXPECT_EQ(Get(*element, "Rect").Dispatch(), nullptr) << "not reached through a node proxy";
    element->KeepNodeProxy(&proxy);
    Put(proxy, "RectOptions", Variant::FromI4(1));
    const Edges rect = EdgesOf(Get(proxy, "Rect"));
    EXPECT_EQ(rect, (Edges{100, 425, 300, 525}));
    EXPECT_EQ(EdgesOf(Get(*element, "Rect")), rect);
}

TEST_F(NodePlacement, AlignCOREXPutsTheCentreOfRotationOnAPointOfTheBox)
{
    if (!Ready())
        return;
    auto* box = new test::SolidBox(1.0f, 1.0f, 1.0f, 100.0f, 50.0f);
    const float extents[6] = {-50.0f, 50.0f, -25.0f, 25.0f, 0.0f, 0.0f};
    box->SetExtents(extents);
    CNode* node = Add(box);
    ASSERT_TRUE(node->SetEndFrame(100, false, false));
    Place(node, 200, 100);
    node->SetKeyFrame(attr::XCenter, 0, 7.0, -1, 0, nullptr, false);
    node->SetKeyFrame(attr::YCenter, 0, -3.0, -1, 0, nullptr, false);
    CElementProxy* element = CreateElementProxy(-1, box, nullptr);
    m_proxies.push_back(element);
    const auto align = [&](double x, double y, double z, int32_t frame) {
        return Call(*element, "AlignCOREx",
                    {Variant::FromR8(x), Variant::FromR8(y), Variant::FromR8(z), Variant::FromI4(frame),
                     Variant::FromI4(0)})
            .Bool();
    };
    const auto centre = [&](int32_t frame, int32_t attribute) {
        return node->GetAnimationState(frame, 0)->GetAttribute(attribute, false);
    };

    // The box's centre at frame 0, the keys shifted rather than set.
    EXPECT_TRUE(align(0, 0, 0, -1));
    EXPECT_DOUBLE_EQ(centre(0, attr::XCenter), 0.0);
    EXPECT_DOUBLE_EQ(centre(0, attr::YCenter), 0.0);
    // Its right face and bottom face keyed at frame 10.
    EXPECT_TRUE(align(0.5, -0.5, 0, 10));
    EXPECT_DOUBLE_EQ(centre(10, attr::XCenter), 50.0);
    EXPECT_DOUBLE_EQ(centre(10, attr::YCenter), -25.0);
    EXPECT_EQ(m_canvas.borrowed, 0);

    m_canvas.hasView = false;
    EXPECT_FALSE(align(0.5, 0.5, 0, 20)) << "no canvas view";
    EXPECT_DOUBLE_EQ(centre(10, attr::XCenter), 50.0);
}

// ---- masks -------------------------------------------------------------------

class NodeMasks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiThread::Initialize();
        m_document.currentScene = &m_scene;
    }
    void TearDown() override
    {
        for (CDispatchObject* proxy : m_proxies)
            proxy->Release();
    }
    CNodeProxy& NodeOf(CPrimitive* primitive)
    {
        auto* node = new CNode(primitive, &m_scene, true);
        EXPECT_EQ(m_scene.AddLink(node, nullptr, m_nextId, true), m_nextId);
        ++m_nextId;
        auto* proxy = new CNodeProxy(*node, nullptr);
        m_proxies.push_back(proxy);
        return *proxy;
    }
    int MaskNotices() const { return m_document.HintCount((54u << 16) | 11u); }

    test::FakeSceneDocument m_document;
    CSceneGraph m_scene{false, &m_document};
    std::vector<CDispatchObject*> m_proxies;
    int32_t m_nextId = 2;
};

TEST_F(NodeMasks, LayersOutsideOneToEightChangeNothingButAreStillAnnounced)
{
    auto* primitive = new TestPrimitive(ptype::Image2D);
    CNodeProxy& proxy = NodeOf(primitive);
    for (int32_t layer : {0, 9, -1, 1 << 20}) {
        SCOPED_TRACE(layer);
        const int notices = MaskNotices();
        Call(proxy, "EnableMaskLayer", {Variant::FromI4(layer)});
        EXPECT_EQ(primitive->GetRenderLayerBits(), 0);
        EXPECT_EQ(MaskNotices(), notices + 1);
    }
    for (int32_t layer = 1; layer <= 8; ++layer)
        Call(proxy, "EnableMaskLayer", {Variant::FromI4(layer)});
    EXPECT_EQ(primitive->GetRenderLayerBits(), 0xFF);
    EXPECT_FALSE(Call(proxy, "ActiveAtMaskLayer", {Variant::FromI4(0)}).Bool());
    EXPECT_FALSE(Call(proxy, "ActiveAtMaskLayer", {Variant::FromI4(33)}).Bool());
    EXPECT_TRUE(Call(proxy, "ActiveAtMaskLayer", {Variant::FromI4(8)}).Bool());
    Call(proxy, "DisableMaskLayer", {Variant::FromI4(8)});
    EXPECT_FALSE(Call(proxy, "ActiveAtMaskLayer", {Variant::FromI4(8)}).Bool());
    Call(proxy, "ClearMaskLayers");
    EXPECT_EQ(primitive->GetRenderLayerBits(), 0);
}

TEST_F(NodeMasks, ASourceAndATargetAnswerByTheirLayers)
{
    auto* source = new TestPrimitive(ptype::Image2D);
    CNodeProxy& sourceProxy = NodeOf(source);
    Call(sourceProxy, "SetMaskSource", {Variant::FromBool(true)});
    EXPECT_TRUE(source->IsMaskObject());
    EXPECT_TRUE(Call(sourceProxy, "IsMaskSource", {Variant::FromI4(0)}).Bool()) << "a source with no layers";
    EXPECT_TRUE(Call(sourceProxy, "IsMaskSource", {Variant::FromI4(-1)}).Bool());
    EXPECT_FALSE(Call(sourceProxy, "IsMaskTarget", {Variant::FromI4(-1)}).Bool());

    // The inside flag needs a layer the source is active at.
    EXPECT_FALSE(Call(sourceProxy, "SetMaskInside", {Variant::FromI4(2), Variant::FromBool(true)}).Bool());
    EXPECT_FALSE(source->IsMaskInverted());
    Call(sourceProxy, "EnableMaskLayer", {Variant::FromI4(2)});
    EXPECT_TRUE(Call(sourceProxy, "SetMaskInside", {Variant::FromI4(2), Variant::FromBool(true)}).Bool());
    EXPECT_TRUE(Call(sourceProxy, "GetMaskInside", {Variant::FromI4(2)}).Bool());
    EXPECT_FALSE(Call(sourceProxy, "GetMaskInside", {Variant::FromI4(3)}).Bool());

    auto* target = new TestPrimitive(ptype::Image2D);
    CNodeProxy& targetProxy = NodeOf(target);
    Call(targetProxy, "EnableMaskLayer", {Variant::FromI4(3)});
    EXPECT_TRUE(Call(targetProxy, "IsMaskTarget", {Variant::FromI4(-1)}).Bool());
    EXPECT_TRUE(Call(targetProxy, "IsMaskTarget", {Variant::FromI4(3)}).Bool());
    EXPECT_FALSE(Call(targetProxy, "IsMaskTarget", {Variant::FromI4(4)}).Bool());
    EXPECT_FALSE(Call(targetProxy, "IsMaskSource", {Variant::FromI4(-1)}).Bool());
}

TEST_F(NodeMasks, ATextWindowCannotBecomeASourceAndAWordOfZeroTakesNoPart)
{
    auto* window = new CWindow2D;
    CNodeProxy& windowProxy = NodeOf(window);
    const int notices = MaskNotices();
    Call(windowProxy, "SetMaskSource", {Variant::FromBool(true)});
    EXPECT_FALSE(window->IsMaskObject());
    EXPECT_EQ(MaskNotices(), notices) << "nothing was done";
    EXPECT_TRUE(Call(windowProxy, "IsValidMaskSource").Bool());

    auto* plain = new TestPrimitive(ptype::Image2D);
    CNodeProxy& plainProxy = NodeOf(plain);
    Put(plainProxy, "IsLumaMaskSource", Variant::FromBool(true));
    Put(plainProxy, "ShowMaskGhost", Variant::FromBool(true));
    EXPECT_TRUE(Get(plainProxy, "IsLumaMaskSource").Bool());
    EXPECT_TRUE(Get(plainProxy, "ShowMaskGhost").Bool());
    Put(plainProxy, "ShowMaskGhost", Variant::FromBool(false));
    EXPECT_FALSE(Get(plainProxy, "ShowMaskGhost").Bool());

    plain->SetFlagsWord(0);
    const int before = MaskNotices();
    Put(plainProxy, "ShowMaskGhost", Variant::FromBool(true));
    EXPECT_FALSE(Get(plainProxy, "ShowMaskGhost").Bool());
    EXPECT_EQ(MaskNotices(), before + 1) << "announced all the same";
    Call(plainProxy, "EnableMaskLayer", {Variant::FromI4(1)});
    EXPECT_EQ(plain->GetRenderLayerBits(), 0);
    EXPECT_FALSE(Call(plainProxy, "IsValidMaskSource").Bool());

    auto* detached = new CNodeProxy;
    m_proxies.push_back(detached);
    Call(*detached, "EnableMaskLayer", {Variant::FromI4(1)});
    EXPECT_FALSE(Call(*detached, "IsValidMaskSource").Bool());
}

} // namespace
