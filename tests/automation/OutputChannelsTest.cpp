// The root object's output-channel members as a client calls them, by name
// through the dispatch table: the current frame buffer, the channel count,
// plays and waits, keyer switches, GPI and GPO on a simulated board, and
// the overlay record stream of DrawList.

#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/OutputChannelHost.h"
#include "automation/root/OrviaObject.h"
#include "automation/root/OverlayElement.h"
#include "automation/root/OverlayRecords.h"
#include "document/ITVElementList.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/ports/OutputGpiManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <bit>
#include <deque>
#include <map>
#include <set>

namespace {

using namespace orvia;
using namespace orvia::automation;

// A frame buffer that records the options it is given and may refuse them.
class OptionBuffer : public CFrameBuffer
{
public:
    OptionBuffer() : CFrameBuffer(nullptr) {}
    bool SetOption(int32_t number, int32_t value) override
    {
        options.push_back(number);
        (void)value;
        return accepts;
    }
    std::vector<int32_t> options;
    bool accepts = true;
};

class FakeBuffers : public IFrameBufferHost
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
    QString MessageFilePath(int32_t) const override { return QString(); }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return 0; }
    int32_t PlayFrameBuffer(int32_t, std::shared_ptr<ThreadEvent>) override { return 0; }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override {}

    std::map<int32_t, CFrameBuffer*> buffers;
    int32_t current = 1;
};

class FakeChannels : public IOutputChannelHost
{
public:
    int32_t FrameBufferRole(int32_t number) const override
    {
        const auto found = roles.find(number);
        return found == roles.end() ? kRoleNone : found->second;
    }
    int32_t HighestFrameBufferNumber() const override { return highest; }
    bool ReleaseAllPauses() override
    {
        ++pauseReleases;
        return released;
    }
    bool SelectFrameBuffer(int32_t number) override
    {
        selected.push_back(number);
        return true;
    }
    bool IsHardwarePlaying(int32_t number) const override { return hardware.count(number) != 0; }
    int32_t WaitForNextFrame(int32_t number) override
    {
        ++waits;
        return 1000 + number;
    }
    bool LoadChannelSetup(int32_t channel, ChannelSetup* setup) override
    {
        *setup = setups[channel];
        return mainWindow;
    }
    void StoreChannelSetup(int32_t channel, const ChannelSetup& setup) override
    {
        setups[channel] = setup;
        ++stores;
    }
    CITVElementList* ActiveCanvasOverlay(int32_t* width, int32_t* height) override
    {
        *width = 800;
        *height = 600;
        return canvasView ? &overlay : nullptr;
    }
    void RepaintActiveCanvas() override { ++repaints; }

    int32_t highest = 4;
    int pauseReleases = 0;
    bool released = true;
    std::map<int32_t, int32_t> roles;
    std::vector<int32_t> selected;
    std::set<int32_t> hardware;
    int waits = 0;
    std::map<int32_t, ChannelSetup> setups;
    int stores = 0;
    bool mainWindow = true;
    bool canvasView = true;
    CITVElementList overlay;
    int repaints = 0;
};

// A simulated GPI board: inputs 1 to 64, outputs 1 to 8.
class SimulatedGpiBoard : public IOutputGpiManager
{
public:
    bool Exists() const override { return true; }
    bool Create(int32_t) override { return true; }
    bool TriggerGpi(int32_t number) override
    {
        gpis.push_back(number);
        return true;
    }
    int32_t TriggerGpo(int32_t number, int32_t mode) override
    {
        gpos.push_back({number, mode});
        return number >= 1 && number <= 8 ? kGpoStarted : 0;
    }
    std::vector<int32_t> gpis;
    std::vector<std::pair<int32_t, int32_t>> gpos;
};

class OutputChannelsTest : public ::testing::Test
{
protected:
    OutputChannelsTest() : m_buffers(&buffers), m_channels(&channels), m_gpi(&board) {}
    ~OutputChannelsTest() override { root->Release(); }

    Variant Call(const char* name, uint16_t flags, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK) << name;
        return result;
    }
    Variant Method(const char* name, std::vector<Variant> arguments = {})
    {
        return Call(name, DISPATCH_METHOD, std::move(arguments));
    }
    static Variant Words(const std::vector<uint32_t>& words)
    {
        std::vector<Variant> elements;
        for (uint32_t word : words)
            elements.push_back(Variant::FromI4(static_cast<int32_t>(word)));
        return Variant::FromTypedArray(VT_I4, std::move(elements));
    }
    // The words as a reference to an array this fixture holds: the one form
    // DrawList takes.
    Variant ByRef(const std::vector<uint32_t>& words)
    {
        m_streams.push_back(Words(words));
        return Variant::FromTypedByRef(&m_streams.back());
    }
    std::deque<Variant> m_streams;
    static std::pair<uint32_t, uint32_t> DoubleWords(double value)
    {
        const auto bits = std::bit_cast<uint64_t>(value);
        return {static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits)};
    }
    size_t Overlay() const { return static_cast<size_t>(channels.overlay.Count()); }

    FakeBuffers buffers;
    FakeChannels channels;
    SimulatedGpiBoard board;
    OptionBuffer fb0, fb1, fb2, fb3, fb4;
    COrviaObject* root = new COrviaObject;

private:
    ScopedService<IFrameBufferHost> m_buffers;
    ScopedService<IOutputChannelHost> m_channels;
    ScopedService<IOutputGpiManager> m_gpi;
};

TEST_F(OutputChannelsTest, ActiveFrameBufferSendsOnlyChannelsOneToFour)
{
    EXPECT_EQ(Call("ActiveFrameBuffer", DISPATCH_PROPERTYGET), Variant::FromI4(1));
    for (int32_t number : {0, 5, -1, 2, 4})
        Call("ActiveFrameBuffer", DISPATCH_PROPERTYPUT, {Variant::FromI4(number)});
    EXPECT_EQ(channels.selected, (std::vector<int32_t>{2, 4}));
    buffers.current = -1;
    EXPECT_EQ(Call("ActiveFrameBuffer", DISPATCH_PROPERTYGET), Variant::FromI4(0)) << "no document";
}

TEST_F(OutputChannelsTest, FrameBuffersCountsAStereoPairOnceAndNoPreview)
{
    buffers.buffers = {{0, &fb0}, {1, &fb1}, {2, &fb2}, {3, &fb3}, {4, &fb4}};
    channels.roles = {{0, kRoleAir}, {1, kRole3DLeft}, {2, kRole3DRight}, {3, kRolePreview},
                      {4, kRoleAir | kRoleDownstream}, {5, kRoleAir} /* no frame buffer 5 */};
    EXPECT_EQ(Call("FrameBuffers", DISPATCH_PROPERTYGET), Variant::FromI4(3));
}

TEST_F(OutputChannelsTest, PlayingAndWaitingForTheNextFrame)
{
    buffers.buffers = {{1, &fb1}, {2, &fb2}};
    fb1.SetPlaying(true);
    EXPECT_EQ(Method("FrameBufferPlaying", {Variant::FromI4(1)}), Variant::FromBool(true));
    EXPECT_EQ(Method("FrameBufferPlaying", {Variant::FromI4(2)}), Variant::FromBool(false));
    EXPECT_EQ(Method("FrameBufferPlaying", {Variant::FromI4(7)}), Variant::FromBool(false));
    fb1.SetPlaying(false);

    // Off hardware play the wait answers -1 at once, without waiting.
    EXPECT_EQ(Method("WaitForNextFrame", {Variant::FromI4(1)}), Variant::FromI4(-1));
    EXPECT_EQ(Method("FrameBufferPlayingHw", {Variant::FromI4(1)}), Variant::FromBool(false));
    channels.hardware = {2, 7};
    EXPECT_EQ(Method("WaitForNextFrame", {Variant::FromI4(2)}), Variant::FromI4(1002));
    EXPECT_EQ(Method("FrameBufferPlayingHw", {Variant::FromI4(2)}), Variant::FromBool(true));
    EXPECT_EQ(Method("WaitForNextFrame", {Variant::FromI4(7)}), Variant::FromI4(-1)) << "no frame buffer 7";
    EXPECT_EQ(channels.waits, 1);
}

TEST_F(OutputChannelsTest, SetupChannelMatchesKeywordsAsPrefixes)
{
    buffers.buffers = {{1, &fb1}, {2, &fb2}};
    const struct
    {
        int32_t channel;
        const char* parameter;
        int32_t value;
        bool result;
        std::vector<int32_t> options;
    } cases[] = {
        {1, "KeyEnable", 1, true, {0}},
        {1, "KeyEnableAndMore", 0, true, {1}},
        {1, "keyer", 1, false, {}}, // letter case counts
        {1, "Keyer", 3, true, {3}},  // the low bit is the switch
        {1, "Keyer", 2, true, {2}},
        {2, "ShapeEnable", 1, true, {19}},
        {2, "AncillaryData", 0, true, {7}},
        {3, "KeyEnable", 1, false, {}}, // no frame buffer 3
        {5, "KeyEnable", 1, false, {}},
        {0, "KeyEnable", 1, false, {}},
    };
    for (const auto& c : cases) {
        fb1.options.clear();
        fb2.options.clear();
        EXPECT_EQ(Method("SetupChannel", {Variant::FromI4(c.channel), Variant::FromString(QString::fromLatin1(c.parameter)),
                                          Variant::FromI4(c.value)}),
                  Variant::FromBool(c.result))
            << c.parameter << " on " << c.channel;
        EXPECT_EQ(c.channel == 2 ? fb2.options : fb1.options, c.options) << c.parameter;
    }
    EXPECT_TRUE(channels.setups[1].keyerOff) << "the last Keyer switched it off";
    EXPECT_TRUE(channels.setups[2].shapeEnable);

    // A refused option writes nothing back.
    const int stores = channels.stores;
    fb1.accepts = false;
    EXPECT_EQ(Method("SetupChannel", {Variant::FromI4(1), Variant::FromString(QStringLiteral("KeyEnable")),
                                      Variant::FromI4(0)}),
              Variant::FromBool(false));
    EXPECT_EQ(channels.stores, stores);
}

TEST_F(OutputChannelsTest, GpiAndGpoOnASimulatedBoard)
{
    EXPECT_EQ(Method("TriggerGPI", {Variant::FromI4(65)}), Variant::FromBool(false));
    EXPECT_EQ(Method("TriggerGPI", {Variant::FromI4(0)}), Variant::FromBool(false));
    EXPECT_EQ(Method("TriggerGPI", {Variant::FromI4(64)}), Variant::FromBool(true));
    EXPECT_EQ(board.gpis, (std::vector<int32_t>{64}));

    const Variant three = Variant::FromArray({Variant::FromI4(1), Variant::FromI4(2), Variant::FromI4(3)});
    EXPECT_EQ(Method("TriggerGPO", {three, Variant::FromI4(2)}), Variant::FromI4(3));
    EXPECT_EQ(board.gpos, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 2}, {3, 2}}));
    board.gpos.clear();
    EXPECT_EQ(Method("TriggerGPO", {Variant(), Variant::FromI4(2)}), Variant::FromI4(0));
    EXPECT_TRUE(board.gpos.empty());
    // One number; a mode out of range or not an integer pulses; an output
    // the board does not have is not counted.
    EXPECT_EQ(Method("TriggerGPO", {Variant::FromI2(4), Variant::FromI4(7)}), Variant::FromI4(1));
    EXPECT_EQ(Method("TriggerGPO", {Variant::FromI4(9), Variant::FromString(QStringLiteral("2"))}), Variant::FromI4(0));
    EXPECT_EQ(board.gpos, (std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {9, 0}}));

    ScopedService<IOutputGpiManager> none(nullptr);
    EXPECT_EQ(Method("TriggerGPI", {Variant::FromI4(1)}), Variant::FromBool(false));
    EXPECT_EQ(Method("TriggerGPO", {three, Variant::FromI4(2)}), Variant::FromI4(0));
}

TEST_F(OutputChannelsTest, DrawListPlacesTheRecordsOnTheView)
{
    const auto [xh, xl] = DoubleWords(0.5);
    EXPECT_EQ(xh, 0x3FE00000u) << "a double is read high word first";
    EXPECT_EQ(xl, 0u);
    const auto [yh, yl] = DoubleWords(0.25);
    const auto [sh, sl] = DoubleWords(0.125);
    const std::vector<uint32_t> stream{3, 1, 100, 50, 10, 0x0000FF, 2, 0, 0, 800, 600, 0x00FF00,
                                       3, xh, xl, yh, yl, sh, sl, 0xFF0000};
    Method("DrawList", {ByRef(stream)});
    EXPECT_EQ(channels.overlay.Count(), 3);
    EXPECT_EQ(channels.repaints, 1);

    const std::vector<OverlayShape> shapes = COverlayRecords::Parse(stream, 600);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, OverlayShape::Kind::kRect);
    EXPECT_EQ(shapes[0].colour, 0x0000FFu);
    EXPECT_DOUBLE_EQ(shapes[0].x1, 90.0);
    EXPECT_DOUBLE_EQ(shapes[0].x2, 110.0);
    EXPECT_DOUBLE_EQ(shapes[0].y1, 560.0); // h - y + r: y counts up from the bottom
    EXPECT_DOUBLE_EQ(shapes[0].y2, 540.0);
    EXPECT_EQ(shapes[1].kind, OverlayShape::Kind::kLine);
    EXPECT_DOUBLE_EQ(shapes[1].y1, 600.0);
    EXPECT_DOUBLE_EQ(shapes[1].y2, 0.0);
    COverlayElement relative(shapes[2]);
    relative.LayOut(800, 600);
    EXPECT_DOUBLE_EQ(relative.Left(), 300.0);   // (0.5 - 0.125) * 800
    EXPECT_DOUBLE_EQ(relative.Right(), 500.0);
    EXPECT_DOUBLE_EQ(relative.Top(), 525.0);    // 600 - 0.125 * 600
    EXPECT_DOUBLE_EQ(relative.Bottom(), 375.0); // 600 - 0.375 * 600
}

TEST_F(OutputChannelsTest, DrawListStreamsThatEndEarly)
{
    const struct
    {
        const char* what;
        std::vector<uint32_t> words;
        size_t shapes;
    } cases[] = {
        {"kinds 1 and 9: one rectangle", {2, 1, 5, 5, 1, 0, 9, 1, 2, 3}, 1},
        {"count 0 empties the list", {0}, 0},
        {"negative count", {0xFFFFFFFFu, 1, 5, 5, 1, 0}, 0},
        {"count beyond the records", {0x7FFFFFFF, 2, 0, 0, 1, 1, 0}, 1},
        {"last record cut off", {2, 2, 0, 0, 1, 1, 0, 4, 0x3FE00000}, 1},
        {"no words at all", {}, 0},
    };
    for (const auto& c : cases) {
        Method("DrawList", {ByRef({1, 1, 0, 0, 1, 0})});
        Method("DrawList", {ByRef(c.words)});
        EXPECT_EQ(Overlay(), c.shapes) << c.what;
    }
    // Another argument kind changes nothing, a stream by value neither (what
    // another process can send); nor does a call without a canvas view.
    Method("DrawList", {ByRef({1, 1, 0, 0, 1, 0})});
    Method("DrawList", {Words({2, 1, 0, 0, 1, 0, 1, 5, 5, 1, 0})});
    Method("DrawList", {Variant::FromI4(1)});
    Method("DrawList", {Variant::FromString(QStringLiteral("1 1 0 0 1 0"))});
    EXPECT_EQ(Overlay(), 1u);
    channels.canvasView = false;
    Method("DrawList", {ByRef({0})});
    channels.canvasView = true;
    EXPECT_EQ(Overlay(), 1u);
}

TEST_F(OutputChannelsTest, VirtualOutputScenesAndPauses)
{
    CFrameBufferVirtual virtualOutput(nullptr);
    buffers.buffers = {{0, &fb0}, {1, &fb1}, {3, &virtualOutput}};
    EXPECT_EQ(Call("VirtualOutputState", DISPATCH_PROPERTYGET), Variant::FromBool(true));
    Call("VirtualOutputState", DISPATCH_PROPERTYPUT, {Variant::FromBool(false)});
    EXPECT_TRUE(virtualOutput.IsHidden());
    EXPECT_EQ(Call("VirtualOutputState", DISPATCH_PROPERTYGET), Variant::FromBool(false));
    channels.highest = 2; // frame buffer 3 is beyond the manager's count: none is found
    EXPECT_EQ(Call("VirtualOutputState", DISPATCH_PROPERTYGET), Variant::FromBool(false));
    Call("VirtualOutputState", DISPATCH_PROPERTYPUT, {Variant::FromBool(true)});
    EXPECT_TRUE(virtualOutput.IsHidden());

    EXPECT_EQ(Method("FrameBufferScene", {Variant::FromI4(7)}), Variant::FromDispatch(nullptr));
    EXPECT_EQ(Method("ReleasePause"), Variant::FromBool(true));
    channels.released = false;
    EXPECT_EQ(Method("ReleasePause"), Variant::FromBool(false));
    EXPECT_EQ(channels.pauseReleases, 2);
}

TEST_F(OutputChannelsTest, DevicesAndStereoDefaults)
{
    EXPECT_EQ(Method("IsDeviceAvailable", {Variant::FromString(QStringLiteral("internal clip player"))}),
              Variant::FromBool(false));
    Call("Convergence", DISPATCH_PROPERTYPUT, {Variant::FromR4(12.5f)});
    EXPECT_EQ(Call("Convergence", DISPATCH_PROPERTYGET), Variant::FromR4(12.5f));
    Call("InterocularDistance", DISPATCH_PROPERTYPUT, {Variant::FromR4(0.5f)});
    EXPECT_EQ(Call("InterocularDistance", DISPATCH_PROPERTYGET), Variant::FromR4(0.5f));
    Call("Convergence", DISPATCH_PROPERTYPUT, {Variant::FromR4(30.0f)});
    Call("InterocularDistance", DISPATCH_PROPERTYPUT, {Variant::FromR4(0.02f)});
}

} // namespace
