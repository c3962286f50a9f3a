// The value records handed to scripts (sizes, rectangles, resolutions)
// through their dispatch members, and the frame-count conversion the
// effect and canvas members share.

#include "automation/appproxies/HardwareResolutionProxy.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/appproxies/ResolutionProxy.h"
#include "automation/appproxies/SizeProxy.h"
#include "automation/appproxies/ValueConversions.h"
#include "gl/CS.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia;
using namespace orvia::automation;

// Holds one reference to a proxy and calls its members by name.
class Held
{
public:
    explicit Held(CDispatchObject* object) : m_object(object) {}
    ~Held() { m_object->Release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    Variant Get(const char* name)
    {
        Variant result;
        EXPECT_EQ(m_object->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result), S_OK) << name;
        return result;
    }
    void Put(const char* name, const Variant& value)
    {
        Variant result;
        EXPECT_EQ(m_object->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {value}, &result), S_OK)
            << name;
    }
    HRESULT Call(const char* name, std::vector<Variant> arguments)
    {
        Variant result;
        return m_object->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result);
    }
    CDispatchObject* Object() const { return m_object; }

private:
    CDispatchObject* m_object;
};

TEST(ValueRecords, IntegerRectangleMovesEdgesWithoutReordering)
{
    Held rect(new CRectProxy(10, 20, 110, 70));
    EXPECT_EQ(rect.Get("Width").Int64(), 100);
    EXPECT_EQ(rect.Get("height").Int64(), 50); // names without regard to case
    rect.Put("Width", Variant::FromI4(30));
    EXPECT_EQ(rect.Get("Right").Int64(), 40);
    rect.Put("Left", Variant::FromI4(50));
    EXPECT_EQ(rect.Get("Width").Int64(), -10);
    EXPECT_EQ(rect.Get("Right").Int64(), 40);
    rect.Put("Height", Variant::FromString(QStringLiteral("5"))); // a text converts to the kind
    EXPECT_EQ(rect.Get("Bottom").Int64(), 25);
}

TEST(ValueRecords, FloatAndDoubleRectanglesKeepTheHorizontalFirstOrder)
{
    Held floats(CFloatRectProxy::FromHorizontalFirst(1.0f, 5.0f, 2.0f, 9.0f));
    EXPECT_FLOAT_EQ(static_cast<float>(floats.Get("Top").Real()), 2.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(floats.Get("Right").Real()), 5.0f);
    EXPECT_EQ(floats.Call("Set", {Variant::FromI4(1), Variant::FromI4(2), Variant::FromI4(3), Variant::FromI4(4)}),
              S_OK);
    const struct
    {
        const char* name;
        double value;
    } expected[] = {{"Left", 1}, {"Top", 2}, {"Right", 3}, {"Bottom", 4}, {"Width", 2}, {"Height", 2}};
    for (const auto& row : expected) {
        const Variant value = floats.Get(row.name);
        EXPECT_EQ(value.Type(), VT_R4) << row.name;
        EXPECT_DOUBLE_EQ(value.Real(), row.value) << row.name;
    }
    Held doubles(CDoubleRectProxy::FromHorizontalFirst(0.25, 0.75, -0.5, 0.5));
    EXPECT_EQ(doubles.Get("Height").Type(), VT_R8);
    EXPECT_DOUBLE_EQ(doubles.Get("Height").Real(), 1.0);
    EXPECT_DOUBLE_EQ(doubles.Get("Width").Real(), 0.5);
}

TEST(ValueRecords, ResolutionHandsOutOneSizeThatOutlivesIt)
{
    CS standard(1920, 1080, 1.0, 29.97f);
    standard.aspectNumerator = 16;
    standard.aspectDenominator = 9;
    auto* resolution = new CResolutionProxy(standard);
    Variant first;
    ASSERT_EQ(resolution->InvokeByName(QStringLiteral("Size"), DISPATCH_PROPERTYGET, {}, &first), S_OK);
    Variant second;
    ASSERT_EQ(resolution->InvokeByName(QStringLiteral("Size"), DISPATCH_PROPERTYGET, {}, &second), S_OK);
    ASSERT_NE(DispatchOf(first), nullptr);
    EXPECT_EQ(DispatchOf(first), DispatchOf(second));
    Variant rate;
    ASSERT_EQ(resolution->InvokeByName(QStringLiteral("FramesPerSecond"), DISPATCH_PROPERTYGET, {}, &rate), S_OK);
    EXPECT_NEAR(rate.Real(), 29.97, 1e-5);
    Variant aspect;
    ASSERT_EQ(resolution->InvokeByName(QStringLiteral("AspectRatio"), DISPATCH_PROPERTYGET, {}, &aspect), S_OK);
    EXPECT_DOUBLE_EQ(aspect.Real(), 16.0 / 9.0);

    Held size(DispatchOf(first));
    DispatchOf(second)->Release();
    size.Put("Width", Variant::FromI4(720));
    resolution->Release(); // the client's references keep the size
    EXPECT_EQ(size.Get("Width").Int64(), 720);
    EXPECT_EQ(size.Get("Height").Int64(), 1080);
}

TEST(ValueRecords, HardwareResolutionSplitsTheStandardWord)
{
    Held hardware(new CHardwareResolutionProxy(0xF0132));
    EXPECT_EQ(hardware.Get("ScanRes").Int64(), 2);
    EXPECT_EQ(hardware.Get("ScanType").Int64(), 3);
    EXPECT_EQ(hardware.Get("ScanRate").Int64(), 1);
    Variant ignored;
    EXPECT_EQ(hardware.Object()->InvokeByName(QStringLiteral("ScanRes"), DISPATCH_PROPERTYPUT, {Variant::FromI4(1)},
                                              &ignored),
              DISP_E_MEMBERNOTFOUND);
}

TEST(ValueRecords, VariantToFramesReadsIntegersAndTimes)
{
    Variant referenced = Variant::FromString(QStringLiteral("2:10"));
    const struct
    {
        Variant value;
        int32_t rate;
        bool converted;
        int32_t frames;
    } cases[] = {
        {Variant::FromI2(-3), 30, true, -3},
        {Variant::FromI4(45), 30, true, 45},
        {Variant::FromString(QStringLiteral("1:2:3:4")), 30, true, 111694},
        {Variant::FromString(QStringLiteral("12")), 30, true, 12},
        {Variant::FromString(QStringLiteral("1:00")), 30, true, 30}, // 29.97 taken as the whole rate 30
        {Variant::FromString(QStringLiteral("abc")), 30, true, 0},
        {Variant::FromByRef(&referenced), 25, true, 60},
        {Variant::FromR8(2.0), 30, false, 777},
        {Variant(), 30, false, 777},
    };
    for (const auto& row : cases) {
        int32_t frames = 777;
        EXPECT_EQ(VariantToFrames(&frames, row.value, row.rate), row.converted) << row.frames;
        EXPECT_EQ(frames, row.frames);
    }
}

} // namespace
