// The image object's captures through a frame buffer, as a client reaches
// them with no canvas view (the program running for an automation client):
// an element cut from the frame buffer's current frame drawn off screen
// (UsePBuffer), the frame buffer's shared frames bound by UseFBSharedMemory
// and written by the field captures of the editing-system mode, with the
// render field and the line adjustment they apply.

#include "automation/appproxies/RectProxy.h"
#include "automation/appproxies/image/ImageObjectMaker.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/GroupProxy.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/ImageObjects.h"
#include "automation/ports/RootObjectHost.h"
#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/SceneOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvia_image_frame_buffer_test {

using namespace orvia;
using namespace orvia::automation;

// The frame buffers of the document as the image objects find them.
class BufferHost : public IFrameBufferHost
{
public:
    CFrameBuffer* FindFrameBuffer(int32_t number) const override
    {
        const auto found = buffers.find(number);
        return found == buffers.end() ? nullptr : found->second;
    }
    int32_t CurrentFrameBufferNumber() const override { return current; }
    bool HasMainFrame() const override { return mainFrame; }
    bool IsAlphanumericMessaging() const override { return false; }
    QString MessageFilePath(int32_t) const override { return {}; }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return 0; }
    int32_t PlayFrameBuffer(int32_t, std::shared_ptr<ThreadEvent>) override { return 0; }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override {}

    std::map<int32_t, CFrameBuffer*> buffers;
    int32_t current = -1;
    bool mainFrame = true;
};

// The program for an automation client (server mode) and nothing more.
class ServerHost : public IRootObjectHost
{
public:
    CPreferences* MainWindowPreferences() override { return nullptr; }
    void SetStatusText(const QString&) override {}
    void ToggleLogging() override {}
    bool IsModalSuppressorOn() const override { return false; }
    void EnableModalSuppressor(bool) override {}
    bool FlexibleTemplates() const override { return false; }
    void SetFlexibleTemplates(bool) override {}
    bool EmbeddedCommands() const override { return false; }
    void SetEmbeddedCommands(bool) override {}
    void SetTouchLiftoff(bool) override {}
    bool HasCanvasDocument() const override { return false; }
    bool IsAlphanumericMessaging() const override { return false; }
    void SetMessageNumber(int32_t) override {}
    void SetMessageDescription(const QString&) override {}
    bool ReadCurrentMessage(bool) override { return false; }
    void ReadNextMessage(bool) override {}
    void NameCanvas(const QString&) override {}
    bool ActiveCanvasFrameRate(float*) const override { return false; }
    bool IsModalDialogOpen() const override { return false; }
    bool OpenFile(const QString&, bool) override { return false; }
    void PromptAndOpenFile() override {}
    QString ChooseFile(const FileChoice&) override { return {}; }
    bool CloseChildWindow(const QString&) override { return false; }
    bool IsServerMode() const override { return true; }
};

// The virtual output with a switch that takes its off-screen contexts
// away, noting how the captures ask for them.
class ContextOutput : public CFrameBufferVirtual
{
public:
    ContextOutput() : CFrameBufferVirtual(nullptr, 0) {}
    CPBufferContext* GetRenderContext(bool create) override
    {
        creates.push_back(create);
        return hasContexts ? CFrameBufferVirtual::GetRenderContext(create) : nullptr;
    }
    bool SizePBufferContext(int32_t standard) override
    {
        sized.push_back(standard);
        return CFrameBufferVirtual::SizePBufferContext(standard);
    }
    bool hasContexts = true;
    std::vector<bool> creates;
    std::vector<int32_t> sized;
};

// An opaque green square of 100 pixels at its node's position; it notes
// the field its frame buffer renders while it is drawn.
class GreenBox : public CPrimitive
{
public:
    GreenBox()
    {
        static constexpr float kExtents[6] = {0.0f, 100.0f, 0.0f, 100.0f, 0.0f, 0.0f};
        SetExtents(kExtents);
        SetTypeId(ptype::Image2D + 100); // no kind of its own: a plain element
    }
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        if (CSceneGraph* scene = GetSceneGraph())
            if (ISceneOutput* output = scene->GetDefaultFrameBuffer())
                fieldsDrawn.push_back(output->GetCurrentField());
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(0.0f, 1.0f, 0.5f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(100.0f, 0.0f, 0.0f);
        gl->Vertex3f(100.0f, 100.0f, 0.0f);
        gl->Vertex3f(0.0f, 100.0f, 0.0f);
        gl->End();
        return true;
    }
    std::vector<int32_t> fieldsDrawn;
};

// An element as the image object reads it: its Rect.
class RectElement : public CDispatchObject
{
public:
    RectElement(int32_t left, int32_t top, int32_t width, int32_t height)
        : left(left), top(top), width(width), height(height)
    {
    }
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map = [] {
            CDispatchMap m;
            AddReadOnly<RectElement>(m, "Rect", VT_DISPATCH, [](RectElement& e) {
                return Variant::FromDispatch(
                    new CRectProxy(e.left, e.top, e.left + e.width - 1, e.top + e.height - 1));
            });
            return m;
        }();
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "RectElement"; }

    int32_t left, top, width, height;
};

using Pixel = std::array<uint8_t, 4>;
constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 486;
constexpr Pixel kGreenRgba = {0, 255, 128, 255};
constexpr Pixel kGreenBgra = {128, 255, 0, 255};
constexpr Pixel kClear = {0, 0, 0, 0};
// The box's columns and rows on the output, top row first: its node stands
// 100 above the bottom edge (the scene's y axis points up).
constexpr int32_t kBoxLeft = 200;
constexpr int32_t kBoxRight = 300;
constexpr int32_t kBoxTop = kHeight - 200;
constexpr int32_t kBoxBottom = kHeight - 100;

class ImageFrameBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        CDualGL::Register();
        const std::string space = "imagefb" + std::to_string(getpid());
        setenv("ORVIA_IPC_NAMESPACE", space.c_str(), 1);
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 2);
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("ZAZU Y ADJUST"), 0);
        number = static_cast<int32_t>(getpid() % 100000) * 10 + 7;
        output.SetNumber(number);
        host.buffers[number] = &output;
        host.current = number;

        item = new CPlayItem(std::make_unique<CSceneGraph>(false));
        CSceneGraph& scene = *item->GetScene();
        scene.SetDefaultFrameBuffer(&output);
        box = new GreenBox;
        node = new CNode(box, &scene, true);
        node->AddRef();
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        node->SetKeyFrame(attr::XPosition, 0, 200.0, 0, 0, nullptr, false);
        node->SetKeyFrame(attr::YPosition, 0, 100.0, 0, 0, nullptr, false);
        node->SetKeyFrame(attr::ZPosition, 0, 1.0, 0, 0, nullptr, false);
        output.PlaceItemOnCanvas(item, QStringLiteral("Capture"), false);
    }
    void TearDown() override
    {
        CSceneGraph::SetEditingSystemMode(false);
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("ZAZU Y ADJUST"), 0);
        if (node) {
            node->Release();
            item->GetScene()->SetDefaultFrameBuffer(nullptr);
        }
        unsetenv("ORVIA_IPC_NAMESPACE");
    }

    static Variant Call(CDispatchObject* object, const char* name, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result),
                  S_OK)
            << name;
        return result;
    }
    static void Put(CDispatchObject* object, const char* name, const Variant& value)
    {
        Variant ignored;
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {value}, &ignored), S_OK)
            << name;
    }
    // GetImageData2's bytes, width and height.
    static std::vector<uint8_t> ImageBytes(CDispatchObject* image, int32_t* width, int32_t* height)
    {
        Variant data, w, h;
        Call(image, "GetImageData2", {Variant::FromByRef(&data), Variant::FromByRef(&w), Variant::FromByRef(&h)});
        *width = static_cast<int32_t>(w.Int64());
        *height = static_cast<int32_t>(h.Int64());
        std::vector<uint8_t> bytes;
        if (data.IsArray())
            for (const Variant& v : data.Array())
                bytes.push_back(static_cast<uint8_t>(v.Int64()));
        return bytes;
    }
    static Pixel At(const uint8_t* pixels, int32_t width, int32_t x, int32_t y)
    {
        const uint8_t* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixel (x, y), y from the top, of the frame buffer's shared frame 0,
    // which keeps its rows bottom first.
    Pixel SharedAt(int32_t x, int32_t y) const
    {
        const CFrameBufferSharedMemory* shared = output.GetSharedMemory();
        return At(shared->GetFrame(0), kWidth, x, kHeight - 1 - y);
    }
    void ElementFieldData(CDispatchObject* image, int32_t field, bool fullFrame, int32_t dominence, Variant* data)
    {
        Call(image, "ElementFieldData",
             {Variant::FromByRef(data), Variant::FromI4(field), Variant::FromBool(fullFrame), Variant::FromI4(dominence),
              Variant::FromI4(0), Variant::FromBool(false), Variant(), Variant::FromI4(kWidth)});
    }

    BufferHost host;
    ScopedService<IFrameBufferHost> installedHost{&host};
    CImageObjectMaker maker;
    ScopedService<IImageObjects> installedMaker{&maker};
    ContextOutput output;
    int32_t number = 0;
    CPlayItem* item = nullptr;
    GreenBox* box = nullptr;
    CNode* node = nullptr;
};

TEST_F(ImageFrameBufferTest, AnElementIsCutFromTheFrameBufferWithoutACanvasView)
{
    // The element straddles the box's top-left corner: its lower right
    // quarter is the box.
    RectElement* element = new RectElement(kBoxLeft - 20, kBoxTop - 10, 40, 20);
    CDispatchObject* image = maker.NewImageObjectOfElement(*element);
    int32_t width = 0, height = 0;
    // Without UsePBuffer the canvas view draws the element: there is none.
    EXPECT_TRUE(ImageBytes(image, &width, &height).empty());
    EXPECT_EQ(width, 0);

    Put(image, "UsePBuffer", Variant::FromBool(true));
    const std::vector<uint8_t> bytes = ImageBytes(image, &width, &height);
    ASSERT_EQ(width, 40);
    ASSERT_EQ(height, 20);
    ASSERT_EQ(bytes.size(), 40u * 20u * 4u);
    EXPECT_EQ(At(bytes.data(), width, 30, 15), kGreenRgba) << "lower right: the box";
    EXPECT_EQ(At(bytes.data(), width, 5, 15), kClear) << "left of the box";
    EXPECT_EQ(At(bytes.data(), width, 30, 5), kClear) << "above the box";
    EXPECT_EQ(output.GetCueFrame(), 0) << "the cue frame is left as it was";

    // An element partly off the output: what lies outside stays clear.
    element->left = kWidth - 10;
    const std::vector<uint8_t> edge = ImageBytes(image, &width, &height);
    ASSERT_EQ(width, 40);
    EXPECT_EQ(At(edge.data(), width, 20, 5), kClear);
    image->Release();
    element->Release();
}

TEST_F(ImageFrameBufferTest, ANodesElementIsCutToItsExtentOnTheOutput)
{
    // A group of two boxes: its own box's 100 pixels at (0, 0) of the
    // group, a second 150 right and 50 up.
    CSceneGraph& scene = *item->GetScene();
    CPrimitive* groupPrimitive = new CPrimitive;
    ASSERT_EQ(groupPrimitive->GetTypeId(), ptype::Group);
    CNode* group = new CNode(groupPrimitive, &scene, true);
    group->AddRef();
    ASSERT_GE(scene.AddLink(group, nullptr, -1, true), 0);
    group->SetKeyFrame(attr::XPosition, 0, 300.0, 0, 0, nullptr, false);
    group->SetKeyFrame(attr::YPosition, 0, 250.0, 0, 0, nullptr, false);
    group->SetKeyFrame(attr::ZPosition, 0, 1.0, 0, 0, nullptr, false);
    CNode* members[2] = {};
    const double places[2][2] = {{0.0, 0.0}, {150.0, 50.0}};
    for (int i = 0; i < 2; ++i) {
        members[i] = new CNode(new GreenBox, &scene, true);
        members[i]->AddRef();
        ASSERT_GE(scene.AddLink(members[i], group, -1, true), 0);
        members[i]->SetKeyFrame(attr::XPosition, 0, places[i][0], 0, 0, nullptr, false);
        members[i]->SetKeyFrame(attr::YPosition, 0, places[i][1], 0, 0, nullptr, false);
    }
    struct Case
    {
        const char* what;
        CElementProxy* element;
        int32_t width;
        int32_t height;
        std::vector<std::array<int32_t, 2>> green; // points of the cut
        std::vector<std::array<int32_t, 2>> clear;
    } cases[] = {
        {"a box", new CElementProxy(box, node), 100, 100, {{0, 0}, {99, 99}}, {}},
        {"a group: both members", new CGroupProxy(groupPrimitive, group), 250, 150, {{5, 145}, {245, 5}},
         {{5, 5}, {245, 145}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDispatchObject* image = maker.NewImageObjectOfElement(*c.element);
        Put(image, "UsePBuffer", Variant::FromBool(true));
        int32_t width = 0, height = 0;
        const std::vector<uint8_t> bytes = ImageBytes(image, &width, &height);
        ASSERT_EQ(width, c.width);
        ASSERT_EQ(height, c.height);
        for (const auto& [x, y] : c.green)
            EXPECT_EQ(At(bytes.data(), width, x, y), kGreenRgba) << x << "," << y;
        for (const auto& [x, y] : c.clear)
            EXPECT_EQ(At(bytes.data(), width, x, y), kClear) << x << "," << y;
        image->Release();
        c.element->Release();
    }
    for (CNode* member : members)
        member->Release();
    group->Release();
}

TEST_F(ImageFrameBufferTest, ANodeOutsideItsTransformationIsCapturedFromTheFrameDrawn)
{
    // The box's transformation starts at frame 30; the output stands at 0.
    ASSERT_TRUE(node->SetStartFrame(30, true));
    ASSERT_FALSE(node->IsFrameInRange(output.GetCurrentFrame()));
    CElementProxy* element = new CElementProxy(box, node);
    CDispatchObject* image = maker.NewImageObjectOfElement(*element);
    Put(image, "UsePBuffer", Variant::FromBool(true));
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> bytes = ImageBytes(image, &width, &height);
    ASSERT_EQ(width, 100);
    ASSERT_EQ(height, 100);
    EXPECT_EQ(At(bytes.data(), width, 50, 50), kGreenRgba);
    // The start is back where it was.
    EXPECT_EQ(node->GetStartFrame(), 30);
    image->Release();
    element->Release();
}

// Macro lines as the macro host records them, recording throughout.
class CaptureLineRecorder : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

// A scene's automation object as node edits ask it whether they record.
class CaptureSceneProxy : public IAutomationProxy
{
public:
    void Release() override { delete this; }
    void SetRecordingOn(bool on) override { recording = on; }
    bool IsRecordingOn() const override { return recording; }
    bool recording = true;
};

TEST_F(ImageFrameBufferTest, ACaptureThatMovesANodesStartRecordsNoMacroLines)
{
    ASSERT_TRUE(node->SetStartFrame(30, true));
    CaptureLineRecorder recorder;
    ScopedService<IMacroRecorder> installedRecorder{&recorder};
    auto* sceneProxy = new CaptureSceneProxy;
    item->GetScene()->SetProxy(sceneProxy);
    CElementProxy* element = new CElementProxy(box, node);
    CDispatchObject* image = maker.NewImageObjectOfElement(*element);
    Put(image, "UsePBuffer", Variant::FromBool(true));
    // With the scene recording and with it not: the capture's move of the
    // start and back leaves the record flag as it found it.
    for (bool recording : {true, false}) {
        sceneProxy->recording = recording;
        int32_t width = 0, height = 0;
        const std::vector<uint8_t> bytes = ImageBytes(image, &width, &height);
        ASSERT_EQ(width, 100) << recording;
        EXPECT_EQ(At(bytes.data(), width, 50, 50), kGreenRgba) << recording;
        EXPECT_EQ(node->GetStartFrame(), 30) << recording;
        EXPECT_TRUE(recorder.lines.empty()) << recording;
        EXPECT_EQ(sceneProxy->recording, recording);
    }
    // The user's own move of the start is still recorded.
    sceneProxy->recording = true;
    ASSERT_TRUE(node->SetStartFrame(31, true));
    EXPECT_EQ(recorder.lines, (std::vector<QString>{QStringLiteral("ActiveCanvas.Scene.ActiveObject.InTime 31\r\n")}));
    item->GetScene()->SetProxy(nullptr);
    image->Release();
    element->Release();
}

TEST_F(ImageFrameBufferTest, UseFBSharedMemoryBindsTheFrameBuffersSharedFramesAtItsPictureSize)
{
    CDispatchObject* image = maker.NewImageObject();
    // Without a main window nothing is bound.
    host.mainFrame = false;
    EXPECT_EQ(Call(image, "UseFBSharedMemory").Int64(), 0);
    host.mainFrame = true;
    // A field size other than the frame buffer's picture: refused.
    ASSERT_NE(Call(image, "SetFieldSize", {Variant::FromI4(640), Variant::FromI4(480)}).Int64(), 0);
    EXPECT_EQ(Call(image, "UseFBSharedMemory").Int64(), 0);
    EXPECT_EQ(output.GetSharedMemory(), nullptr);

    ASSERT_NE(Call(image, "SetFieldSize", {Variant::FromI4(kWidth), Variant::FromI4(kHeight)}).Int64(), 0);
    // While the output runs its copy run owns the shared frames.
    output.SetRunning(true);
    EXPECT_EQ(Call(image, "UseFBSharedMemory").Int64(), 0);
    output.SetRunning(false);
    ASSERT_NE(Call(image, "UseFBSharedMemory").Int64(), 0);
    const CFrameBufferSharedMemory* shared = output.GetSharedMemory();
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(shared->IsValid());
    EXPECT_EQ(shared->GetWidth(), kWidth);
    EXPECT_EQ(shared->GetHeight(), kHeight);
    // The current frame is in frame 0, published, in the frames' own format.
    EXPECT_EQ(shared->GetPublishedCount(), 1u);
    EXPECT_EQ(SharedAt(kBoxLeft + 50, kBoxTop + 50), kGreenBgra);
    EXPECT_EQ(SharedAt(50, 50), kClear);
    // Bound at the same size: it stays bound, nothing drawn again.
    ASSERT_NE(Call(image, "UseFBSharedMemory").Int64(), 0);
    EXPECT_EQ(shared->GetPublishedCount(), 1u);
    image->Release();
}

TEST_F(ImageFrameBufferTest, TheCanvasBuffersReadBackSuppliesTheSharedFramesWhenTheOutputCannot)
{
    // The canvas's own buffer shows the box 300 pixels further right.
    CFrameBufferVirtual canvas{nullptr, 0};
    canvas.SetNumber(0);
    host.buffers[0] = &canvas;
    CPlayItem* canvasItem = new CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *canvasItem->GetScene();
    scene.SetDefaultFrameBuffer(&canvas);
    CNode* canvasNode = new CNode(new GreenBox, &scene, true);
    canvasNode->AddRef();
    ASSERT_GE(scene.AddLink(canvasNode, nullptr, -1, true), 0);
    canvasNode->SetKeyFrame(attr::XPosition, 0, 500.0, 0, 0, nullptr, false);
    canvasNode->SetKeyFrame(attr::YPosition, 0, 100.0, 0, 0, nullptr, false);
    canvasNode->SetKeyFrame(attr::ZPosition, 0, 1.0, 0, 0, nullptr, false);
    canvas.PlaceItemOnCanvas(canvasItem, QStringLiteral("Canvas"), false);

    CSceneGraph::SetEditingSystemMode(true);
    CDispatchObject* image = maker.NewImageObject();
    ASSERT_NE(Call(image, "SetFieldSize", {Variant::FromI4(kWidth), Variant::FromI4(kHeight)}).Int64(), 0);
    // The output runs: its copy run owns its shared frames.
    output.SetRunning(true);
    ASSERT_NE(Call(image, "UseFBSharedMemory").Int64(), 0);
    EXPECT_EQ(output.GetSharedMemory(), nullptr);
    const CFrameBufferSharedMemory* shared = canvas.GetSharedMemory();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetPublishedCount(), 1u);
    const auto canvasAt = [&](int32_t x, int32_t y) { return At(shared->GetFrame(0), kWidth, x, kHeight - 1 - y); };
    EXPECT_EQ(canvasAt(kBoxLeft + 350, kBoxTop + 50), kGreenBgra) << "the canvas buffer's frame";
    EXPECT_EQ(canvasAt(kBoxLeft + 50, kBoxTop + 50), kClear);
    // The field captures then write the canvas buffer's frame 0.
    Variant data;
    ElementFieldData(image, 1, true, 1, &data);
    EXPECT_EQ(data.Type(), VT_EMPTY);
    EXPECT_EQ(shared->GetPublishedCount(), 2u);
    output.SetRunning(false);
    image->Release();
    host.buffers.erase(0);
    canvasNode->Release();
    scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(ImageFrameBufferTest, AFieldCaptureOfAnElementReadiesTheFrameBuffersOffScreenContext)
{
    // The element is the box itself, 100 x 100; the field's raster 720 wide.
    RectElement* element = new RectElement(kBoxLeft, kBoxTop, 100, 100);
    const auto capture = [&](CDispatchObject* image) {
        Variant data;
        ElementFieldData(image, 0, true, 1, &data);
        return data;
    };
    struct Case
    {
        const char* what;
        bool server;
        bool contexts;
        bool pictured;     // the field comes back
        bool usePBuffer;   // UsePBuffer after the capture
        bool created;      // the context was asked for made on demand
        bool sized;        // the context was sized to the element's standard
    } cases[] = {
        {"editor, contexts", false, true, true, true, true, false},
        {"editor, none: UsePBuffer off for good", false, false, false, false, true, false},
        {"automation client, contexts", true, true, true, true, false, true},
        {"automation client, none: nothing drawn", true, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerHost server;
        ScopedService<IRootObjectHost> installedServer{c.server ? &server : nullptr};
        output.hasContexts = c.contexts;
        output.creates.clear();
        output.sized.clear();
        output.SetCueFrame(7);
        CDispatchObject* image = maker.NewImageObjectOfElement(*element);
        Put(image, "UsePBuffer", Variant::FromBool(true));
        const Variant data = capture(image);
        EXPECT_EQ(data.IsArray(), c.pictured);
        if (c.pictured) {
            ASSERT_EQ(data.Array().size(), static_cast<size_t>(kWidth) * 100 * 4);
            EXPECT_EQ(static_cast<uint8_t>(data.Array()[(50 * kWidth + 50) * 4 + 1].Int64()), 255) << "the box";
            EXPECT_EQ(output.GetCueFrame(), output.GetCurrentFrame()) << "cued to its current frame";
        }
        Variant use;
        ASSERT_EQ(image->InvokeByName(QStringLiteral("UsePBuffer"), DISPATCH_PROPERTYGET, {}, &use), S_OK);
        EXPECT_EQ(use.Int64() != 0, c.usePBuffer);
        ASSERT_FALSE(output.creates.empty());
        EXPECT_EQ(output.creates.front(), c.created);
        // 100 x 100 is no built-in standard: the user resolution's number.
        EXPECT_EQ(output.sized, c.sized ? std::vector<int32_t>{6} : std::vector<int32_t>{});
        if (!c.usePBuffer) {
            // Switched off for good: the next capture does not ask again.
            output.creates.clear();
            output.hasContexts = true;
            EXPECT_FALSE(capture(image).IsArray()) << "no canvas view draws it";
            EXPECT_TRUE(output.creates.empty());
        }
        image->Release();
    }
    element->Release();
}

TEST_F(ImageFrameBufferTest, FieldCapturesWriteTheBoundSharedFrameInItsLayout)
{
    CSceneGraph::SetEditingSystemMode(true);
    CDispatchObject* image = maker.NewImageObject();
    ASSERT_NE(Call(image, "SetFieldSize", {Variant::FromI4(kWidth), Variant::FromI4(kHeight)}).Int64(), 0);
    ASSERT_NE(Call(image, "UseFBSharedMemory").Int64(), 0);
    CFrameBufferSharedMemory* shared = output.GetSharedMemory();
    ASSERT_NE(shared, nullptr);

    struct Case
    {
        const char* what;
        bool fullFrame;
        int32_t lines; // "ZAZU Y ADJUST"
    } cases[] = {{"whole frame", true, 0}, {"whole frame, two lines down", true, 2}, {"field 1", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("ZAZU Y ADJUST"),
                                                   c.lines);
        std::memset(shared->GetFrame(0), 0, shared->GetFrameSize());
        const uint64_t published = shared->GetPublishedCount();
        Variant data;
        ElementFieldData(image, 1, c.fullFrame, 1, &data);
        // The frame buffer's frame holds it: nothing is handed out.
        EXPECT_EQ(data.Type(), VT_EMPTY);
        EXPECT_EQ(shared->GetPublishedCount(), published + 1);
        if (c.fullFrame) {
            EXPECT_EQ(SharedAt(kBoxLeft + 50, kBoxTop + 50), kGreenBgra);
            EXPECT_EQ(SharedAt(kBoxLeft + 50, kBoxTop), c.lines == 0 ? kGreenBgra : kClear);
            EXPECT_EQ(SharedAt(kBoxLeft + 50, kBoxBottom + 1), c.lines == 0 ? kClear : kGreenBgra);
            continue;
        }
        // Field 1 is rows 1, 3, 5 ...: its row k is frame row 2k + 1, and
        // its 243 rows are kept bottom first like a frame's.
        const auto fieldAt = [&](int32_t x, int32_t k) {
            return At(shared->GetFrame(0), kWidth, x, kHeight / 2 - 1 - k);
        };
        EXPECT_EQ(fieldAt(kBoxLeft + 50, (kBoxTop + 51) / 2), kGreenBgra);
        EXPECT_EQ(fieldAt(kBoxLeft + 50, (kBoxBottom + 21) / 2), kClear);
        EXPECT_EQ(fieldAt(kBoxRight + 10, (kBoxTop + 51) / 2), kClear);
    }
    image->Release();
}

TEST_F(ImageFrameBufferTest, TheSecondFieldIsRenderedForTheFirstWhenItIsDominant)
{
    CSceneGraph::SetEditingSystemMode(true);
    CDispatchObject* image = maker.NewImageObject();
    ASSERT_NE(Call(image, "SetFieldSize", {Variant::FromI4(kWidth), Variant::FromI4(kHeight)}).Int64(), 0);
    struct Case
    {
        int32_t field;
        int32_t dominence;
        int32_t rendered;
    } cases[] = {{1, 0, 2}, {2, 0, 1}, {0, 0, 0}, {1, 1, 1}, {2, 1, 2}};
    for (const Case& c : cases) {
        box->fieldsDrawn.clear();
        Variant data;
        ElementFieldData(image, c.field, false, c.dominence, &data);
        ASSERT_FALSE(box->fieldsDrawn.empty()) << c.field << " " << c.dominence;
        EXPECT_EQ(box->fieldsDrawn.back(), c.rendered) << c.field << " " << c.dominence;
        EXPECT_EQ(output.GetFieldWord(), c.field) << "set back to the field asked for";
        // Without shared memory the field comes back as bytes: 243 rows.
        EXPECT_EQ(data.Array().size(), static_cast<size_t>(kWidth) * 4 * (kHeight / 2 + kHeight % 2));
    }
    image->Release();
}

TEST_F(ImageFrameBufferTest, WriteToSharedMemoryDrawsTheFrameBufferWithoutACanvasView)
{
    CDispatchObject* image = maker.NewImageObject();
    ASSERT_NE(Call(image, "OpenSharedMemory", {Variant::FromString(QStringLiteral("frames"))}).Int64(), 0);
    ASSERT_NE(Call(image, "WriteToSharedMemory").Int64(), 0);
    SharedMemory reader;
    // The frame buffer's picture size: 720 x 486 x 4 + 8 bytes is more than the least.
    ASSERT_TRUE(reader.Open("frames", static_cast<size_t>(kWidth) * kHeight * 4 + 8, true));
    const auto* block = static_cast<const uint8_t*>(reader.Data());
    uint32_t width = 0, height = 0;
    std::memcpy(&width, block, 4);
    std::memcpy(&height, block + 4, 4);
    EXPECT_EQ(width, static_cast<uint32_t>(kWidth));
    EXPECT_EQ(height, static_cast<uint32_t>(kHeight));
    // B, G, R, A, bottom row first.
    EXPECT_EQ(At(block + 8, kWidth, kBoxLeft + 50, kHeight - 1 - (kBoxTop + 50)), kGreenBgra);
    EXPECT_EQ(At(block + 8, kWidth, 50, kHeight - 1 - 50), kClear);
    // Without a frame buffer (and no canvas view) nothing is written.
    host.current = -1;
    EXPECT_EQ(Call(image, "WriteToSharedMemory").Int64(), 0);
    image->Release();
}

TEST_F(ImageFrameBufferTest, TheExportPixelAspectIsTheFrameBuffersWithoutACanvasView)
{
    CDispatchObject* image = maker.NewImageObject();
    CS standard;
    output.GetCS(&standard);
    const double aspect = static_cast<double>(standard.aspectNumerator) / standard.aspectDenominator;
    ASSERT_NE(aspect, 1.0) << "the output's standard has non-square pixels";
    Variant value;
    ASSERT_EQ(image->InvokeByName(QStringLiteral("PixelAspectForExport"), DISPATCH_PROPERTYGET, {}, &value), S_OK);
    EXPECT_DOUBLE_EQ(value.Real(), aspect);
    ASSERT_EQ(image->InvokeByName(QStringLiteral("UseSquarePixelsForExport"), DISPATCH_PROPERTYGET, {}, &value), S_OK);
    EXPECT_EQ(value.Int64(), 0);
    // Square pixels chosen: 1.0 whatever the output's.
    Put(image, "UseSquarePixelsForExport", Variant::FromBool(true));
    ASSERT_EQ(image->InvokeByName(QStringLiteral("PixelAspectForExport"), DISPATCH_PROPERTYGET, {}, &value), S_OK);
    EXPECT_DOUBLE_EQ(value.Real(), 1.0);
    image->Release();
}

} // namespace orvia_image_frame_buffer_test
