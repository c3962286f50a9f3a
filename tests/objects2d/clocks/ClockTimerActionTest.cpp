// Action bindings: names, key texts, the packed form, the binding record
// and GPI registration through a simulated GPI subsystem.

#include "objects2d/clocks/FakeClockGpi.h"
#include "objects2d/clocks/RecordBytes.h"

#include "objects2d/clocks/ClockTimerAction.h"
#include "platform/archive/ArchiveException.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

namespace {

using orvia::CClockTimerAction;
using orvia::test::FakeClockGpi;

constexpr uint16_t kF1 = 0x3B;
constexpr uint16_t kExtendedHome = 0x147;

TEST(ClockTimerAction, NamesAndPropertyNames)
{
    const char* const names[] = {"Start", "Stop", "Toggle Start", "Split", "Toggle Split", "Reset",
                                 "Show", "Hide", "Toggle Show", "Anim In", "Anim Out", "Toggle Anim"};
    for (int32_t i = 0; i < CClockTimerAction::kActionCount; ++i) {
        EXPECT_EQ(CClockTimerAction::Name(i), names[i]);
        EXPECT_EQ(CClockTimerAction::GetPropertyName(i), std::string("_Timer ") + names[i]);
        EXPECT_EQ(CClockTimerAction(i).GetName(), names[i]);
    }
    EXPECT_EQ(CClockTimerAction::Name(12), "");
    EXPECT_EQ(CClockTimerAction::Name(-1), "");
}

TEST(ClockTimerAction, KeyTexts)
{
    struct Case { uint16_t key; bool ctrl, alt, shift; int32_t style; const char* text; } cases[] = {
        {kF1, true, false, true, 1, "CS+F1"},
        {kF1, true, false, true, 2, "<CTRL> <SHIFT> F1"},
        {kF1, true, false, true, 0, "F1"},
        {kF1, false, false, false, 1, "F1"},
        {kF1, true, true, true, 1, "CAS+F1"},
        {0x1E, false, true, false, 2, "<ALT> A"},
        {kExtendedHome, false, false, false, 1, "Home"},
        {0x47, false, false, false, 1, "Num 7"},
    };
    for (const Case& c : cases) {
        CClockTimerAction action(0);
        action.SetKey(c.key, c.ctrl, c.alt, c.shift);
        EXPECT_EQ(action.GetKeyText(c.style), c.text);
        EXPECT_TRUE(action.IsKey(c.key, c.ctrl, c.alt, c.shift));
        EXPECT_FALSE(action.IsKey(c.key, !c.ctrl, c.alt, c.shift));
    }
}

TEST(ClockTimerAction, PackedBindingsRoundTrip)
{
    struct Case { int32_t gpi; int32_t expectedGpi; } cases[] = {{-1, -1}, {5, 5}, {127, 127}, {200, -56}};
    for (const Case& c : cases) {
        CClockTimerAction action(3);
        action.SetKey(kF1, true, false, true);
        action.SetGpi(c.gpi);
        action.SetExtraCode(9);
        const uint32_t packed = action.Pack();
        EXPECT_EQ(packed & 0xFFFFu, kF1);
        EXPECT_EQ((packed >> 28) & 7u, 1u | 2u);
        CClockTimerAction unpacked(3);
        unpacked.Unpack(packed);
        EXPECT_EQ(unpacked.GetGpi(), c.expectedGpi) << c.gpi;
        EXPECT_EQ(unpacked.GetExtraCode(), 9);
        EXPECT_TRUE(unpacked.IsKey(kF1, true, false, true));
    }
    CClockTimerAction none(0);
    EXPECT_EQ((none.Pack() >> 16) & 0xFFu, 0xFFu);
}

TEST(ClockTimerAction, RecordsOfVersionsOneAndTwo)
{
    CClockTimerAction action(4);
    action.SetKey(kF1, false, true, false);
    action.SetGpi(7);
    action.SetExtraCode(3);
    const auto bytes = orvia::test::StoreWith([&](CArchive& ar) { action.Serialize(ar); });
    orvia::test::RecordBuilder expected;
    expected.Put(uint32_t{2}).Put(uint32_t{4}).Put(uint16_t{kF1}).Put(uint8_t{0}).Put(uint8_t{1}).Put(uint8_t{0});
    expected.Put(uint32_t{7}).Put(uint32_t{3});
    EXPECT_EQ(bytes, expected.bytes);

    orvia::test::RecordBuilder v1;
    v1.Put(uint32_t{1}).Put(uint32_t{2}).Put(uint16_t{kF1}).Put(uint8_t{1}).Put(uint8_t{0}).Put(uint8_t{0});
    v1.Put(uint32_t{0xFFFFFFFF});
    CClockTimerAction loaded(0);
    loaded.SetExtraCode(5);
    orvia::test::LoadWith(v1.bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetAction(), 2);
    EXPECT_EQ(loaded.GetGpi(), -1);
    EXPECT_EQ(loaded.GetExtraCode(), 0);
    EXPECT_TRUE(loaded.IsKey(kF1, true, false, false));

    for (std::size_t size = 0; size < bytes.size(); ++size) {
        CClockTimerAction damaged(0);
        EXPECT_THROW(orvia::test::LoadWith(orvia::test::RecordBytes(bytes.begin(), bytes.begin() + size),
                                           [&](CArchive& ar) { damaged.Serialize(ar); }),
                     CArchiveException);
    }
}

TEST(ClockTimerAction, GpiInputsRegisterOnlyOnClockTimerPinsThatAreFree)
{
    FakeClockGpi gpi;
    gpi.modes[{0, 2}] = 2;  // GPI 3
    gpi.modes[{1, 0}] = 2;  // GPI 9
    gpi.busy[{1, 0}] = true;
    gpi.modes[{3, 7}] = 2;  // GPI 32
    gpi.modes[{0, 3}] = 1;  // GPI 4: another mode
    orvia::ScopedService<orvia::IClockTimerGpi> installed(&gpi);
    struct Case { int32_t number; bool registered; } cases[] = {
        {3, true}, {9, false}, {32, true}, {4, false}, {33, false}, {0, false}, {-1, false},
    };
    for (const Case& c : cases) {
        CClockTimerAction action(0);
        action.SetGpi(c.number);
        EXPECT_EQ(action.GetGpi(), c.number);
        EXPECT_EQ(action.GetGpiInput() != 0, c.registered) << c.number;
    }
    int32_t board = 0;
    int32_t pin = 0;
    ASSERT_TRUE(CClockTimerAction::GpiBoardPin(32, &board, &pin));
    EXPECT_EQ(board, 3);
    EXPECT_EQ(pin, 7);
}

TEST(ClockTimerAction, ReleasingForgetsTheGpiAndFreesTheManagersPin)
{
    FakeClockGpi gpi;
    gpi.pinTypes[6] = 1;
    orvia::ScopedService<orvia::IClockTimerGpi> installed(&gpi);
    {
        CClockTimerAction action(1);
        action.SetGpi(6);
        action.ReleaseGpi();
        EXPECT_EQ(action.GetGpi(), -1);
        action.SetGpi(6);
    }  // the destructor releases too
    EXPECT_EQ(gpi.released, (std::vector<int32_t>{6, 6}));
    CClockTimerAction unknown(1);
    unknown.SetGpi(12);
    unknown.ReleaseGpi();
    EXPECT_EQ(gpi.released.size(), 2u);
}

TEST(ClockTimerAction, WithoutAGpiSubsystemOnlyTheNumberIsKept)
{
    CClockTimerAction action(0);
    action.SetGpi(3);
    EXPECT_EQ(action.GetGpi(), 3);
    EXPECT_EQ(action.GetGpiInput(), 0u);
    action.ReleaseGpi();
    EXPECT_EQ(action.GetGpi(), -1);
}

} // namespace
