// The image object of an element of a stored message, as a client reaches
// it: a sample message opened into the canvas of FB1 (a virtual output) by
// the canvas document, an element proxy of one of its nodes from the
// element factory, its Image object's members by name. With UsePBuffer the
// element's picture is cut from the output's frame drawn off screen: a
// picture at its extent there, a text window at the box it was drawn in.

#include "automation/appproxies/image/ImageObjectMaker.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/ImageObjects.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "gl/CS.h"
#include "gl/DualGL.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "objects2d/2DCharPrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ClockFlipbookRegistration.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/ports/ImageHost.h"
#include "output/FrameBufferManager.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "render/PixelBlock.h"
#include "render/TexData.h"
#include "render/TextureManager.h"
#include "scene/control/LoopPrimitive.h"
#include "scene/control/PausePrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/TempDir.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace orvia_image_proxy_message_test {

using namespace orvia;
using namespace orvia::automation;
using orvia::test::TempDir;
using orvia::test::testDataDir;

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 486;

// FB0 a frame buffer that shows nothing, FB1 the virtual output.
class Station : public IFrameBufferManager
{
public:
    Station()
    {
        buffers.push_back(std::make_unique<CFrameBuffer>(this));
        auto output = std::make_unique<CFrameBufferVirtual>(this, 0);
        output->SetNumber(static_cast<int32_t>(getpid() % 1000000) + 300);
        virtualOutput = output.get();
        buffers.push_back(std::move(output));
    }
    ~Station() override { StopAll(); }
    int32_t GetCurrentNumber() const override { return 1; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    ISceneOutput* GetFrameBuffer(int32_t number) const override
    {
        return number >= 0 && number < GetCount() ? buffers[static_cast<size_t>(number)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t number) const override
    {
        return number >= 0 && number < GetCount() ? buffers[static_cast<size_t>(number)]->GetScene() : nullptr;
    }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override
    {
        for (auto& buffer : buffers)
            buffer->StopPlayThreads();
    }
    void DeleteAll() override {}

    std::vector<std::unique_ptr<CFrameBuffer>> buffers;
    CFrameBufferVirtual* virtualOutput = nullptr;
};

// The document's frame buffers as the image objects find them.
class StationHost : public IFrameBufferHost
{
public:
    explicit StationHost(Station& station) : m_station(station) {}
    CFrameBuffer* FindFrameBuffer(int32_t number) const override
    {
        return dynamic_cast<CFrameBuffer*>(m_station.GetFrameBuffer(number));
    }
    int32_t CurrentFrameBufferNumber() const override { return 1; }
    bool HasMainFrame() const override { return true; }
    bool IsAlphanumericMessaging() const override { return false; }
    QString MessageFilePath(int32_t) const override { return {}; }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return 0; }
    int32_t PlayFrameBuffer(int32_t, std::shared_ptr<ThreadEvent>) override { return 0; }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override {}

private:
    Station& m_station;
};

std::string SamplesDir()
{
    return testDataDir() + "/../../samples";
}

// The message data's picture folder is the samples' own.
class SampleImages : public IImageHost
{
public:
    int32_t GetCurrentFBChannel() const override { return 1; }
    double GetPixelAspect() const override { return 1.0; }
    bool ResolveMessagePath(QString& path, const QString&) override
    {
        const QString found = QString::fromStdString(SamplesDir() + "/images/") + QFileInfo(path).fileName();
        if (!QFileInfo::exists(found))
            return false;
        path = found;
        return true;
    }
    void MessageBox(const QString&, const QString&) override {}
};

void RegisterMessageKinds()
{
    CDualGL::Register();
    CWindow2D::RegisterKinds();
    RegisterImagePrimitive();
    C2DCharPrimitive::RegisterType();
    RegisterClockFlipbookAndSpacingPrimitives();
    CLoopPrimitive::RegisterType();
    CPausePrimitive::RegisterType();
    RegisterCameraAndLightPrimitives();
}

class ImageOfMessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "orvia_tests_automation";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
        (void)app;
        UiThread::Initialize();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        RegisterMessageKinds();
        auto manager = std::make_unique<Station>();
        station = manager.get();
        document = std::make_unique<CTimelineDoc>(std::move(manager));
        document->OnNewDocument();
        documentService = std::make_unique<ScopedService<CTimelineDoc>>(document.get());
        sceneDocumentService = std::make_unique<ScopedService<ISceneDocument>>(document.get());
        const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
        textView = std::make_unique<CFrameBufferTextView>(standard, kWidth, kHeight,
                                                          CViewAngle(0, 0, kWidth, kHeight), true);
        textView->SetDocumentView(false);
        textHost.AddOutput(*station->virtualOutput, *textView);
        frameBufferHost = std::make_unique<StationHost>(*station);
        frameBufferHostService = std::make_unique<ScopedService<IFrameBufferHost>>(frameBufferHost.get());
    }
    void TearDown() override
    {
        if (!station)
            return;
        station->StopAll();
        textHost.RemoveOutput(*station->virtualOutput);
        frameBufferHostService.reset();
        sceneDocumentService.reset();
        documentService.reset();
        document.reset();
    }
    CSceneGraph* Open(int32_t number)
    {
        char file[16];
        std::snprintf(file, sizeof file, "%08d.orv", number);
        const QString path = QString::fromStdString(SamplesDir() + "/messages/" + file);
        EXPECT_TRUE(document->OpenMessage(path)) << path.toStdString();
        return document->GetCurrentScene();
    }

    TempDir settingsDir;
    std::unique_ptr<CRegistryStore> store = std::make_unique<CRegistryStore>(settingsDir.file("settings.reg"));
    Station* station = nullptr;
    std::unique_ptr<CTimelineDoc> document;
    std::unique_ptr<ScopedService<CTimelineDoc>> documentService;
    std::unique_ptr<ScopedService<ISceneDocument>> sceneDocumentService;
    CDocumentStreamSections sections;
    ScopedService<ISceneStreamSections> sectionsService{&sections};
    COutputTextWindowHost textHost;
    ScopedService<ITextWindowHost> textHostService{&textHost};
    std::unique_ptr<CFrameBufferTextView> textView;
    std::unique_ptr<StationHost> frameBufferHost;
    std::unique_ptr<ScopedService<IFrameBufferHost>> frameBufferHostService;
    CImageObjectMaker maker;
    ScopedService<IImageObjects> installedMaker{&maker};
    SampleImages images;
    ScopedService<IImageHost> installedImages{&images};
};

// The element proxy of the first node of the scene with the type id.
CElementProxy* ElementOfType(CSceneGraph& scene, int32_t type)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        if (node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == type)
            return CreateElementProxy(-1, node->GetPrimitive(), node);
    return nullptr;
}

Variant Call(CDispatchObject& object, const char* name, std::vector<Variant> arguments)
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
        << name;
    return result;
}

TEST_F(ImageOfMessageTest, AnImageElementOfAStoredMessageIsCutToItsPictureOnTheOutput)
{
    // Message 3: the badge picture beside a text window.
    CSceneGraph* scene = Open(3);
    ASSERT_NE(scene, nullptr);
    CElementProxy* badge = ElementOfType(*scene, ptype::Image2D);
    ASSERT_NE(badge, nullptr);
    const QImage picture = QImage(QString::fromStdString(SamplesDir() + "/images/orvia-badge.png"))
                               .convertToFormat(QImage::Format_RGBA8888);
    ASSERT_FALSE(picture.isNull());
    CDispatchObject* image = maker.NewImageObjectOfElement(*badge);
    Variant ignored;
    ASSERT_EQ(image->InvokeByName(QStringLiteral("UsePBuffer"), DISPATCH_PROPERTYPUT, {Variant::FromBool(true)},
                                  &ignored),
              S_OK);

    // A field capture of it, the whole frame in a raster 720 wide: the rows
    // of the picture's extent on the output (its corners rounded outward),
    // the picture at the left, nothing right of it.
    Variant field;
    Call(*image, "ElementFieldData",
         {Variant::FromByRef(&field), Variant::FromI4(0), Variant::FromBool(true), Variant::FromI4(1),
          Variant::FromI4(0), Variant::FromBool(false), Variant(), Variant::FromI4(kWidth)});
    ASSERT_TRUE(field.IsArray());
    const auto rows = static_cast<int32_t>(field.Array().size() / (static_cast<size_t>(kWidth) * 4));
    EXPECT_GE(rows, picture.height());
    EXPECT_LE(rows, picture.height() + 1);
    const auto byte = [&](size_t index) { return static_cast<uint8_t>(field.Array()[index].Int64()); };
    const size_t middle = static_cast<size_t>(rows / 2) * kWidth * 4;
    int32_t lit = 0;
    for (int32_t x = 0; x < kWidth; ++x)
        lit += byte(middle + static_cast<size_t>(x) * 4 + 3) != 0;
    EXPECT_GE(lit, picture.width() - 1);
    EXPECT_LE(lit, picture.width() + 1);
    EXPECT_EQ(byte(middle + static_cast<size_t>(picture.width() + 4) * 4 + 3), 0);
    const uchar* expected = picture.constScanLine(picture.height() / 2) + (picture.width() / 2) * 4;
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(byte(middle + static_cast<size_t>(picture.width() / 2) * 4 + k), expected[k], 24) << k;
    image->Release();
    badge->Release();
}


TEST_F(ImageOfMessageTest, ATextWindowOfAStoredMessageIsCutWhereTheOutputDrewIt)
{
    // Message 3's text window, 480 x 48 window pixels, drawn at 0.9 pixel
    // aspect: its picture is the window's box on the output.
    CSceneGraph* scene = Open(3);
    ASSERT_NE(scene, nullptr);
    CElementProxy* caption = ElementOfType(*scene, ptype::TextWindow);
    ASSERT_NE(caption, nullptr);
    CDispatchObject* image = maker.NewImageObjectOfElement(*caption);
    Variant ignored;
    ASSERT_EQ(image->InvokeByName(QStringLiteral("UsePBuffer"), DISPATCH_PROPERTYPUT, {Variant::FromBool(true)},
                                  &ignored),
              S_OK);
    Variant data, width, height;
    Call(*image, "GetImageData2", {Variant::FromByRef(&data), Variant::FromByRef(&width), Variant::FromByRef(&height)});
    EXPECT_EQ(width.Int64(), 432);
    EXPECT_EQ(height.Int64(), 48);
    // The caption's letters are in it.
    size_t lit = 0;
    for (size_t i = 3; i < data.Array().size(); i += 4)
        lit += data.Array()[i].Int64() != 0;
    EXPECT_GT(lit, 1000u);
    image->Release();
    caption->Release();
}

TEST_F(ImageOfMessageTest, ATextRowOfAStoredMessageIsCutInsideItsWindowsBox)
{
    // Message 1's name line: a 540 x 60 window drawn 486 x 60 at (84, 331)
    // of the output; its first row, a little wider than the window, is cut
    // inside that box, with the row's letters in it.
    CSceneGraph* scene = Open(1);
    ASSERT_NE(scene, nullptr);
    CNode* name = scene->FindNodeW(QStringLiteral("Name"), nullptr);
    ASSERT_NE(name, nullptr);
    CElementProxy* row = CreateElementProxy(0, name->GetPrimitive(), name);
    ASSERT_NE(row, nullptr);
    CDispatchObject* image = maker.NewImageObjectOfElement(*row);
    Variant ignored;
    ASSERT_EQ(image->InvokeByName(QStringLiteral("UsePBuffer"), DISPATCH_PROPERTYPUT, {Variant::FromBool(true)},
                                  &ignored),
              S_OK);
    Variant data, width, height;
    Call(*image, "GetImageData2", {Variant::FromByRef(&data), Variant::FromByRef(&width), Variant::FromByRef(&height)});
    EXPECT_EQ(width.Int64(), 486);
    EXPECT_GT(height.Int64(), 0);
    EXPECT_LE(height.Int64(), 60);
    size_t lit = 0;
    for (size_t i = 3; i < data.Array().size(); i += 4)
        lit += data.Array()[i].Int64() != 0;
    EXPECT_GT(lit, 1000u);
    image->Release();
    row->Release();
}

// A client's picture given to a stored message's image element: four
// quadrants of four colours. The image objects hand rows top first in
// blue-green-red order; the frame the output draws shows the picture
// upright in its own colours.
constexpr uint8_t kQuadrantLit = 200;
constexpr uint8_t kQuadrantDark = 60;

// The colours of the quadrants, top left, top right, bottom left, bottom
// right, as one letter each: r red, g green, b blue, w white.
using Quadrants = std::array<char, 4>;

std::array<uint8_t, 4> QuadrantColour(char letter)
{
    switch (letter) {
    case 'r': return {255, 0, 0, 255};
    case 'g': return {0, 255, 0, 255};
    case 'b': return {0, 0, 255, 255};
    default: return {255, 255, 255, 255};
    }
}

// The letter of a drawn pixel R, G, B: '?' for any other colour.
char QuadrantLetter(const uint8_t* p)
{
    const bool r = p[0] > kQuadrantLit, g = p[1] > kQuadrantLit, b = p[2] > kQuadrantLit;
    const bool dr = p[0] < kQuadrantDark, dg = p[1] < kQuadrantDark, db = p[2] < kQuadrantDark;
    if (r && dg && db)
        return 'r';
    if (g && dr && db)
        return 'g';
    if (b && dr && dg)
        return 'b';
    return r && g && b ? 'w' : '?';
}

// width x height pixels R, G, B, A, top row first, in those quadrants.
std::vector<uint8_t> QuadrantPicture(int32_t width, int32_t height, const Quadrants& quadrants)
{
    std::vector<uint8_t> rgba;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const auto colour = QuadrantColour(quadrants[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)]);
            rgba.insert(rgba.end(), colour.begin(), colour.end());
        }
    }
    return rgba;
}

// The frame buffer's current frame drawn as the image objects draw it (R,
// G, B, A, bottom row first), rows turned top first.
std::vector<uint8_t> DrawnFrame(CFrameBuffer& output)
{
    std::vector<uint8_t> drawn(static_cast<size_t>(kWidth) * kHeight * 4);
    constexpr uint32_t kGlRgba = 0x1908;
    EXPECT_TRUE(output.RenderCanvasStill(drawn.data(), kWidth, kHeight, kGlRgba) ||
                output.RenderPreviewFrame(drawn.data(), kWidth, kHeight, kGlRgba));
    std::vector<uint8_t> frame(drawn.size());
    const size_t rowBytes = static_cast<size_t>(kWidth) * 4;
    for (int32_t row = 0; row < kHeight; ++row)
        std::copy_n(drawn.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - row) * rowBytes), rowBytes,
                    frame.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
    return frame;
}

// The quadrants of the picture as the frame shows it: the letters at the
// middles of the quarters of the box its red, green and blue pixels span;
// all '?' when the frame has none.
Quadrants ShownQuadrants(const std::vector<uint8_t>& frame)
{
    int32_t left = kWidth, top = kHeight, right = -1, bottom = -1;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const char letter = QuadrantLetter(frame.data() + (static_cast<size_t>(y) * kWidth + x) * 4);
            if (letter != 'r' && letter != 'g' && letter != 'b')
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Quadrants shown = {'?', '?', '?', '?'};
    if (right < left)
        return shown;
    const int32_t columns[2] = {left + (right - left) / 4, right - (right - left) / 4};
    const int32_t rows[2] = {top + (bottom - top) / 4, bottom - (bottom - top) / 4};
    for (int q = 0; q < 4; ++q)
        shown[static_cast<size_t>(q)] =
            QuadrantLetter(frame.data() + (static_cast<size_t>(rows[q / 2]) * kWidth + columns[q % 2]) * 4);
    return shown;
}

// The pixels of a client's picture for an image element: from an image
// object of its own through the element's Image put, or through
// SetImageData of the element's image object.
enum class PictureRoute { ImagePut, SetImageData };

void GivePicture(CImageObjectMaker& maker, CElementProxy& element, PictureRoute route,
                 const std::vector<uint8_t>& rgba, int32_t width, int32_t height)
{
    if (route == PictureRoute::ImagePut) {
        CDispatchObject* picture = maker.NewImageObject();
        std::vector<Variant> bytes;
        for (uint8_t b : rgba)
            bytes.push_back(Variant::FromUI1(b));
        const Variant taken = Call(*picture, "FromRGBA",
                                   {Variant::FromTypedArray(VT_UI1, std::move(bytes)), Variant::FromI4(width),
                                    Variant::FromI4(height), Variant::FromString(QStringLiteral("RGBA"))});
        EXPECT_NE(taken.Int64(), 0);
        Variant ignored;
        EXPECT_EQ(element.InvokeByName(QStringLiteral("Image"), DISPATCH_PROPERTYPUT,
                                       {Variant::FromDispatch(picture)}, &ignored),
                  S_OK);
        picture->Release();
        return;
    }
    // Channels 0 red, 1 green, 2 blue, 3 alpha of each pixel (x, y).
    Variant result;
    ASSERT_EQ(element.InvokeByName(QStringLiteral("Image"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    auto* bound = static_cast<CDispatchObject*>(result.Dispatch());
    ASSERT_NE(bound, nullptr);
    std::vector<Variant> channels(rgba.size());
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t p = 0; p < pixels; ++p)
        for (size_t c = 0; c < 4; ++c)
            channels[c * pixels + p] = Variant::FromI4(rgba[p * 4 + c]);
    Variant data = Variant::FromTypedArray(VT_VARIANT, std::move(channels), 3);
    Call(*bound, "SetImageData", {Variant::FromByRef(&data)});
    bound->Release();
}

// The bytes of a pool entry's pixels (empty without any).
std::vector<uint8_t> PoolPixels(const TexData& record)
{
    const PixelBlock* block = record.pPixels;
    if (!block || !block->pBits)
        return {};
    return std::vector<uint8_t>(block->pBits, block->pBits + PixelBlock::ByteCount(block->nTexWidth,
                                                                                   block->nTexHeight, 4));
}

TEST_F(ImageOfMessageTest, AClientsPictureShowsUprightInItsColoursOnTheOutput)
{
    // Message 3's badge and message 1's plate, each given three pictures of
    // its size in turn, through either route: every picture is the one the
    // next drawn frame shows. Another image showing the same file keeps its
    // picture, and the pool holds no more entries after many pictures than
    // after two.
    struct Picture
    {
        PictureRoute route;
        Quadrants quadrants;
        Quadrants shown;
    };
    struct Case
    {
        int32_t message;
        std::array<Picture, 3> pictures;
    } cases[] = {
        {3,
         {{{PictureRoute::ImagePut, {'r', 'g', 'w', 'b'}, {'r', 'g', 'w', 'b'}},
           {PictureRoute::SetImageData, {'b', 'w', 'g', 'r'}, {'b', 'w', 'g', 'r'}},
           {PictureRoute::ImagePut, {'w', 'r', 'b', 'g'}, {'w', 'r', 'b', 'g'}}}}},
        // The name line's text covers the middle of the plate's lower left.
        {1,
         {{{PictureRoute::SetImageData, {'g', 'r', 'b', 'w'}, {'g', 'r', '?', 'w'}},
           {PictureRoute::SetImageData, {'r', 'b', 'g', 'w'}, {'r', 'b', '?', 'w'}},
           {PictureRoute::ImagePut, {'b', 'g', 'r', 'w'}, {'b', 'g', '?', 'w'}}}}},
    };
    constexpr int kMorePictures = 6;
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    for (const Case& c : cases) {
        CSceneGraph* scene = Open(c.message);
        ASSERT_NE(scene, nullptr) << c.message;
        auto* output = dynamic_cast<CFrameBuffer*>(scene->GetDefaultFrameBuffer());
        ASSERT_NE(output, nullptr);
        CElementProxy* element = ElementOfType(*scene, ptype::Image2D);
        ASSERT_NE(element, nullptr) << c.message;
        ASSERT_EQ(ShownQuadrants(DrawnFrame(*output)), (Quadrants{'?', '?', '?', '?'}))
            << "message " << c.message << " shows no pure red, green or blue of its own";
        int32_t width = 0, height = 0;
        QString file;
        element->ReachElement([&](CPrimitive* primitive, CNode*) {
            if (auto* image = dynamic_cast<C2DObjectPrimitive*>(primitive)) {
                image->GetFirstImageSize(&width, &height);
                file = image->GetPath();
            }
        });
        ASSERT_GT(width, 1) << c.message;
        ASSERT_GT(height, 1) << c.message;
        ASSERT_FALSE(file.isEmpty()) << c.message;

        C2DObjectPrimitive sameFile;
        ASSERT_TRUE(sameFile.LoadImage(file, 0)) << file.toStdString();
        const TexData sharedBefore = sameFile.m_TexData;
        const std::vector<uint8_t> sharedPixels = PoolPixels(sharedBefore);
        ASSERT_FALSE(sharedPixels.empty()) << file.toStdString();

        size_t entriesAfterTwo = 0;
        for (size_t n = 0; n < c.pictures.size(); ++n) {
            const Picture& picture = c.pictures[n];
            GivePicture(maker, *element, picture.route, QuadrantPicture(width, height, picture.quadrants), width,
                        height);
            EXPECT_EQ(ShownQuadrants(DrawnFrame(*output)), picture.shown)
                << "message " << c.message << ", picture " << n + 1;
            if (n == 1)
                entriesAfterTwo = pool.EntryCount();
        }
        const Picture& last = c.pictures.back();
        for (int n = 0; n < kMorePictures; ++n) {
            const Picture& picture = c.pictures[static_cast<size_t>(n) % c.pictures.size()];
            GivePicture(maker, *element, picture.route, QuadrantPicture(width, height, last.quadrants), width,
                        height);
            DrawnFrame(*output);
        }
        EXPECT_EQ(ShownQuadrants(DrawnFrame(*output)), last.shown) << "message " << c.message;
        EXPECT_EQ(pool.EntryCount(), entriesAfterTwo) << "message " << c.message;

        // The other image still shows the file's own picture from the same entry.
        TexData sharedAfter;
        ASSERT_TRUE(pool.FindRecord(&sharedAfter, sameFile.m_TexData)) << c.message;
        EXPECT_EQ(sharedAfter.pPixels, sharedBefore.pPixels) << c.message;
        EXPECT_EQ(PoolPixels(sharedAfter), sharedPixels) << c.message;
        EXPECT_EQ(sameFile.TextureNameInUse(), sharedBefore.TextureName()) << c.message;
        // The element still names its file.
        Variant named;
        ASSERT_EQ(element->InvokeByName(QStringLiteral("FileName"), DISPATCH_PROPERTYGET, {}, &named), S_OK);
        EXPECT_EQ(named.String(), file) << c.message;
        element->Release();
    }
}
} // namespace orvia_image_proxy_message_test
