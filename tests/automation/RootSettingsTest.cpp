// The root object's members of folders, switches, the frame rate and the
// boards around the outputs, as a client calls them by name through the
// dispatch table: each reaches the application (or the subsystem behind a
// port) and answers what it answers when that is absent.

#include "core/capture/VideoCapture.h"
#include "core/ports/CaptureCanvas.h"
#include "core/ports/SdBoardController.h"
#include "automation/ports/AlternatePropertyManager.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/ImageObjects.h"
#include "automation/ports/MessageHost.h"
#include "automation/ports/OutputChannelHost.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/ports/SdBoardCommands.h"
#include "automation/root/MessageDataBlock.h"
#include "automation/root/OrviaObject.h"
#include "core/preferences/Preferences.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/PlayItemProperties.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FakeRoot : public IRootObjectHost
{
public:
    CPreferences* MainWindowPreferences() override { return mainWindow ? &preferences : nullptr; }
    void SetStatusText(const QString&) override {}
    void ToggleLogging() override {}
    bool IsModalSuppressorOn() const override { return false; }
    void EnableModalSuppressor(bool) override {}
    bool FlexibleTemplates() const override { return true; }
    void SetFlexibleTemplates(bool) override {}
    bool EmbeddedCommands() const override { return false; }
    void SetEmbeddedCommands(bool) override {}
    void SetTouchLiftoff(bool) override {}
    bool HasCanvasDocument() const override { return true; }
    bool IsAlphanumericMessaging() const override { return alphanumeric; }
    void SetMessageNumber(int32_t) override {}
    void SetMessageDescription(const QString&) override {}
    bool ReadCurrentMessage(bool) override { return true; }
    void ReadNextMessage(bool) override {}
    void NameCanvas(const QString&) override {}
    bool ActiveCanvasFrameRate(float* rate) const override
    {
        *rate = static_cast<float>(viewRate);
        return canvasView;
    }
    bool CanvasHasCurrentScene() const override { return canvasView && scene; }
    bool SetActiveCanvasFrameRate(double rate) override
    {
        if (canvasView)
            viewRate = rate;
        return canvasView;
    }
    void SetAlphanumericMessaging(bool on) override { alphanumeric = on; }
    bool MainFrameFramesPerSecond(float* rate) const override
    {
        *rate = frameRate;
        return mainWindow;
    }
    void SetMainFrameFramesPerSecond(float rate) override
    {
        if (rate > 0.0f)
            frameRate = rate;
    }
    bool ConfigureHardware(int32_t* result) override
    {
        ++configurations;
        *result = configureResult;
        return mainWindow;
    }
    bool IsModalDialogOpen() const override { return false; }
    bool OpenFile(const QString&, bool) override { return false; }
    void PromptAndOpenFile() override {}
    QString ChooseFile(const FileChoice&) override { return {}; }
    bool CloseChildWindow(const QString&) override { return false; }

    bool mainWindow = true;
    CPreferences preferences;
    bool alphanumeric = false;
    bool canvasView = true;
    bool scene = true;
    double viewRate = 30.0;
    float frameRate = 29.97f;
    int configurations = 0;
    int32_t configureResult = S_OK;
};

class FakeMessages : public IMessageHost
{
public:
    bool HasCanvasDocument() const override { return document; }
    bool StoreMessageData(QByteArray* bytes) override
    {
        *bytes = canvas;
        return true;
    }
    bool LoadMessageData(const QByteArray& bytes, const QString&) override
    {
        if (refuseLoads)
            return false;
        canvas = bytes;
        return true;
    }
    void ClearForNoMessageData(const QString&) override {}
    std::optional<QByteArray>* MessageDataCache() override { return &cache; }
    QString MessageGUID() const override { return {}; }
    void SetMessageGUID(const QString&) override {}
    int32_t ShownMessageNumber() const override { return 0; }
    QString MessageFilePath(int32_t, const QString&) const override { return {}; }
    QString AssetDirectory(const QString& kind) const override
    {
        const auto found = folders.find(kind);
        return found == folders.end() ? QString() : found->second;
    }
    bool SetAssetDirectory(const QString& kind, const QString& folder) override
    {
        folders[kind] = folder;
        return true;
    }
    bool MessageReset() const override { return reset; }
    void SetMessageReset(bool on) override { reset = on; }

    bool document = true;
    bool refuseLoads = false;
    QByteArray canvas = QByteArrayLiteral("the canvas as stored");
    std::optional<QByteArray> cache;
    std::map<QString, QString> folders{{QStringLiteral("MESSAGES"), QStringLiteral("/shows")}};
    bool reset = false;
};

class RootSettingsBuffers : public IFrameBufferHost
{
public:
    CFrameBuffer* FindFrameBuffer(int32_t number) const override
    {
        const auto found = buffers.find(number);
        return found == buffers.end() ? nullptr : found->second;
    }
    int32_t CurrentFrameBufferNumber() const override { return current; }
    bool HasMainFrame() const override { return true; }
    bool IsAlphanumericMessaging() const override { return false; }
    QString MessageFilePath(int32_t) const override { return {}; }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return 0; }
    int32_t PlayFrameBuffer(int32_t, std::shared_ptr<ThreadEvent>) override { return 0; }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override {}

    std::map<int32_t, CFrameBuffer*> buffers;
    int32_t current = 1;
};

class RootSettingsChannels : public IOutputChannelHost
{
public:
    int32_t FrameBufferRole(int32_t) const override { return kRoleNone; }
    int32_t HighestFrameBufferNumber() const override { return highest; }
    bool ReleaseAllPauses() override { return false; }
    bool SelectFrameBuffer(int32_t) override { return true; }
    bool IsHardwarePlaying(int32_t) const override { return false; }
    int32_t WaitForNextFrame(int32_t) override { return -1; }
    bool LoadChannelSetup(int32_t, ChannelSetup*) override { return false; }
    void StoreChannelSetup(int32_t, const ChannelSetup&) override {}
    CITVElementList* ActiveCanvasOverlay(int32_t*, int32_t*) override { return nullptr; }
    void RepaintActiveCanvas() override {}
    bool TransferActiveCanvasView() override
    {
        ++transfers;
        return false;
    }

    int32_t highest = 2;
    int transfers = 0;
};

class NoContainers : public IPropertyManager
{
public:
    void RemoveContainer(const QString&, uint32_t) override {}
    bool HasContainer(const QString&) const override { return false; }
};

class HeldAlternate : public IAlternatePropertyManager
{
public:
    void SetAlternatePropertyManager(IPropertyManager* manager) override
    {
        held = manager;
        ++sets;
    }
    IPropertyManager* held = nullptr;
    int sets = 0;
};

class RootSettingsTest : public ::testing::Test
{
protected:
    RootSettingsTest() : m_root(&root), m_messages(&messages), m_buffers(&buffers), m_channels(&channels) {}
    ~RootSettingsTest() override { object->Release(); }

    Variant Call(const char* name, uint16_t flags, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    Variant Get(const char* name, std::vector<Variant> arguments = {})
    {
        return Call(name, DISPATCH_PROPERTYGET, std::move(arguments));
    }
    void Put(const char* name, std::vector<Variant> arguments) { Call(name, DISPATCH_PROPERTYPUT, std::move(arguments)); }
    Variant Method(const char* name, std::vector<Variant> arguments = {})
    {
        return Call(name, DISPATCH_METHOD, std::move(arguments));
    }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromLatin1(text)); }

    FakeRoot root;
    FakeMessages messages;
    RootSettingsBuffers buffers;
    RootSettingsChannels channels;
    COrviaObject* object = new COrviaObject;

private:
    ScopedService<IRootObjectHost> m_root;
    ScopedService<IMessageHost> m_messages;
    ScopedService<IFrameBufferHost> m_buffers;
    ScopedService<IOutputChannelHost> m_channels;
};

TEST_F(RootSettingsTest, FolderPutsChangeWhatTheGetsAnswer)
{
    Put("DefaultPath", {Text("images"), Text("/stills")});
    EXPECT_EQ(Get("DefaultPath", {Text("IMAGES")}), Text("/stills"));
    Put("MessagePath", {Text("/news")});
    EXPECT_EQ(Get("MessagePath"), Text("/news"));
    EXPECT_EQ(Get("DefaultPath", {Text("Messages")}), Text("/news"));

    // Empty text, a value that is no text and an empty kind keep the folders.
    Put("MessagePath", {Text("")});
    Put("MessagePath", {Variant::FromDispatch(nullptr)});
    Put("DefaultPath", {Text(""), Text("/elsewhere")});
    EXPECT_EQ(Get("MessagePath"), Text("/news"));
    EXPECT_EQ(messages.folders.size(), 2u);
    // A number converts to its text.
    Put("DefaultPath", {Text("fonts"), Variant::FromI4(7)});
    EXPECT_EQ(messages.folders[QStringLiteral("FONTS")], QStringLiteral("7"));
}

TEST_F(RootSettingsTest, SwitchesAndTheMessageResetFlag)
{
    EXPECT_EQ(Get("UseAlphanumericMessaging"), Variant::FromBool(false));
    Put("UseAlphanumericMessaging", {Variant::FromBool(true)});
    EXPECT_EQ(Get("UseAlphanumericMessaging"), Variant::FromBool(true));
    Put("UseAlphanumericMessaging", {Variant::FromI4(0)});
    EXPECT_EQ(Get("UseAlphanumericMessaging"), Variant::FromBool(false));
    root.mainWindow = false;
    Put("UseAlphanumericMessaging", {Variant::FromBool(true)});
    EXPECT_FALSE(root.alphanumeric) << "nothing without a main window";

    EXPECT_EQ(Get("MessageReset"), Variant::FromBool(false));
    Put("MessageReset", {Variant::FromBool(true)});
    EXPECT_EQ(Get("MessageReset"), Variant::FromBool(true));
    messages.document = false;
    Put("MessageReset", {Variant::FromBool(false)});
    EXPECT_TRUE(messages.reset) << "a set without a document changes nothing";
    EXPECT_EQ(Get("MessageReset"), Variant::FromBool(true)) << "TRUE without a document";
    messages.reset = false;
    EXPECT_EQ(Get("MessageReset"), Variant::FromBool(true));
}

TEST_F(RootSettingsTest, FrameRateGoesToTheMainFrameAndTheView)
{
    EXPECT_EQ(Get("FrameRate"), Variant::FromR4(29.97f));
    Put("FrameRate", {Variant::FromR4(25.0f)});
    EXPECT_EQ(Get("FrameRate"), Variant::FromR4(25.0f));
    EXPECT_DOUBLE_EQ(root.viewRate, 25.0);

    // 0 leaves the main frame's rate but sets the view's; the view keeps 4 decimals.
    Put("FrameRate", {Variant::FromR4(0.0f)});
    EXPECT_EQ(Get("FrameRate"), Variant::FromR4(25.0f));
    EXPECT_DOUBLE_EQ(root.viewRate, 0.0);
    Put("FrameRate", {Variant::FromR4(29.97f)});
    EXPECT_DOUBLE_EQ(root.viewRate, 29.97) << "the float's digits beyond 4 decimals are dropped";

    root.mainWindow = false;
    EXPECT_EQ(Get("FrameRate"), Variant::FromR4(0.0f));
}

TEST_F(RootSettingsTest, HardwareConfigurationAndBoardCommands)
{
    test::LogCapture log;
    Method("ConfigureHw", {Text("any")});
    EXPECT_EQ(root.configurations, 1);
    EXPECT_EQ(log.Count("KOVA", "ConfigureHw: the hardware configuration did not run"), 0u);
    root.configureResult = IRootObjectHost::kErrBusy;
    Method("ConfigureHw", {Variant()});
    EXPECT_EQ(log.Count("KOVA", "ConfigureHw: the hardware configuration did not run (0x800700AA)"), 1u)
        << "a refusal is no silent success";

    // Without the board family no board takes a command.
    EXPECT_EQ(Method("ExecuteLECommand", {Text("\\PB\\\\"), Variant::FromI4(0)}), Variant::FromBool(false));
    struct Boards : ISdBoardCommands
    {
        bool SendBoardCommand(int32_t board, const QByteArray& command) override
        {
            sent.push_back({board, command});
            return board == 2;
        }
        std::vector<std::pair<int32_t, QByteArray>> sent;
    } boards;
    ScopedService<ISdBoardCommands> installed(&boards);
    EXPECT_EQ(Method("ExecuteLECommand", {Text("\\VZ\\B\\0\\\\"), Variant::FromI4(2)}), Variant::FromBool(true));
    EXPECT_EQ(Method("ExecuteLECommand", {Text("\\PB\\\\"), Variant::FromI4(3)}), Variant::FromBool(false));
    ASSERT_EQ(boards.sent.size(), 2u);
    EXPECT_EQ(boards.sent[0].second, QByteArrayLiteral("\\VZ\\B\\0\\\\")) << "the text goes unchanged";
    channels.highest = -1; // no frame-buffer manager
    EXPECT_EQ(Method("ExecuteLECommand", {Text("\\PB\\\\"), Variant::FromI4(2)}), Variant::FromBool(false));
    channels.highest = 2;
    root.mainWindow = false;
    EXPECT_EQ(Method("ExecuteLECommand", {Text("\\PB\\\\"), Variant::FromI4(2)}), Variant::FromBool(false));
    root.configurations = 0;
    EXPECT_EQ(boards.sent.size(), 2u);
}

TEST_F(RootSettingsTest, TheAlternatePropertyManagerComesFromAFrameBuffersCurrentItem)
{
    CFrameBuffer fb1(nullptr);
    CFrameBuffer fb2(nullptr);
    CFrameBuffer fb3(nullptr);
    NoContainers properties;
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    item->GetScene()->SetPropertyManager(&properties);
    ASSERT_TRUE(fb2.GetCanvasSceneManager()->AddToPlayMap(item, nullptr));
    buffers.buffers = {{1, &fb1}, {2, &fb2}, {3, &fb3}};

    // Without the plug-in host nothing holds it: no crash, and said so.
    test::LogCapture log;
    Put("SetPropertyManager", {Variant::FromI4(2)});
    EXPECT_EQ(log.Count("Plugin", "No plug-in host holds an alternate property manager"), 1u);

    HeldAlternate holder;
    ScopedService<IAlternatePropertyManager> installed(&holder);
    Put("SetPropertyManager", {Variant::FromI4(2)});
    EXPECT_EQ(holder.held, &properties);
    EXPECT_EQ(log.Count("Plugin", "Activating Property Manager for scene \"Untitled\" in FB2 (scene \"\" in FB1"), 2u);
    // A frame buffer without a current item, or none at all, leaves it.
    Put("SetPropertyManager", {Variant::FromI4(3)});
    Put("SetPropertyManager", {Variant::FromI4(7)});
    EXPECT_EQ(holder.held, &properties);
    EXPECT_EQ(holder.sets, 1);
    // The current frame buffer's number, or -1, clears it.
    for (int32_t number : {1, -1}) {
        holder.held = &properties;
        Put("SetPropertyManager", {Variant::FromI4(number)});
        EXPECT_EQ(holder.held, nullptr) << number;
    }
    EXPECT_EQ(log.Count("Plugin", "Clearing Alternate Property Manager"), 2u);
    buffers.current = -1; // no canvas document
    holder.held = &properties;
    Put("SetPropertyManager", {Variant::FromI4(-1)});
    EXPECT_EQ(holder.held, &properties);
}

TEST_F(RootSettingsTest, TransferViewAsksTheCanvasViewWhateverTheNumber)
{
    Method("TransferView", {Variant::FromI4(9)});
    EXPECT_EQ(channels.transfers, 1);
}

// An SD board whose channels 0 to 3 exist with 30 lines: it notes what each
// channel is sent and hands out a grey picture.
class NotedBoard : public ISdBoardController
{
public:
    int32_t CheckChannel(int32_t channel) const override
    {
        return channel > 5 ? kChannelAboveRange : channel >= 0 && channel <= 3 ? kChannelUsable : kChannelMissing;
    }
    int32_t ReadFrame(std::vector<uint8_t>* pixels, int32_t channel, bool full) override
    {
        ++reads;
        const int32_t lines = full ? LineCount(channel) : LineCount(channel) - kReducedLinesLeftOut;
        pixels->assign(static_cast<std::size_t>(lines) * (full ? kFullLineWidth : kReducedLineWidth) * kBytesPerPixel, 0x80);
        return kChannelUsable;
    }
    bool IsBusy(int32_t channel) const override { return busyPolls.count(channel) && busyPolls.at(channel)-- > 0; }
    int32_t LineCount(int32_t channel) const override { return CheckChannel(channel) == kChannelUsable ? 30 : 0; }
    bool Send(const QByteArray& command, int32_t channel) override
    {
        sent.push_back({channel, command});
        return true;
    }
    std::vector<std::pair<int32_t, QByteArray>> sent;
    mutable std::map<int32_t, int> busyPolls;
    int reads = 0;
};

// A canvas whose current scene keeps one named node.
class CountingCanvas : public ICaptureCanvas
{
public:
    bool HasMainFrame() const override { return mainFrame; }
    bool HasActiveView() const override { return view; }
    bool HasCurrentScene() const override { return scene; }
    NodeContent FindNode(const QString& name) const override { return nodes.count(name) ? nodes.at(name) : NodeContent::Missing; }
    QSize CanvasSize() const override { return QSize(720, 486); }
    void MakeCurrent() override {}
    void ReloadImage(const QString&, const CapturePicture&) override { ++reloaded; }
    bool AddImage(const QString& name, const CapturePicture&) override
    {
        ++added;
        nodes[name] = NodeContent::Image;
        return true;
    }
    void Invalidate() override {}
    bool mainFrame = true, view = true, scene = true;
    std::map<QString, NodeContent> nodes;
    int added = 0, reloaded = 0;
};

Variant Invoke(CDispatchObject* object, const char* name, std::vector<Variant> arguments)
{
    Variant result;
    EXPECT_EQ(object->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
        << name;
    return result;
}

TEST_F(RootSettingsTest, ImageAndVideoCaptureObjects)
{
    EXPECT_EQ(Method("Image"), Variant::FromDispatch(nullptr)) << "no image objects can be made yet";
    struct Images : IImageObjects
    {
        CDispatchObject* NewImageObject() override
        {
            ++made;
            return nullptr;
        }
        int made = 0;
    } images;
    ScopedService<IImageObjects> installed(&images);
    Method("Image");
    EXPECT_EQ(images.made, 1);

    // The root object's video-capture object takes the system's SD board
    // controller; there is none: its commands send nothing and its results
    // say "no board", or what the canvas lacks first.
    CDispatchObject* capture = DispatchOf(Method("VideoCapture"));
    ASSERT_NE(capture, nullptr);
    const Variant two = Variant::FromI4(2);
    EXPECT_EQ(Invoke(capture, "Transfer", {Variant::FromI4(1), two, Text("msg")}), Variant::FromI4(CVideoCapture::kNoBoard));
    EXPECT_EQ(Invoke(capture, "SaveFrame", {two, Text("/tmp/frame.bmp")}), Variant::FromI4(CVideoCapture::kNoBoard));
    EXPECT_EQ(Invoke(capture, "TransferToCanvas", {two}), Variant::FromI4(CVideoCapture::kNoMainFrame)) << "no canvas";
    CountingCanvas canvas;
    ScopedService<ICaptureCanvas> installedCanvas(&canvas);
    EXPECT_EQ(Invoke(capture, "TransferToCanvas", {two}), Variant::FromI4(CVideoCapture::kNoBoard));
    canvas.scene = false;
    EXPECT_EQ(Invoke(capture, "TransferToCanvas", {two}), Variant::FromI4(CVideoCapture::kNoScene));
    canvas.view = false;
    EXPECT_EQ(Invoke(capture, "TransferToCanvas", {two}), Variant::FromI4(CVideoCapture::kNoCanvasView));
    canvas.mainFrame = false;
    EXPECT_EQ(Invoke(capture, "TransferToCanvas", {two}), Variant::FromI4(CVideoCapture::kNoMainFrame));
    EXPECT_EQ(Invoke(capture, "CaptureAllSamples", {two, two, two, two}), Variant());
    capture->Release();
}

// A capture client with an SD board: its commands reach the board's channel,
// a frame is saved as a JPEG file, and the picture goes to the canvas node
// "Video Capture" once, replaced by the next transfer.
TEST_F(RootSettingsTest, ACaptureClientDrivesTheSdBoard)
{
    NotedBoard board;
    ScopedService<ISdBoardController> installedBoard(&board);
    CountingCanvas canvas;
    ScopedService<ICaptureCanvas> installedCanvas(&canvas);
    CDispatchObject* capture = DispatchOf(Method("VideoCapture"));
    ASSERT_NE(capture, nullptr);
    const Variant one = Variant::FromI4(1);
    Invoke(capture, "CaptureAllSamples", {Variant::FromI4(10), one, Variant::FromI4(3), one});
    EXPECT_EQ(board.sent, (std::vector<std::pair<int32_t, QByteArray>>{{1, "\\VZ\\S\\4\\10\\1\\\\"}, {1, "\\VZ\\B\\0\\\\"}}));

    orvia::test::TempDir dir;
    const std::string path = dir.file("grab.JPG");
    EXPECT_EQ(Invoke(capture, "SaveFrame", {one, Text(path.c_str())}), Variant::FromI4(CVideoCapture::kDone));
    const std::string bytes = orvia::test::readFile(path);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\xFF\xD8\xFF", 3)) << "a JPEG file";

    EXPECT_EQ(Invoke(capture, "TransferToCanvas", {one}), Variant::FromI4(CVideoCapture::kDone));
    EXPECT_EQ(Invoke(capture, "TransferToCanvas", {one}), Variant::FromI4(CVideoCapture::kDone));
    EXPECT_EQ(canvas.added, 1);
    EXPECT_EQ(canvas.reloaded, 1);
    capture->Release();
}

// SetMessageData: plug-ins and clients hear of a load before it (3) and
// after it: 4 and 0 when it loaded, 5 when it did not, each with the
// current frame buffer's number.
TEST_F(RootSettingsTest, SetMessageDataFiresTheLoadEvents)
{
    struct Events : IPluginEvents
    {
        void FireEventEx(int32_t event, const Variant& value) override { fired.push_back({event, value.Int64()}); }
        std::vector<std::pair<int32_t, int64_t>> fired;
    } events;
    ScopedService<IPluginEvents> installed(&events);
    CFrameBuffer fb1(nullptr);
    buffers.buffers = {{1, &fb1}};
    const QByteArray block = *CMessageDataBlock::Pack(QByteArrayLiteral("a message from a client"));
    std::vector<Variant> bytes;
    for (char byte : block)
        bytes.push_back(Variant::FromI1(static_cast<int8_t>(byte)));
    const Variant array = Variant::FromTypedArray(VT_I1, bytes);

    Method("SetMessageData", {array, Variant::Missing()});
    EXPECT_EQ(events.fired, (std::vector<std::pair<int32_t, int64_t>>{{3, 1}, {4, 1}, {0, 1}}));
    events.fired.clear();
    messages.refuseLoads = true;
    buffers.current = 4; // no such frame buffer: number 0
    Method("SetMessageData", {array, Variant::Missing()});
    EXPECT_EQ(events.fired, (std::vector<std::pair<int32_t, int64_t>>{{3, 0}, {5, 0}}));
    // A damaged block loads nothing and fires nothing.
    events.fired.clear();
    bytes.resize(bytes.size() - 3);
    Method("SetMessageData", {Variant::FromTypedArray(VT_I1, bytes), Variant::Missing()});
    EXPECT_TRUE(events.fired.empty());
}

} // namespace
