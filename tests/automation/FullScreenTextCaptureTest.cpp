// Captures of text-window fields in full-screen 2D text mode, as a client
// asks an image object of a field for its pixels (GetImageData2): with the
// scene's switch on, the field's window node is selected, the view's "Make
// Full Screen" runs before the capture with the node's transparency at 0,
// and the view's Undo and the old transparency follow it. A switch that is
// off, a window already full screen and a view that did not expand the
// window change nothing and undo nothing. Image elements hand out image
// objects over the picture while the switch is on (RGBAImage always, with a
// scene on the canvas).

#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/appproxies/image/ImageObjectMaker.h"
#include "automation/elements/2DObjElementProxy.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/ports/ActiveCanvasView.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/ImageObjects.h"
#include "document/commands/CommandIds.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

// The canvas view as a capture drives it: it expands the selected window
// on its "Make Full Screen" (when it `expands`), takes the expansion back
// on Undo, and notes what the window looked like at each capture.
class ExpandingView : public IActiveCanvasView
{
public:
    int32_t ClientWidth() const override { return 800; }
    int32_t ClientHeight() const override { return 600; }
    void ClientToScreen(int32_t*, int32_t*) const override {}
    void SendMouse(int32_t, uint32_t, int32_t, int32_t) override {}
    void SendKey(int32_t, int32_t, int32_t, int32_t) override {}
    void Undo(bool redo) override
    {
        calls.push_back(redo ? "Redo" : "Undo");
        if (!redo && selected)
            Window(selected)->SetFullScreen(false);
    }
    bool IsPlaying() const override { return false; }
    bool IsLiveRendering() const override { return false; }
    int32_t CurrentFrame() const override { return 0; }
    double FrameRate() const override { return 29.97; }
    void MoveToFrame(int32_t) override {}
    bool Capture(int32_t w, int32_t h, bool, QByteArray* pixels) override
    {
        calls.push_back("Capture");
        if (selected) {
            capturedFullScreen = Window(selected)->IsFullScreen();
            capturedTransparency = selected->GetAnimationState(0, 0)->GetAttribute(attr::Transparency, true);
        }
        pixels->fill('\0', static_cast<qsizetype>(w) * h * 4);
        return true;
    }
    bool HasCurrentFrameBuffer() const override { return false; }
    void ApplyFormat(const CanvasFormat&) override {}
    CSceneGraph* CurrentScene() const override { return scene; }
    int32_t AnimationLength() const override { return 0; }
    QString CurrentMessage() const override { return {}; }
    QString DocumentBeingSaved() const override { return {}; }
    bool CurrentField(int32_t*) const override { return false; }
    void SetCurrentField(int32_t) override {}
    void Update() override {}
    void Invalidate() override {}
    bool IsTranslating() const override { return false; }
    void SetTranslating(bool) override {}
    bool IsBackgroundShown() const override { return false; }
    void ShowBackground(bool) override {}
    void SetBackgroundColour(uint32_t) override {}
    void SetCheckerboard(bool) override {}
    bool ReadMaskLayers(int32_t, int32_t, int32_t, QByteArray*, int32_t*, int32_t*) override { return false; }
    bool CurrentTextStyle(LogFontA*, EFFPAR*) const override { return false; }
    void SelectNode(CNode* node) override { selected = node; }
    void SendCommand(uint32_t command) override
    {
        calls.push_back(command == cmd::ID_MAKE_FULL_SCREEN ? "MakeFullScreen" : "other");
        if (command == cmd::ID_MAKE_FULL_SCREEN && expands && selected)
            Window(selected)->SetFullScreen(true);
    }

    static CWindow2D* Window(CNode* node) { return dynamic_cast<CWindow2D*>(node->GetPrimitive()); }

    CSceneGraph* scene = nullptr;
    bool expands = true;
    CNode* selected = nullptr;
    std::vector<std::string> calls;
    bool capturedFullScreen = false;
    double capturedTransparency = -1.0;
};

// An open canvas view of 800 x 600 showing `scene`, for the fields' Rect.
class SceneCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return true; }
    bool MakeCurrent() override { return true; }
    void ReleaseContext() override {}
    void DrawNow() override {}
    void Redraw(uint32_t, CPrimitive*) override {}
    bool ClientRect(int32_t rect[4]) const override
    {
        rect[0] = 0;
        rect[1] = 0;
        rect[2] = 800;
        rect[3] = 600;
        return true;
    }
    bool CanvasSize(int32_t*, int32_t*) const override { return false; }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }
    CSceneGraph* CurrentScene() const override { return scene; }

    CSceneGraph* scene = nullptr;
};

// The image-object maker, noting which kind of image object it made.
class NotingImageObjects : public IImageObjects
{
public:
    CDispatchObject* NewImageObject() override { return maker.NewImageObject(); }
    CDispatchObject* NewImageObjectOf(C2DObjectPrimitive& image) override
    {
        made.push_back("picture");
        return maker.NewImageObjectOf(image);
    }
    CDispatchObject* NewImageObjectOfElement(CDispatchObject& element) override
    {
        made.push_back("element");
        return maker.NewImageObjectOfElement(element);
    }
    bool FileOfImageObject(CDispatchObject& image, QString* file) override
    {
        return maker.FileOfImageObject(image, file);
    }
    bool PixelsOfImageObject(CDispatchObject& image, std::vector<uint8_t>* bgra, int32_t* width,
                             int32_t* height) override
    {
        return maker.PixelsOfImageObject(image, bgra, width, height);
    }

    CImageObjectMaker maker;
    std::vector<std::string> made;
};

class FullScreenTextCapture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvases.PointAt(&view);
        view.scene = &scene;
        canvas.scene = &scene;
        m_node->AddRef();
        tagTemplate0 settings;
        settings.number = 1;
        settings.name = QStringLiteral("Name");
        settings.placement = {200, 200, 300, 250};
        settings.text = QStringLiteral("Anna Berg");
        ASSERT_NE(m_window->LegacyWindow().DLObject().AddLegacy2D(&settings), nullptr);
        m_node->GetAnimationState(0, 0)->SetAttribute(attr::Transparency, 40.0);
        m_field = CreateElementProxy(0, m_window, m_node); // the first field
        ASSERT_NE(m_field, nullptr);
        m_image = maker.NewImageObjectOfElement(*m_field);
        ASSERT_NE(m_image, nullptr);
    }
    void TearDown() override
    {
        if (m_image)
            m_image->Release();
        if (m_field)
            m_field->Release();
        m_node->Release();
    }
    // The client's GetImageData2 on the field's image object.
    void Capture()
    {
        Variant data, width, height;
        Variant ignored;
        EXPECT_EQ(m_image->InvokeByName(QStringLiteral("GetImageData2"), DISPATCH_METHOD,
                                        {Variant::FromByRef(&data), Variant::FromByRef(&width),
                                         Variant::FromByRef(&height)},
                                        &ignored),
                  S_OK);
    }

    CImageObjectMaker maker;
    ScopedService<IImageObjects> installed{&maker};
    CActiveCanvasProxyList canvases;
    ScopedService<CActiveCanvasProxyList> installedCanvases{&canvases};
    SceneCanvas canvas;
    ScopedService<IElementCanvas> installedCanvas{&canvas};
    ExpandingView view;
    CSceneGraph scene{false};
    CWindow2D* m_window = new CWindow2D;
    CNode* m_node = new CNode(m_window, nullptr, true);
    CElementProxy* m_field = nullptr;
    CDispatchObject* m_image = nullptr;
};

TEST_F(FullScreenTextCapture, TheWindowIsExpandedForTheCaptureAndTakenBackAfter)
{
    scene.SetFullScreen2DText(true);
    Capture();
    EXPECT_EQ(view.selected, m_node);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"MakeFullScreen", "Capture", "Undo"}));
    EXPECT_TRUE(view.capturedFullScreen);
    EXPECT_DOUBLE_EQ(view.capturedTransparency, 0.0);
    EXPECT_FALSE(m_window->IsFullScreen());
    EXPECT_DOUBLE_EQ(m_node->GetAnimationState(0, 0)->GetAttribute(attr::Transparency, true), 40.0);
}

TEST_F(FullScreenTextCapture, NothingIsExpandedOrUndoneUnlessTheViewExpandsAnUnexpandedWindow)
{
    struct Case
    {
        const char* name;
        bool switchOn;
        bool alreadyFull;
        bool viewExpands;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"switch off", false, false, true, {"Capture"}},
        {"already full screen", true, true, true, {"Capture"}},
        {"the view expands nothing", true, false, false, {"MakeFullScreen", "Capture"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.calls.clear();
        view.selected = nullptr;
        view.expands = c.viewExpands;
        scene.SetFullScreen2DText(c.switchOn);
        m_window->SetFullScreen(c.alreadyFull);
        Capture();
        EXPECT_EQ(view.calls, c.calls);
        EXPECT_DOUBLE_EQ(m_node->GetAnimationState(0, 0)->GetAttribute(attr::Transparency, true), 40.0);
    }
}

TEST_F(FullScreenTextCapture, AnImageWithItsOwnNodeHandsOutImagesOverItsPictureInFullScreenMode)
{
    NotingImageObjects noting;
    ScopedService<IImageObjects> notingService{&noting};
    auto* primitive = new C2DObjectPrimitive;
    CNode* node = new CNode(primitive, nullptr, true);
    node->AddRef();
    auto* element = new C2DObjElementProxy(primitive, node);
    struct Case
    {
        const char* member;
        bool fullScreen;
        const char* made;
    };
    const Case cases[] = {
        {"Image", false, "element"},
        {"Image", true, "picture"},
        {"RGBAImage", false, "picture"},
        {"RGBAImage", true, "picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + (c.fullScreen ? " full screen" : ""));
        scene.SetFullScreen2DText(c.fullScreen);
        noting.made.clear();
        Variant result;
        ASSERT_EQ(element->InvokeByName(QString::fromLatin1(c.member), DISPATCH_PROPERTYGET, {}, &result), S_OK);
        auto* made = static_cast<CDispatchObject*>(result.Dispatch());
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->ClassName(), "CImageProxy");
        EXPECT_EQ(noting.made, std::vector<std::string>{c.made});
        made->Release();
    }
    // Without a scene on the view both are the element's, in any mode.
    canvas.scene = nullptr;
    for (const char* member : {"Image", "RGBAImage"}) {
        noting.made.clear();
        Variant result;
        ASSERT_EQ(element->InvokeByName(QString::fromLatin1(member), DISPATCH_PROPERTYGET, {}, &result), S_OK);
        ASSERT_NE(result.Dispatch(), nullptr) << member;
        static_cast<CDispatchObject*>(result.Dispatch())->Release();
        EXPECT_EQ(noting.made, std::vector<std::string>{"element"}) << member;
    }
    element->Release();
    node->Release();
}

} // namespace
