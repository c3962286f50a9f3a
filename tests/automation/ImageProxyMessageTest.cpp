// The image object of an element of a stored message, as a client reaches
// it: a sample message opened into the canvas of FB1 (a virtual output) by
// the canvas document, an element proxy of one of its nodes from the
// element factory, its Image object's members by name. With UsePBuffer the
// element's picture is cut from the output's frame drawn off screen: a
// picture at its extent there, a text window at the box it was drawn in.

#include "automation/app/image/ImageObjectMaker.h"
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
#include "objects2d/ClockFlipbookRegistration.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/ports/ImageHost.h"
#include "output/FrameBufferManager.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/gl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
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

} // namespace orvia_image_proxy_message_test
