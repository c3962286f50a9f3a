// The active canvas proxy as a script reaches it: the root object's
// ActiveCanvas, then its members by name, on a canvas view faked behind the
// view port; the proxy outlives its view and follows the next one.

#include "automation/app/ActiveCanvasProxyList.h"
#include "automation/app/RectProxy.h"
#include "automation/ports/ActiveCanvasView.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/RootObjectHost.h"
#include "core/preferences/Preferences.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/SceneProxyFactory.h"
#include "scene/graph/SceneGraph.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "automation/root/OrviaObject.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FakeCanvasView : public IActiveCanvasView
{
public:
    int32_t ClientWidth() const override { return width; }
    int32_t ClientHeight() const override { return height; }
    void ClientToScreen(int32_t* x, int32_t* y) const override
    {
        *x += 1000;
        *y += 2000;
    }
    void SendMouse(int32_t command, uint32_t flags, int32_t x, int32_t y) override
    {
        mice.push_back({command, static_cast<int32_t>(flags), x, y});
    }
    void SendKey(int32_t command, int32_t key, int32_t repeat, int32_t flags) override
    {
        keys.push_back({command, key, repeat, flags});
    }
    void Undo(bool redo) override { (redo ? redos : undos)++; }
    bool IsPlaying() const override { return playing; }
    bool IsLiveRendering() const override { return live; }
    int32_t CurrentFrame() const override { return frame; }
    double FrameRate() const override { return rate; }
    void MoveToFrame(int32_t to) override
    {
        frame = to;
        moves.push_back(to);
    }
    bool Capture(int32_t w, int32_t h, bool bgra, QByteArray* pixels) override
    {
        // One pixel of red in the asked order, repeated.
        const QByteArray pixel = bgra ? QByteArray("\x00\x00\xff\xff", 4) : QByteArray("\xff\x00\x00\xff", 4);
        *pixels = pixel.repeated(w * h);
        return true;
    }
    bool HasCurrentFrameBuffer() const override { return frameBuffer; }
    void ApplyFormat(const CanvasFormat& format) override { applied.push_back(format); }
    CSceneGraph* CurrentScene() const override { return scene; }
    int32_t AnimationLength() const override { return scene ? length : 0; }
    QString CurrentMessage() const override { return message; }
    QString DocumentBeingSaved() const override { return saving; }
    bool CurrentField(int32_t* value) const override
    {
        *value = field;
        return frameBuffer;
    }
    void SetCurrentField(int32_t value) override
    {
        if (frameBuffer)
            field = value;
    }
    void Update() override { ++updates; }
    void Invalidate() override { ++invalidations; }
    bool IsTranslating() const override { return translating; }
    void SetTranslating(bool on) override { translating = on; }
    bool IsBackgroundShown() const override { return backgroundShown; }
    void ShowBackground(bool on) override { backgroundShown = on; }
    void SetBackgroundColour(uint32_t colour) override { backgroundColour = colour; }
    void SetCheckerboard(bool on) override { checkerboard = on; }
    // Two pixels of each mask attachment, of a target 2 x 1.
    bool ReadMaskLayers(int32_t w, int32_t h, int32_t attachment, QByteArray* rgba, int32_t* maskWidth,
                        int32_t* maskHeight) override
    {
        maskReads.push_back({w, h, attachment});
        if (!maskTarget)
            return false;
        *rgba = attachment == 0 ? QByteArray("\x0a\x14\x1e\x28\x32\x3c\x46\x50", 8)
                                : QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
        *maskWidth = 2;
        *maskHeight = 1;
        return true;
    }
    // The document's text style comes with the program's own view.
    bool CurrentTextStyle(LogFontA*, EFFPAR*) const override { return false; }

    int32_t width = 800;
    int32_t height = 600;
    std::vector<std::vector<int32_t>> mice;
    std::vector<std::vector<int32_t>> keys;
    int undos = 0;
    int redos = 0;
    bool playing = false;
    bool live = false;
    int32_t frame = 0;
    double rate = 29.97;
    std::vector<int32_t> moves;
    bool frameBuffer = false;
    std::vector<CanvasFormat> applied;
    CSceneGraph* scene = nullptr;
    int32_t length = 0;
    QString message;
    QString saving;
    int32_t field = 0;
    int updates = 0;
    int invalidations = 0;
    bool translating = false;
    bool backgroundShown = false;
    uint32_t backgroundColour = 0xBFBFBF;
    bool checkerboard = false;
    bool maskTarget = true;
    std::vector<std::vector<int32_t>> maskReads;
};

// The main frame's side: its preferences, safe title, pixel aspect and
// overstrike mode.
class FakeMainFrame : public IRootObjectHost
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
    bool SafeTitle(std::array<float, 4>* area) const override
    {
        *area = safeTitle;
        return mainWindow;
    }
    void SetSafeTitle(const std::array<float, 4>& area) override { safeTitle = area; }
    void SetPixelAspect(double aspect) override
    {
        if (aspect > 0.0)
            pixelAspect = aspect;
    }
    bool IsOverstrike() const override { return mainWindow && overstrike; }
    void ToggleOverstrike() override
    {
        overstrike = !overstrike;
        ++toggles;
    }

    bool mainWindow = true;
    CPreferences preferences;
    std::array<float, 4> safeTitle{36.6f, 24.9f, 646.0f, 436.5f};
    double pixelAspect = 0.9;
    bool overstrike = false;
    int toggles = 0;
};

class ActiveCanvasProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.PointAt(&view);
        canvas = Canvas();
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override
    {
        if (canvas)
            canvas->Release();
        root->Release();
    }
    CDispatchObject* Canvas()
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QStringLiteral("ActiveCanvas"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
        return static_cast<CDispatchObject*>(result.Dispatch());
    }
    Variant Method(const char* name, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(canvas->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    Variant Get(const char* name)
    {
        Variant result;
        EXPECT_EQ(canvas->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result), S_OK) << name;
        return result;
    }
    void Put(const char* name, Variant value)
    {
        Variant result;
        EXPECT_EQ(canvas->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, &result),
                  S_OK)
            << name;
    }
    static std::vector<Variant> Longs(std::vector<int32_t> values)
    {
        std::vector<Variant> out;
        for (int32_t value : values)
            out.push_back(Variant::FromI4(value));
        return out;
    }

    CActiveCanvasProxyList list;
    ScopedService<CActiveCanvasProxyList> installed{&list};
    FakeCanvasView view;
    FakeMainFrame mainFrame;
    ScopedService<IRootObjectHost> mainFrameService{&mainFrame};
    COrviaObject* root = new COrviaObject;
    CDispatchObject* canvas = nullptr;
};

TEST_F(ActiveCanvasProxyTest, RemoteMouseScalesToTheView)
{
    const struct
    {
        std::vector<int32_t> arguments; // command, flags, x, y, width, height
        std::vector<std::vector<int32_t>> sent;
    } cases[] = {
        {{512, 0, 50, 50, 100, 100}, {{512, 0, 400, 300}}},
        {{513, 1, 0, 0, 100, 100}, {{513, 1, 0, 0}}},
        {{514, 0, 1, 1, 3, 3}, {{514, 0, 267, 200}}}, // 266.67 and 200 rounded
        {{512, 0, 50, 50, 0, 100}, {}},               // no reference width: refused
        {{512, 0, 50, 50, 100, 0}, {}},
    };
    for (const auto& c : cases) {
        view.mice.clear();
        Method("RemoteMouse", Longs(c.arguments));
        EXPECT_EQ(view.mice, c.sent) << c.arguments[4] << " x " << c.arguments[5];
    }
}

TEST_F(ActiveCanvasProxyTest, RemoteKeyUndoesAndRedoes)
{
    Method("RemoteKey", Longs({258, 26, 1, 0}));
    EXPECT_EQ(view.undos, 1);
    Method("RemoteKey", Longs({258, 25, 1, 0}));
    EXPECT_EQ(view.redos, 1);
    EXPECT_TRUE(view.keys.empty()) << "Ctrl+Z and Ctrl+Y are not sent as characters";
    Method("RemoteKey", Longs({258, 27, 1, 0}));
    Method("RemoteKey", Longs({256, 26, 0x10002, 5}));
    EXPECT_EQ(view.keys, (std::vector<std::vector<int32_t>>{{258, 27, 1, 0}, {256, 26, 2, 5}}));
}

TEST_F(ActiveCanvasProxyTest, SetFrameTakesNumbersAndTimes)
{
    const struct
    {
        Variant frames;
        std::vector<int32_t> moves;
    } cases[] = {
        {Variant::FromString(QStringLiteral("1:00")), {30}}, // 29.97 rounds to 30 frames a second
        {Variant::FromString(QStringLiteral("5")), {5}},
        {Variant::FromI2(12), {12}},
        {Variant::FromR8(5.0), {}},
    };
    for (const auto& c : cases) {
        view.moves.clear();
        Method("SetFrame", {c.frames});
        EXPECT_EQ(view.moves, c.moves);
    }
    EXPECT_EQ(Method("GetFrame"), Variant::FromI4(12));
}

TEST_F(ActiveCanvasProxyTest, GetSnapshotGivesFourBytesAPixel)
{
    for (int16_t format : {0, 1, 2}) {
        Variant pixels;
        Method("GetSnapshot", {Variant::FromByRef(&pixels), Variant::FromI4(3), Variant::FromI4(2), Variant::FromI2(format)});
        ASSERT_EQ(pixels.Type(), VT_ARRAY | VT_I1);
        ASSERT_EQ(pixels.Array().size(), 3u * 2u * 4u);
        EXPECT_EQ(static_cast<uint8_t>(pixels.Array()[format == 1 ? 2 : 0].Int64()), 0xFF) << "red in place, fmt "
                                                                                           << format;
    }
}

TEST_F(ActiveCanvasProxyTest, SetFormatWithoutFrameBufferWritesTheRegistry)
{
    // The test program's own settings file (the test main names it).
    CRegistryStore& registry = CRegistryStore::Instance();
    registry.CreateKey(QStringLiteral("User Resolution"));
    view.frame = 7;
    Method("SetFormat", {Variant::FromI4(1920), Variant::FromI4(1080), Variant::FromR8(29.97), Variant::FromR8(1.0)});
    const QString key = QStringLiteral("User Resolution\\Plugin");
    EXPECT_EQ(registry.GetString(key, QStringLiteral("Width")), QStringLiteral("1920"));
    EXPECT_EQ(registry.GetString(key, QStringLiteral("Height")), QStringLiteral("1080"));
    EXPECT_EQ(registry.GetString(key, QStringLiteral("FPS")), QStringLiteral("29.970000"));
    EXPECT_EQ(registry.GetString(key, QStringLiteral("PixelAspect")), QStringLiteral("1.000000"));
    EXPECT_EQ(registry.GetString(key, QStringLiteral("AspectGraphics")), QStringLiteral("1"));
    EXPECT_EQ(registry.GetString(QStringLiteral("User Resolution"), QStringLiteral("Selected")), QStringLiteral("Plugin"));
    ASSERT_EQ(view.applied.size(), 1u);
    EXPECT_EQ(view.applied[0].width, 1920);
}

TEST_F(ActiveCanvasProxyTest, AProxyOutlivesItsViewAndFollowsTheNext)
{
    Variant size;
    ASSERT_EQ(canvas->InvokeByName(QStringLiteral("WindowDimension"), DISPATCH_PROPERTYGET, {}, &size), S_OK);
    auto* dimension = static_cast<CDispatchObject*>(size.Dispatch());
    ASSERT_NE(dimension, nullptr);
    Variant width;
    dimension->InvokeByName(QStringLiteral("Width"), DISPATCH_PROPERTYGET, {}, &width);
    EXPECT_EQ(width, Variant::FromI4(800));
    dimension->Release();
    EXPECT_EQ(Method("ClientToScreenX", Longs({5})), Variant::FromI4(1005));

    view.playing = true;
    view.live = true;
    Variant state;
    canvas->InvokeByName(QStringLiteral("Playing"), DISPATCH_PROPERTYGET, {}, &state);
    EXPECT_EQ(state, Variant::FromBool(true));
    canvas->InvokeByName(QStringLiteral("RenderToZarn"), DISPATCH_PROPERTYGET, {}, &state);
    EXPECT_EQ(state, Variant::FromBool(true));

    list.PointAt(nullptr);
    canvas->InvokeByName(QStringLiteral("Playing"), DISPATCH_PROPERTYGET, {}, &state);
    EXPECT_EQ(state, Variant::FromBool(false)) << "without a view";
    view.frame = 9;
    EXPECT_EQ(Method("GetFrame"), Variant::FromI4(0));
    EXPECT_EQ(Method("ClientToScreenX", Longs({5})), Variant::FromI4(5));
    EXPECT_EQ(Canvas(), nullptr) << "no canvas view: no new proxy";

    FakeCanvasView next;
    next.frame = 44;
    list.PointAt(&next);
    EXPECT_EQ(Method("GetFrame"), Variant::FromI4(44));
    EXPECT_EQ(list.Count(), 1u);
    canvas->Release();
    canvas = nullptr;
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(ActiveCanvasProxyTest, TheDocumentAndSceneOfTheView)
{
    CSceneGraph scene(false);
    EXPECT_EQ(Get("FrameCount"), Variant::FromI4(0)) << "no current scene";
    view.scene = &scene;
    view.length = 384;
    EXPECT_EQ(Get("FrameCount"), Variant::FromI4(384));
    view.message = QStringLiteral("Weather.orv");
    view.saving = QStringLiteral("/shows/Weather.orv");
    EXPECT_EQ(Get("CurrentMessage"), Variant::FromString(QStringLiteral("Weather.orv")));
    EXPECT_EQ(Get("DocumentBeingSaved"), Variant::FromString(QStringLiteral("/shows/Weather.orv")));

    // The field word of the current frame buffer, stored unchanged; 0 without one.
    Put("Field", Variant::FromI4(2));
    EXPECT_EQ(Get("Field"), Variant::FromI4(0));
    view.frameBuffer = true;
    Put("Field", Variant::FromI4(-7));
    EXPECT_EQ(Get("Field"), Variant::FromI4(-7));

    // A new scene proxy for the current scene, through the scene proxies' maker.
    struct Factory : ISceneProxyFactory
    {
        IAutomationProxy* CreateSceneProxy(CSceneGraph& asked) override
        {
            scenes.push_back(&asked);
            return nullptr;
        }
        std::vector<CSceneGraph*> scenes;
    } factory;
    ScopedService<ISceneProxyFactory> factoryService(&factory);
    Get("Scene");
    EXPECT_EQ(factory.scenes, std::vector<CSceneGraph*>{&scene});

    Method("Update");
    Method("SetResolution", Longs({1280, 720}));
    EXPECT_EQ(view.updates, 1);
    ASSERT_EQ(view.applied.size(), 1u);
    EXPECT_EQ(view.applied[0].width, 1280);
    EXPECT_DOUBLE_EQ(view.applied[0].framesPerSecond, 0.0) << "the frame rate is kept";
    EXPECT_DOUBLE_EQ(view.applied[0].pixelAspect, -1.0) << "the pixel aspect is kept";

    list.PointAt(nullptr);
    EXPECT_EQ(Get("FrameCount"), Variant::FromI4(0));
    EXPECT_EQ(Get("CurrentMessage"), Variant::FromString(QString()));
    EXPECT_EQ(Get("Field"), Variant::FromI4(0));
    Method("Update");
    EXPECT_EQ(view.updates, 1);
}

TEST_F(ActiveCanvasProxyTest, TheMainFramesSafeTitleAspectAndOverstrike)
{
    CDispatchObject* rect = DispatchOf(Get("SafeTitle"));
    ASSERT_NE(rect, nullptr);
    auto* safe = dynamic_cast<CRectProxy*>(rect);
    ASSERT_NE(safe, nullptr);
    // Each float truncated: 36, 24, then 36 + 646 and 24 + 436.
    EXPECT_EQ(safe->GetLeft(), 36);
    EXPECT_EQ(safe->GetTop(), 24);
    EXPECT_EQ(safe->GetRight(), 682);
    EXPECT_EQ(safe->GetBottom(), 460);
    safe->Set(10, 20, 110, 70);
    Put("SafeTitle", DispatchValue(rect));
    EXPECT_EQ(mainFrame.safeTitle, (std::array<float, 4>{10.0f, 20.0f, 100.0f, 50.0f}));
    rect->Release();
    CDispatchObject* size = DispatchOf(Get("WindowDimension"));
    ASSERT_NE(size, nullptr);
    Put("SafeTitle", DispatchValue(size));
    size->Release();
    EXPECT_EQ(mainFrame.safeTitle[0], 10.0f) << "another kind of object changes nothing";

    for (double aspect : {0.0, -1.0, 1.5})
        Method("SetPixelAspect", {Variant::FromR8(aspect)});
    EXPECT_DOUBLE_EQ(mainFrame.pixelAspect, 1.5);

    EXPECT_EQ(Get("OverstrikeEnabled"), Variant::FromBool(false));
    Put("OverstrikeEnabled", Variant::FromBool(false));
    EXPECT_EQ(mainFrame.toggles, 0) << "no change, no toggle";
    Put("OverstrikeEnabled", Variant::FromBool(true));
    EXPECT_EQ(Get("OverstrikeEnabled"), Variant::FromBool(true));
    EXPECT_EQ(mainFrame.toggles, 1);

    // These need no view.
    list.PointAt(nullptr);
    Method("SetPixelAspect", {Variant::FromR8(1.25)});
    EXPECT_DOUBLE_EQ(mainFrame.pixelAspect, 1.25);
    mainFrame.mainWindow = false;
    rect = DispatchOf(Get("SafeTitle"));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(dynamic_cast<CRectProxy*>(rect)->GetRight(), 0) << "all zero without a main window";
    rect->Release();
    EXPECT_EQ(Get("OverstrikeEnabled"), Variant::FromBool(false));
}

TEST_F(ActiveCanvasProxyTest, DisplayModesScalingAndMakeCurrent)
{
    const struct
    {
        const char* member;
        PrefInt slot;
    } modes[] = {
        {"ShowSelectionGuides", PrefInt::ShowSelectionGuides},
        {"ShowViewportLabels", PrefInt::ShowViewportLabels},
        {"ShowSafeTitle", PrefInt::DisplaySafeTitle},
        {"Show4x3SafeTitle", PrefInt::Show4x3SafeTitle},
    };
    for (const auto& mode : modes) {
        mainFrame.preferences.Set(mode.slot, 0);
        Put(mode.member, Variant::FromI4(2));
        EXPECT_EQ(mainFrame.preferences.Get(mode.slot), 2) << mode.member << ": stored unchanged";
        EXPECT_EQ(Get(mode.member), Variant::FromBool(true)) << mode.member;
    }
    EXPECT_EQ(view.invalidations, 4);
    list.PointAt(nullptr);
    Put("ShowSafeTitle", Variant::FromI4(0));
    EXPECT_EQ(mainFrame.preferences.Get(PrefInt::DisplaySafeTitle), 2) << "needs the view";
    EXPECT_EQ(Get("ShowSafeTitle"), Variant::FromBool(false));

    const int32_t before = CPelmar2dCGWnd::M_iScaleIncrement.load();
    Put("ScalingIncrement", Variant::FromI4(7));
    EXPECT_EQ(Get("ScalingIncrement"), Variant::FromI4(7));
    Put("ScalingIncrement", Variant::FromI4(0));
    Put("ScalingIncrement", Variant::FromI4(-3));
    EXPECT_EQ(Get("ScalingIncrement"), Variant::FromI4(7));
    CPelmar2dCGWnd::M_iScaleIncrement.store(before);

    EXPECT_EQ(Method("MakeCurrent", {Variant::FromBool(true), Variant::FromBool(false)}), Variant::FromBool(false))
        << "no frame buffer";
}

} // namespace

namespace {

TEST_F(ActiveCanvasProxyTest, TranslationModeAndTheViewsOwnBackground)
{
    EXPECT_EQ(Get("TranslationMode"), Variant::FromBool(false));
    Put("TranslationMode", Variant::FromI4(7));
    EXPECT_TRUE(view.translating);
    EXPECT_EQ(Get("TranslationMode"), Variant::FromBool(true));
    Put("TranslationMode", Variant::FromBool(false));
    EXPECT_FALSE(view.translating);

    const int before = view.invalidations;
    Put("ShowBackground", Variant::FromI4(1));
    EXPECT_TRUE(view.backgroundShown);
    EXPECT_EQ(Get("ShowBackground"), Variant::FromBool(true));
    EXPECT_EQ(view.invalidations, before + 1) << "redrawn";

    struct Case
    {
        const char* what;
        Variant colour;
        Variant options;
        bool result;
        uint32_t colourAfter;
        bool checkerboardAfter;
        bool redrawn;
    };
    const Case cases[] = {
        {"a colour and a boolean", Variant::FromI4(0x00FF00), Variant::FromBool(true), true, 0x00FF00, true, true},
        {"a double rounds", Variant::FromR8(255.4), Variant::FromI2(0), true, 255, false, true},
        {"options of text: the colour is taken", Variant::FromI4(0x123456), Variant::FromString(QStringLiteral("1")),
         false, 0x123456, false, false},
        {"a colour of text", Variant::FromString(QStringLiteral("red")), Variant::FromI4(1), false, 0xBFBFBF, false,
         false},
        {"a colour beyond 32 bits", Variant::FromR8(1e20), Variant::FromI4(1), true, 0xBFBFBF, true, true},
    };
    for (const Case& c : cases) {
        view.backgroundColour = 0xBFBFBF;
        view.checkerboard = false;
        const int invalidations = view.invalidations;
        EXPECT_EQ(Method("SetBackground", {c.colour, c.options}), Variant::FromBool(c.result)) << c.what;
        EXPECT_EQ(view.backgroundColour, c.colourAfter) << c.what;
        EXPECT_EQ(view.checkerboard, c.checkerboardAfter) << c.what;
        EXPECT_EQ(view.invalidations > invalidations, c.redrawn) << c.what;
    }

    list.PointAt(nullptr);
    EXPECT_EQ(Get("TranslationMode"), Variant::FromBool(true)) << "TRUE without a view";
    EXPECT_EQ(Get("ShowBackground"), Variant::FromBool(false));
    EXPECT_EQ(Method("SetBackground", {Variant::FromI4(1), Variant::FromBool(true)}), Variant::FromBool(false));
}

TEST_F(ActiveCanvasProxyTest, MaskLayersAreWhitePixelsWithTheLayerInTheirAlpha)
{
    struct Case
    {
        int32_t layer;
        std::vector<int32_t> alphas; // empty: *pixels unchanged
    };
    const Case cases[] = {
        {0, {}}, {9, {}}, {1, {0x0a, 0x32}}, {4, {0x28, 0x50}}, {5, {0x01, 0x05}}, {8, {0x04, 0x08}},
    };
    for (const Case& c : cases) {
        Variant pixels = Variant::FromI4(-1);
        Method("GetMaskLayerData", {Variant::FromByRef(&pixels), Variant::FromI4(c.layer), Variant::FromI4(64),
                                    Variant::FromI4(36)});
        if (c.alphas.empty()) {
            EXPECT_EQ(pixels, Variant::FromI4(-1)) << c.layer;
            continue;
        }
        ASSERT_EQ(pixels.Type(), VT_ARRAY | VT_I1) << c.layer;
        ASSERT_EQ(pixels.Array().size(), 2u * 4u) << "the mask target's own size, not 64 x 36";
        for (size_t pixel = 0; pixel < 2; ++pixel) {
            for (size_t byte = 0; byte < 3; ++byte)
                EXPECT_EQ(static_cast<uint8_t>(pixels.Array()[pixel * 4 + byte].Int64()), 255) << c.layer;
            EXPECT_EQ(static_cast<uint8_t>(pixels.Array()[pixel * 4 + 3].Int64()), c.alphas[pixel]) << c.layer;
        }
    }
    ASSERT_FALSE(view.maskReads.empty());
    EXPECT_EQ(view.maskReads.back(), (std::vector<int32_t>{64, 36, 1}));

    view.maskTarget = false;
    Variant pixels = Variant::FromI4(-1);
    Method("GetMaskLayerData", {Variant::FromByRef(&pixels), Variant::FromI4(2), Variant::FromI4(8), Variant::FromI4(8)});
    EXPECT_EQ(pixels, Variant::FromI4(-1)) << "no mask target drawn";
}

} // namespace
