// The active canvas proxy as a script reaches it: the root object's
// ActiveCanvas, then its members by name, on a canvas view faked behind the
// view port; the proxy outlives its view and follows the next one.

#include "automation/app/ActiveCanvasProxyList.h"
#include "automation/ports/ActiveCanvasView.h"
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

} // namespace
