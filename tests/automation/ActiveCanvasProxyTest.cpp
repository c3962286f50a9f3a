// The active canvas proxy as a script reaches it: the root object's
// ActiveCanvas, then its members by name, on a canvas view faked behind the
// view port; the proxy outlives its view and follows the next one.

#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/appproxies/SizeProxy.h"
#include "automation/ports/ActiveCanvasView.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/RootObjectHost.h"
#include "core/preferences/Preferences.h"
#include "output/ports/SceneProxyFactory.h"
#include "scene/graph/SceneGraph.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "automation/root/OrviaObject.h"
#include "platform/registry/RegistryStore.h"
#include "support/LogCapture.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>
#include <optional>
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
    CDispatchObject* SelectionObject() const override { return selection; }
    bool CurrentPictureSize(int32_t* w, int32_t* h) const override
    {
        *w = pictureWidth;
        *h = pictureHeight;
        return frameBuffer;
    }
    bool SaveAnimation(const AnimationSave& save) override
    {
        saves.push_back(save);
        if (saveSucceeds)
            lastSave = save;
        return saveSucceeds;
    }
    bool LastAnimationSave(AnimationSave* save) const override
    {
        if (!lastSave)
            return false;
        *save = *lastSave;
        return true;
    }
    void DrawNow() override { ++draws; }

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
    CDispatchObject* selection = nullptr;
    int32_t pictureWidth = 1920;
    int32_t pictureHeight = 1080;
    std::vector<AnimationSave> saves;
    bool saveSucceeds = true;
    std::optional<AnimationSave> lastSave;
    int draws = 0;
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
    CRegistryStore& registry = orvia::ServiceOrDefault<CRegistryStore>();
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

// The view's selection object is the proxy's Selection and its own value,
// each read with a reference of its own for the caller; a view without one
// (no script host), or no view, gives null.
TEST_F(ActiveCanvasProxyTest, SelectionIsTheViewsSelectionObjectAndTheProxysValue)
{
    auto* selection = new CSizeProxy(3, 4);
    view.selection = selection;
    struct Read
    {
        const char* how;
        std::function<HRESULT(Variant*)> read;
    };
    const Read reads[] = {
        {"Selection", [&](Variant* v) { return canvas->InvokeByName(QStringLiteral("Selection"), DISPATCH_PROPERTYGET, {}, v); }},
        {"_Value", [&](Variant* v) { return canvas->InvokeByName(QStringLiteral("_Value"), DISPATCH_PROPERTYGET, {}, v); }},
        {"the value id", [&](Variant* v) { return canvas->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, {}, v); }},
    };
    for (const Read& r : reads) {
        Variant value;
        ASSERT_EQ(r.read(&value), S_OK) << r.how;
        EXPECT_EQ(value.Type(), VT_DISPATCH) << r.how;
        EXPECT_EQ(DispatchOf(value), selection) << r.how;
        EXPECT_EQ(selection->RefCount(), 2u) << r.how << ": the caller owns a reference";
        DispatchOf(value)->Release();
    }
    view.selection = nullptr;
    EXPECT_EQ(DispatchOf(Get("Selection")), nullptr) << "a view without a selection object";
    view.selection = selection;
    list.PointAt(nullptr);
    EXPECT_EQ(DispatchOf(Get("Selection")), nullptr) << "without a view";
    EXPECT_EQ(selection->RefCount(), 1u);
    selection->Release();
}

// The file-save objects of the canvas as a script reaches them: FileSave
// and ActiveFileSave, then their parameters by name and Save.
class FileSaveTest : public ActiveCanvasProxyTest
{
protected:
    void SetUp() override
    {
        ActiveCanvasProxyTest::SetUp();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("FileSave"));
        view.frameBuffer = true;
        view.scene = &scene;
        view.length = 120;
        fileSave = FileSave("FileSave", {});
        ASSERT_NE(fileSave, nullptr);
    }
    void TearDown() override
    {
        if (fileSave)
            fileSave->Release();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("FileSave"));
        ActiveCanvasProxyTest::TearDown();
    }
    // A new file-save object by the canvas member `how` (the property, or
    // the method with its argument).
    CDispatchObject* FileSave(const char* how, std::optional<Variant> argument)
    {
        Variant result;
        const uint16_t flags = argument ? DISPATCH_METHOD : DISPATCH_PROPERTYGET;
        std::vector<Variant> arguments;
        if (argument)
            arguments.push_back(*argument);
        EXPECT_EQ(canvas->InvokeByName(QString::fromLatin1(how), flags, std::move(arguments), &result), S_OK);
        return DispatchOf(result);
    }
    static Variant Param(CDispatchObject* object, const char* name)
    {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QStringLiteral("GetParam"), DISPATCH_METHOD,
                                       {Variant::FromString(QString::fromLatin1(name))}, &result),
                  S_OK);
        return result;
    }
    static Variant SetParam(CDispatchObject* object, const char* name, Variant value)
    {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QStringLiteral("SetParam"), DISPATCH_METHOD,
                                       {Variant::FromString(QString::fromLatin1(name)), std::move(value)}, &result),
                  S_OK);
        return result;
    }
    static Variant Save(CDispatchObject* object)
    {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QStringLiteral("Save"), DISPATCH_METHOD, {}, &result), S_OK);
        return result;
    }
    Variant Param(const char* name) { return Param(fileSave, name); }
    Variant SetParam(const char* name, Variant value) { return SetParam(fileSave, name, std::move(value)); }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromUtf8(text)); }

    CSceneGraph scene{false};
    CDispatchObject* fileSave = nullptr;
};

TEST_F(FileSaveTest, AFreshObjectExportsTheWholeAnimationAsAQuickTimeMovie)
{
    EXPECT_EQ(Param("Filename").String(), QDir::currentPath() + QStringLiteral("/Untitled.mov"));
    EXPECT_EQ(Param("CurrentFileType"), Text("mov"));
    EXPECT_EQ(Param("CurrentQuality"), Text("Normal Quality"));
    EXPECT_EQ(Param("CurrentCodec"), Text("Animation"));
    EXPECT_EQ(Param("currentcodec"), Text("Animation")) << "names compare without case";
    EXPECT_EQ(Param("ImageWidth"), Variant::FromI4(1920)) << "the current frame buffer's picture";
    EXPECT_EQ(Param("ImageHeight"), Variant::FromI4(1080));
    EXPECT_EQ(Param("StartFrame"), Variant::FromI4(0));
    EXPECT_EQ(Param("EndFrame"), Variant::FromI4(120));
    EXPECT_EQ(Param("FrameRate"), Variant::FromR4(29.97f));
    EXPECT_EQ(Param("Compression"), Text("None"));
    EXPECT_EQ(Param("FBO"), Variant::FromBool(true));
    EXPECT_EQ(Param("FollowActivationEvents"), Variant::FromBool(false));
    EXPECT_EQ(Param("SupportedFileTypes"),
              Text("mov?avi?bmp?cal?dcx?dpx?exr?jpg?pct?pcx?png?psd?sgi?tga?tif?xbm?xwd?mp4?m4v?mkv"));
    EXPECT_EQ(Param("SupportedQuality"),
              Text("Min Quality?Low Quality?Normal Quality?High Quality?Max Quality?Lossless Quality"));
    EXPECT_EQ(Param("NoSuchParameter"), Variant());
    for (const char* readOnly : {"SupportedFileTypes", "FrameRate", "NoSuchParameter"})
        EXPECT_EQ(SetParam(readOnly, Text("x")), Variant::FromBool(false)) << readOnly;
}

TEST_F(FileSaveTest, TheFileNameChoosesTheFormatByItsExtension)
{
    struct Case
    {
        const char* name;
        bool taken;
        const char* type;
        const char* answered;
    };
    const Case cases[] = {
        {"/tmp/out/clip.avi", true, "avi", "/tmp/out/clip.avi"},
        {"/tmp/out/still.PNG", true, "png", "/tmp/out/still.png"},
        {"/tmp/out/take.2", true, "png", "/tmp/out/take.2.png"}, // no format's name: the whole text stays
        {"", false, "png", "/tmp/out/take.2.png"},
        {".avi", false, "png", "/tmp/out/take.2.png"}, // an extension and no name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetParam("Filename", Text(c.name)), Variant::FromBool(c.taken)) << c.name;
        EXPECT_EQ(Param("CurrentFileType"), Text(c.type)) << c.name;
        EXPECT_EQ(Param("Filename"), Text(c.answered)) << c.name;
    }
    EXPECT_EQ(Param("SupportedCodecs"), Text("")) << "stills have no codecs";
    EXPECT_EQ(SetParam("CurrentFileType", Text("gif")), Variant::FromBool(false));
    EXPECT_EQ(Param("CurrentFileType"), Text("png"));
}

// A format change takes the end of the animation for movies and frame 0 for
// stills, unless a client set the range.
TEST_F(FileSaveTest, TheRangeFollowsTheFormatUntilAClientSetsIt)
{
    ASSERT_EQ(SetParam("CurrentFileType", Text("png")), Variant::FromBool(true));
    EXPECT_EQ(Param("EndFrame"), Variant::FromI4(0));
    ASSERT_EQ(SetParam("CurrentFileType", Text("mkv")), Variant::FromBool(true));
    EXPECT_EQ(Param("EndFrame"), Variant::FromI4(120));
    ASSERT_EQ(SetParam("EndFrame", Variant::FromI4(30)), Variant::FromBool(true));
    ASSERT_EQ(SetParam("CurrentFileType", Text("png")), Variant::FromBool(true));
    EXPECT_EQ(Param("EndFrame"), Variant::FromI4(30));
}

TEST_F(FileSaveTest, CodecsAndQualitiesByFormat)
{
    struct Case
    {
        const char* type;
        const char* parameter;
        const char* value;
        bool taken;
        const char* after;
    };
    const Case cases[] = {
        {"avi", "CurrentQuality", "0", false, ""},
        {"avi", "CurrentQuality", "5", true, "5"},
        {"avi", "CurrentQuality", "High Quality", false, "5"},
        // The AVI compressors are those this machine's FFmpeg opens; the
        // uncompressed row is always the first.
        {"avi", "CurrentCodec", "Full Frames (Uncompressed)", true, "Full Frames (Uncompressed)"},
        {"avi", "CurrentCodec", "No Such Compressor", false, "Full Frames (Uncompressed)"},
        {"mov", "CurrentQuality", "Lossless Quality", true, "Lossless Quality"},
        {"mov", "CurrentQuality", "3", false, "Lossless Quality"},
        {"mp4", "CurrentCodec", "Animation", false, ""},
    };
    for (const Case& c : cases) {
        // A new format starts from its own codec and quality.
        if (Param("CurrentFileType") != Text(c.type)) {
            ASSERT_EQ(SetParam("CurrentFileType", Text(c.type)), Variant::FromBool(true));
        }
        EXPECT_EQ(SetParam(c.parameter, Text(c.value)), Variant::FromBool(c.taken)) << c.type << " " << c.value;
        EXPECT_EQ(Param(c.parameter), Text(c.after)) << c.type << " " << c.value;
    }
    // Compression is applied and answered as not taken.
    EXPECT_EQ(SetParam("Compression", Text("RLE")), Variant::FromBool(false));
    EXPECT_EQ(Param("Compression"), Text("RLE"));
    EXPECT_EQ(SetParam("FBO", Variant::FromBool(false)), Variant::FromBool(false));
    EXPECT_EQ(Param("FBO"), Variant::FromBool(false));
}

// The switches stored as defaults reach every new file-save object; FBO
// is the object's own.
TEST_F(FileSaveTest, StoredSwitchesAreTheDefaultsOfTheNextObject)
{
    const char* stored[] = {"Matte", "SaveAlpha", "InvertAlpha", "FieldRender", "InvertFields", "ClipToSafeTitle",
                            "ShapeVideo"};
    for (const char* name : stored) {
        EXPECT_EQ(Param(name), Variant::FromBool(false)) << name;
        EXPECT_EQ(SetParam(name, Variant::FromBool(true)), Variant::FromBool(true)) << name;
        EXPECT_EQ(Param(name), Variant::FromBool(true)) << name;
    }
    EXPECT_EQ(SetParam("SaveAlpha", Variant::FromBool(false)), Variant::FromBool(true));
    EXPECT_EQ(SetParam("FollowActivationEvents", Variant::FromBool(true)), Variant::FromBool(true));
    const auto byte = [](const char* name) {
        const auto bytes = orvia::ServiceOrDefault<CRegistryStore>().GetBinary(QStringLiteral("FileSave"), QString::fromLatin1(name));
        return bytes && bytes->size() == 1 ? static_cast<int>(bytes->front()) : -1;
    };
    EXPECT_EQ(byte("UseSaveTitle"), 1) << "ClipToSafeTitle's stored name";
    EXPECT_EQ(byte("SaveAlpha"), 0);
    EXPECT_EQ(byte("FollowActivation"), 1);

    CDispatchObject* next = FileSave("FileSave", {});
    ASSERT_NE(next, nullptr);
    for (const char* name : stored)
        EXPECT_EQ(Param(next, name), Variant::FromBool(std::string(name) != "SaveAlpha")) << name;
    EXPECT_EQ(Param(next, "FollowActivationEvents"), Variant::FromBool(false)) << "not read back";
    next->Release();
}

TEST_F(FileSaveTest, AValueOfTheWrongKindIsRefused)
{
    test::LogCapture log;
    EXPECT_EQ(SetParam("StartFrame", Text("soon")), Variant::FromBool(false));
    EXPECT_EQ(SetParam("Matte", Text("perhaps")), Variant::FromBool(false));
    EXPECT_EQ(Param("StartFrame"), Variant::FromI4(0));
    EXPECT_EQ(Param("Matte"), Variant::FromBool(false));
    EXPECT_EQ(log.Count("KOVA", "CFileSaveProxy::SetParam caught COleException"), 2u);
}

TEST_F(FileSaveTest, SaveHandsTheExportToTheViewAndTheNextActiveObjectTakesIt)
{
    struct Refused
    {
        const char* why;
        const char* parameter;
        Variant value;
    };
    const Refused refused[] = {
        {"the start after the end", "StartFrame", Variant::FromI4(121)},
        {"a start before 0", "StartFrame", Variant::FromI4(-1)},
        {"no picture", "ImageWidth", Variant::FromI4(0)},
    };
    for (const Refused& r : refused) {
        CDispatchObject* object = FileSave("FileSave", {});
        SetParam(object, r.parameter, r.value);
        EXPECT_EQ(Save(object), Variant::FromBool(false)) << r.why;
        object->Release();
    }
    EXPECT_TRUE(view.saves.empty());
    EXPECT_EQ(view.draws, 0);

    ASSERT_EQ(SetParam("Filename", Text("/tmp/out/news.avi")), Variant::FromBool(true));
    ASSERT_EQ(SetParam("StartFrame", Variant::FromI4(10)), Variant::FromBool(true));
    ASSERT_EQ(SetParam("EndFrame", Variant::FromI4(40)), Variant::FromBool(true));
    ASSERT_EQ(SetParam("Matte", Variant::FromBool(true)), Variant::FromBool(true));
    EXPECT_EQ(Save(fileSave), Variant::FromBool(true));
    ASSERT_EQ(view.saves.size(), 1u);
    const AnimationSave& save = view.saves[0];
    EXPECT_EQ(save.fileName, QStringLiteral("/tmp/out/news"));
    EXPECT_EQ(save.formatName, QStringLiteral("avi"));
    EXPECT_EQ(save.startFrame, 10);
    EXPECT_EQ(save.endFrame, 40);
    EXPECT_EQ(save.width, 1920);
    EXPECT_EQ(save.height, 1080);
    EXPECT_EQ(save.options, 0x101u) << "Matte, and the plain-format option";
    EXPECT_EQ(save.moreOptions, 0x6u);
    EXPECT_EQ(save.codec, 0);
    EXPECT_EQ(view.draws, 1) << "the canvas is redrawn after the export";

    view.saveSucceeds = false;
    EXPECT_EQ(Save(fileSave), Variant::FromBool(false)) << "the view's failure is the answer";
    view.saveSucceeds = true;

    struct Active
    {
        const char* how;
        Variant argument;
        bool takesLast;
    };
    Variant one = Variant::FromI2(1);
    const Active actives[] = {
        {"1", Variant::FromI4(1), true},
        {"a 16-bit 1 by reference", Variant::FromByRef(&one), true},
        {"2", Variant::FromI4(2), false},
        {"the text 1", Text("1"), false},
    };
    for (const Active& a : actives) {
        CDispatchObject* active = FileSave("ActiveFileSave", a.argument);
        ASSERT_NE(active, nullptr) << a.how;
        EXPECT_EQ(Param(active, "Filename"),
                  a.takesLast ? Text("/tmp/out/news.avi")
                              : Variant::FromString(QDir::currentPath() + QStringLiteral("/Untitled.mov")))
            << a.how;
        EXPECT_EQ(Param(active, "StartFrame"), Variant::FromI4(a.takesLast ? 10 : 0)) << a.how;
        EXPECT_EQ(Param(active, "EndFrame"), Variant::FromI4(a.takesLast ? 40 : 120)) << a.how;
        active->Release();
    }
}

// A file-save object reaches its view through the canvas proxy that made
// it: when the view goes it answers its parameters and never saves, and it
// works on the next canvas view.
TEST_F(FileSaveTest, AFileSaveObjectOutlivesItsViewSafely)
{
    list.PointAt(nullptr);
    CDispatchObject* viewless = FileSave("FileSave", {});
    ASSERT_NE(viewless, nullptr) << "a file-save object needs no view";
    EXPECT_EQ(Param(viewless, "CurrentFileType"), Text("mov"));
    EXPECT_EQ(Save(viewless), Variant::FromBool(false));
    EXPECT_EQ(Save(fileSave), Variant::FromBool(false));
    EXPECT_TRUE(view.saves.empty());
    viewless->Release();

    list.PointAt(&view);
    EXPECT_EQ(Save(fileSave), Variant::FromBool(true));
    EXPECT_EQ(view.saves.size(), 1u);
}

} // namespace
