// Element proxies as scripts reach them: the element factory's plain proxy
// over a scene's primitives (kind, names, identifier, update switches,
// masks, moves in output pixels), the name tables of the script prelude,
// and a deleted element refused as an invalid item. The canvas view is a
// fake behind its port; the scene has a camera whose projection is the
// identity, so a pixel maps to a plain fraction of the raster.

#include "automation/elements/ElementKinds.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/ports/ElementCanvas.h"
#include "document/ports/MacroEngine.h"
#include "gl/CS.h"
#include "objects2d/background/Background.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "text/ports/ElementProxyMaker.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;
using orvia::test::TestPrimitive;

class ElementsMacroRunning : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

// The active canvas view: always there, its context made current on request.
class FakeElementCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return hasView; }
    bool MakeCurrent() override
    {
        ++current;
        return true;
    }
    void ReleaseContext() override { --current; }
    void DrawNow() override { ++draws; }
    void Redraw(uint32_t flags, CPrimitive*) override { redraws.push_back(flags); }
    bool ClientRect(int32_t rect[4]) const override
    {
        rect[0] = 0;
        rect[1] = 0;
        rect[2] = 720;
        rect[3] = 576;
        return hasView;
    }
    bool CanvasSize(int32_t* width, int32_t* height) const override
    {
        *width = 720;
        *height = 576;
        return hasView;
    }
    bool DragNode(CNode&, const ElementDrag& drag) override
    {
        drags.push_back(drag);
        return true;
    }
    bool SetCanvasBackground(std::unique_ptr<CBackground> background) override
    {
        canvasBackground = std::move(background);
        return true;
    }
    bool ImportBackgroundImage(const QString& file, int32_t mode) override
    {
        imported.push_back(file);
        importMode = mode;
        return true;
    }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }

    bool hasView = true;
    int current = 0;
    int draws = 0;
    std::vector<uint32_t> redraws;
    std::vector<ElementDrag> drags;
    std::unique_ptr<CBackground> canvasBackground;
    std::vector<QString> imported;
    int32_t importMode = -1;
};

// A camera whose matrices are the identity: scene x and y in -1..1 span the raster.
class IdentityCamera : public TestPrimitive, public ICameraRole
{
public:
    IdentityCamera() : TestPrimitive(ptype::PerspectiveCamera) {}
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        for (int i = 0; i < 16; ++i)
            matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
        return true;
    }
};

constexpr int32_t kRasterWidth = 720;
constexpr int32_t kRasterHeight = 576;

// The scene x and y a pixel maps to through the identity camera.
double SceneX(int32_t x)
{
    return static_cast<double>(x) / kRasterWidth * 2.0 - 1.0;
}
double SceneY(int32_t y)
{
    return static_cast<double>(kRasterHeight - y - 1) / kRasterHeight * 2.0 - 1.0;
}

Variant Get(CDispatchObject& object, const char* name, DispatchError* error = nullptr)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result, error);
    return result;
}

HRESULT Put(CDispatchObject& object, const char* name, Variant value, DispatchError* error = nullptr)
{
    return object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr, error);
}

Variant Call(CDispatchObject& object, const char* name, std::vector<Variant> arguments,
             DispatchError* error = nullptr)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result, error);
    return result;
}

class ElementProxies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_output.canvasStandard = CS(kRasterWidth, kRasterHeight, 1.0, 25.0f);
        m_scene.SetDefaultFrameBuffer(&m_output);
        auto* cameraNode = new CNode(new IdentityCamera, &m_scene, true);
        ASSERT_EQ(m_scene.AddLink(cameraNode, nullptr, 1, true), 1);
    }
    void TearDown() override
    {
        for (CDispatchObject* proxy : m_proxies)
            proxy->Release();
        m_scene.SetDefaultFrameBuffer(nullptr);
    }

    // A node of the scene holding a primitive of the type.
    CNode* AddNode(int32_t typeId, const QString& name)
    {
        auto* node = new CNode(new TestPrimitive(typeId), &m_scene, true);
        node->SetName(name);
        EXPECT_EQ(m_scene.AddLink(node, nullptr, m_nextId, true), m_nextId);
        ++m_nextId;
        return node;
    }
    // The factory's proxy of the node's primitive, released by the fixture.
    CElementProxy& ProxyOf(CNode* node)
    {
        CElementProxy* proxy = CreateElementProxy(-1, node->GetPrimitive(), nullptr);
        m_proxies.push_back(proxy);
        return *proxy;
    }

    orvia::test::FakeSceneOutput m_output;
    FakeElementCanvas m_canvas;
    ScopedService<IElementCanvas> m_canvasService{&m_canvas};
    CSceneGraph m_scene{false};
    std::vector<CDispatchObject*> m_proxies;
    int32_t m_nextId = 2;
};

TEST(ElementNameTables, EndWhereTheScriptPreludeStops)
{
    struct Case
    {
        int32_t value;
        const char* typeName;
        const char* kindName;
    };
    const Case cases[] = {
        {0, "Unknown", "ImageElement"},      {7, "GlobalLight", "RowElement"},
        {12, "LoopObject", "Template3D"},    {13, "PauseObject", nullptr},
        {24, "ThreeDTemplate", nullptr},     {42, "PictureObject", nullptr},
        {43, nullptr, nullptr},              {-1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const char* typeName = GetPrimitiveTypeName(c.value);
        const char* kindName = GetElementKindName(c.value);
        EXPECT_EQ(typeName ? QString::fromLatin1(typeName) : QString(),
                  c.typeName ? QString::fromLatin1(c.typeName) : QString());
        EXPECT_EQ(kindName ? QString::fromLatin1(kindName) : QString(),
                  c.kindName ? QString::fromLatin1(c.kindName) : QString());
    }
}

TEST_F(ElementProxies, APlainElementReportsNoKindAndKeepsItsIdentifier)
{
    CNode* light = AddNode(ptype::DirectionalLight, QStringLiteral("Key light"));
    CElementProxy& proxy = ProxyOf(light);
    EXPECT_EQ(Get(proxy, "Type").Int64(), 13);
    EXPECT_EQ(Get(proxy, "Name").String(), QStringLiteral("Key light"));

    const QString id = Get(proxy, "UniqueID").String();
    EXPECT_TRUE(id.startsWith(QLatin1Char('{')) && id.endsWith(QLatin1Char('}'))) << id.toStdString();
    EXPECT_EQ(Get(proxy, "uniqueid").String(), id) << "names are matched without case; the id is made once";
    EXPECT_EQ(Get(ProxyOf(light), "UniqueID").String(), id) << "another proxy of the element sees the same id";
    EXPECT_EQ(Get(proxy, "Node").Dispatch(), nullptr) << "without a node proxy factory there is no node proxy";
}

TEST_F(ElementProxies, ARenameStoresAtMostTheNodeNameLength)
{
    CElementProxy& proxy = ProxyOf(AddNode(ptype::Image2D, QStringLiteral("Logo")));
    const QString longName(200, QLatin1Char('n'));
    ASSERT_EQ(Put(proxy, "Name", Variant::FromString(longName)), S_OK);
    EXPECT_EQ(Get(proxy, "Name").String(), longName.left(CElementProxy::kMaxNameLength));
}

TEST_F(ElementProxies, ExternalUpdateSwitchesRemoteUpdatesOnButNotOff)
{
    CElementProxy& proxy = ProxyOf(AddNode(ptype::Image2D, QStringLiteral("Score")));
    ASSERT_FALSE(Get(proxy, "VLUpdateEnable").Bool());
    Put(proxy, "ExternalUpdateEnable", Variant::FromBool(true));
    EXPECT_TRUE(Get(proxy, "ExternalUpdateEnable").Bool());
    EXPECT_TRUE(Get(proxy, "VLUpdateEnable").Bool());
    Put(proxy, "ExternalUpdateEnable", Variant::FromBool(false));
    EXPECT_FALSE(Get(proxy, "ExternalUpdateEnable").Bool());
    EXPECT_TRUE(Get(proxy, "VLUpdateEnable").Bool());
    Put(proxy, "VLUpdateEnable", Variant::FromBool(false));
    EXPECT_FALSE(Get(proxy, "VLUpdateEnable").Bool());
}

TEST_F(ElementProxies, MaskToLayerTakesOnlyLayersInRange)
{
    CNode* node = AddNode(ptype::Image2D, QStringLiteral("Mask"));
    CElementProxy& proxy = ProxyOf(node);
    ASSERT_EQ(Get(proxy, "MaskToLayer").Int64(), 0);
    for (int32_t refused : {8, -1}) {
        Put(proxy, "MaskToLayer", Variant::FromI4(refused));
        EXPECT_EQ(Get(proxy, "MaskToLayer").Int64(), 0) << refused;
    }
    Put(proxy, "MaskToLayer", Variant::FromI4(3));
    EXPECT_EQ(Get(proxy, "MaskToLayer").Int64(), 3);

    // A soft mask keeps its layer.
    node->GetPrimitive()->SetSecondMask(true);
    Put(proxy, "MaskToLayer", Variant::FromI4(2));
    EXPECT_EQ(Get(proxy, "MaskToLayer").Int64(), 3);
}

TEST_F(ElementProxies, MaskOptionsLeaveSoftMaskOffOnALayerAndFillOnlyTheGivenSwitches)
{
    CNode* node = AddNode(ptype::Image2D, QStringLiteral("Wipe"));
    CElementProxy& proxy = ProxyOf(node);
    Put(proxy, "MaskToLayer", Variant::FromI4(2));
    const Variant set = Call(proxy, "SetMaskOptions",
                             {Variant::FromBool(true), Variant::FromBool(true), Variant::FromBool(false),
                              Variant::FromBool(true)});
    EXPECT_TRUE(set.Bool());
    EXPECT_TRUE(node->GetPrimitive()->IsMaskObject());
    EXPECT_FALSE(node->GetPrimitive()->IsSecondMask()) << "no soft mask while masking a layer";
    EXPECT_TRUE(node->GetPrimitive()->IsAlphaTrimOn());

    Variant maskObject = Variant::FromI4(7);
    Variant alphaTrim = Variant::FromI4(7);
    const Variant got = Call(proxy, "GetMaskOptions",
                             {Variant::FromByRef(&maskObject), Variant::Missing(), Variant::Missing(),
                              Variant::FromByRef(&alphaTrim)});
    EXPECT_TRUE(got.Bool());
    EXPECT_TRUE(maskObject.Bool());
    EXPECT_TRUE(alphaTrim.Bool());

    // A light cannot mask: nothing changes, FALSE.
    CElementProxy& light = ProxyOf(AddNode(ptype::SpotLight, QStringLiteral("Spot")));
    Variant untouched = Variant::FromI4(7);
    EXPECT_FALSE(Call(light, "SetMaskOptions",
                      {Variant::FromBool(true), Variant::FromBool(false), Variant::FromBool(false),
                       Variant::FromBool(false)})
                     .Bool());
    EXPECT_FALSE(Call(light, "GetMaskOptions",
                      {Variant::FromByRef(&untouched), Variant::Missing(), Variant::Missing(), Variant::Missing()})
                     .Bool());
    EXPECT_EQ(untouched.Int64(), 7);

    // The category is one value: a 3D template's (51) shares the bits of
    // pictures (2) and text windows (16) but is neither.
    CNode* templateNode = AddNode(ptype::Image2D, QStringLiteral("Template"));
    static_cast<TestPrimitive*>(templateNode->GetPrimitive())->SetMask(ptype::kMaskTemplate);
    EXPECT_FALSE(Call(ProxyOf(templateNode), "SetMaskOptions",
                      {Variant::FromBool(true), Variant::FromBool(false), Variant::FromBool(false),
                       Variant::FromBool(false)})
                     .Bool());
    EXPECT_FALSE(templateNode->GetPrimitive()->IsMaskObject());
}

TEST_F(ElementProxies, MoveShiftsTheWholePathOrKeysOneFrame)
{
    CNode* node = AddNode(ptype::Image2D, QStringLiteral("Bug"));
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 0, 0.0, 1, 0, nullptr, true));
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 60, 0.5, 1, 0, nullptr, true));
    ASSERT_TRUE(node->SetKeyFrame(attr::YPosition, 0, 0.0, 1, 0, nullptr, true));
    CElementProxy& proxy = ProxyOf(node);
    const auto valueAt = [&](int32_t attribute, int32_t frame) {
        double value = 0.0;
        EXPECT_TRUE(node->GetAttributeAt(attribute, &value, frame, 0));
        return value;
    };

    // Frame -1: the whole path moves so that its start lands on the pixel.
    EXPECT_TRUE(Call(proxy, "Move", {Variant::FromI4(100), Variant::FromI4(50), Variant::FromI4(-1),
                                     Variant::FromBool(false)})
                    .Bool());
    EXPECT_NEAR(valueAt(attr::XPosition, 0), SceneX(100), 1e-9);
    EXPECT_NEAR(valueAt(attr::XPosition, 60), SceneX(100) + 0.5, 1e-9);
    EXPECT_NEAR(valueAt(attr::YPosition, 0), SceneY(50), 1e-9);

    // Frame 30: one key at 30, the others as they were.
    EXPECT_TRUE(Call(proxy, "Move", {Variant::FromI4(360), Variant::FromI4(288), Variant::FromI4(30),
                                     Variant::FromBool(false)})
                    .Bool());
    EXPECT_NEAR(valueAt(attr::XPosition, 30), SceneX(360), 1e-9);
    EXPECT_NEAR(valueAt(attr::XPosition, 0), SceneX(100), 1e-9);
    EXPECT_NEAR(valueAt(attr::XPosition, 60), SceneX(100) + 0.5, 1e-9);
    EXPECT_EQ(m_canvas.current, 0) << "every context made current is released";

    // Relative: dragged over the whole path by the view, and FALSE.
    EXPECT_FALSE(Call(proxy, "Move", {Variant::FromI4(10), Variant::FromI4(0), Variant::FromI4(-1),
                                      Variant::FromBool(true)})
                     .Bool());
    ASSERT_EQ(m_canvas.drags.size(), 1u);
    EXPECT_EQ(m_canvas.drags[0].dx, 10);
    EXPECT_TRUE(m_canvas.drags[0].wholePath);

    // Without an active canvas view nothing moves.
    m_canvas.hasView = false;
    EXPECT_FALSE(Call(proxy, "Move", {Variant::FromI4(0), Variant::FromI4(0), Variant::FromI4(30),
                                      Variant::FromBool(false)})
                     .Bool());
    EXPECT_NEAR(valueAt(attr::XPosition, 30), SceneX(360), 1e-9);
}

TEST_F(ElementProxies, ADeletedElementIsAnInvalidItem)
{
    CNode* node = AddNode(ptype::Image2D, QStringLiteral("Gone"));
    CElementProxy& proxy = ProxyOf(node);
    m_scene.RemoveNode(node, true, false);

    ElementsMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    DispatchError error;
    Variant result;
    EXPECT_EQ(proxy.InvokeByName(QStringLiteral("Name"), DISPATCH_PROPERTYGET, {}, &result, &error),
              DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrInvalidItem);
    EXPECT_EQ(Put(proxy, "MaskToLayer", Variant::FromI4(2), &error), DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrInvalidItem);
}

TEST_F(ElementProxies, ATextWindowsCaretOnNothingGivesThePlainElementOfTheWindow)
{
    auto* window = new CWindow2D;
    auto* node = new CNode(window, &m_scene, true);
    node->SetName(QStringLiteral("Lower third"));
    const int32_t id = m_nextId++;
    ASSERT_EQ(m_scene.AddLink(node, nullptr, id, true), id);
    EXPECT_EQ(window->GetCurrentElementDispatch(), nullptr) << "no maker, no proxy";

    CElementProxyMaker maker;
    ScopedService<IElementProxyMaker> installed(&maker);
    IAutomationProxy* made = window->GetCurrentElementDispatch();
    auto* proxy = dynamic_cast<CDispatchObject*>(made);
    ASSERT_NE(proxy, nullptr);
    m_proxies.push_back(proxy);
    EXPECT_EQ(Get(*proxy, "Type").Int64(), 13);
    EXPECT_EQ(Get(*proxy, "Name").String(), QStringLiteral("Lower third"));
    EXPECT_EQ(CreateElementProxy(-1, nullptr, nullptr), nullptr);
}

// A picture inside a text window, taken as the program takes it: the
// window's caret on it, the element maker installed.
TEST_F(ElementProxies, APictureInATextWindowMovesAndMeasuresInTheWindow)
{
    auto* window = new CWindow2D;
    auto* node = new CNode(window, &m_scene, true);
    node->SetName(QStringLiteral("Lower third"));
    const int32_t id = m_nextId++;
    ASSERT_EQ(m_scene.AddLink(node, nullptr, id, true), id);
    auto picture = std::make_unique<TestPrimitive>(ptype::Image2D);
    CPrimitive* raw = picture.get();
    ASSERT_TRUE(window->InsertPicture(std::move(picture), 40, 20));

    CElementProxyMaker maker;
    ScopedService<IElementProxyMaker> installed(&maker);
    auto* proxy = dynamic_cast<CDispatchObject*>(window->GetCurrentElementDispatch());
    ASSERT_NE(proxy, nullptr);
    m_proxies.push_back(proxy);
    const auto rect = [&] {
        CDispatchObject* r = DispatchOf(Get(*proxy, "Rect"));
        EXPECT_NE(r, nullptr);
        std::array<int64_t, 4> edges{};
        if (!r)
            return edges;
        edges = {Get(*r, "Left").Int64(), Get(*r, "Top").Int64(), Get(*r, "Right").Int64(), Get(*r, "Bottom").Int64()};
        r->Release();
        return edges;
    };
    const auto move = [&](int32_t x, int32_t y, bool relative) {
        return Call(*proxy, "Move",
                    {Variant::FromI4(x), Variant::FromI4(y), Variant::FromI4(30), Variant::FromBool(relative)})
                   .Bool() != 0;
    };

    struct Step
    {
        int32_t x, y;
        bool relative;
        bool moved;
        std::array<int64_t, 4> rect;
    };
    const Step steps[] = {
        {100, 50, false, true, {100, 50, 140, 70}},
        {100, 50, false, false, {100, 50, 140, 70}}, // already there: nothing moves
        {10, 0, true, true, {110, 50, 150, 70}},
        {0, 0, true, false, {110, 50, 150, 70}},
        {100, 50, false, true, {100, 50, 140, 70}}, // back onto the target, not beside it
    };
    for (const Step& step : steps) {
        EXPECT_EQ(move(step.x, step.y, step.relative), step.moved) << step.x << "," << step.y;
        EXPECT_EQ(rect(), step.rect) << step.x << "," << step.y;
    }
    EXPECT_TRUE(m_canvas.drags.empty()) << "the window moves it, not the canvas";

    // The picture has no node of its own: the window keeps its name.
    EXPECT_EQ(Get(*proxy, "Name").String(), QString());
    EXPECT_EQ(Put(*proxy, "Name", Variant::FromString(QStringLiteral("Logo"))), S_OK);
    EXPECT_EQ(node->GetNodeName(), QStringLiteral("Lower third"));

    // Erased from the window the picture is gone, though the window lives.
    ASSERT_TRUE(window->EraseEmbeddedPrimitive(raw));
    ElementsMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    DispatchError error;
    Variant result;
    EXPECT_EQ(proxy->InvokeByName(QStringLiteral("Rect"), DISPATCH_PROPERTYGET, {}, &result, &error),
              DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrInvalidItem);
    EXPECT_EQ(proxy->InvokeByName(QStringLiteral("Move"), DISPATCH_METHOD,
                                  {Variant::FromI4(1), Variant::FromI4(1), Variant::FromI4(-1), Variant::FromBool(true)},
                                  &result, &error),
              DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrInvalidItem);
}

} // namespace
