#include "gl/CustomCS.h"
#include "gl/DisplayCS.h"
#include "gl/VideoStandards.h"

#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

const QString kKey = QStringLiteral("Preference\\Output Standards\\1");

class CustomCSTest : public ::testing::Test
{
protected:
    orvia::test::TempDir m_dir;
    CRegistryStore m_store{m_dir.file("custom.reg")};

    QString Stored(const char* name) const { return m_store.GetString(kKey, QString::fromLatin1(name), "<missing>"); }
};

void ExpectDefaults(const CustomCS& cs)
{
    EXPECT_EQ(cs.width, 1);
    EXPECT_EQ(cs.height, 1);
    EXPECT_EQ(cs.aspectNumerator, 1);
    EXPECT_EQ(cs.aspectDenominator, 1);
    EXPECT_EQ(cs.originX, 0);
    EXPECT_EQ(cs.originY, 0);
    EXPECT_EQ(cs.frameRate, 29.97f);
}

TEST_F(CustomCSTest, ConstructionCopyAndFlags)
{
    const CustomCS plain;
    ExpectDefaults(plain);
    EXPECT_STREQ(plain.GetName(), "");
    EXPECT_EQ(plain.GetIndex(), -1);
    EXPECT_EQ(plain.GetFlags(), 0u);
    EXPECT_TRUE(plain.IsEnabled());
    EXPECT_TRUE(plain.IsRemovable());

    CustomCS named("Studio A");
    EXPECT_STREQ(named.GetName(), "Studio A");
    named.SetIndex(4);
    named.SetFlags(CustomCS::kAspectGraphics, true);
    named.Enable(false);
    EXPECT_FALSE(named.IsEnabled());
    EXPECT_EQ(named.GetFlags(), 3u);
    EXPECT_TRUE(named.TestFlags(3));
    EXPECT_TRUE(named.TestFlags(0));
    named.SetFlags(CustomCS::kAspectGraphics, false);
    EXPECT_FALSE(named.TestFlags(3));
    named.width = 1920;

    const CustomCS copy(named);
    EXPECT_STREQ(copy.GetName(), "Studio A");
    EXPECT_EQ(copy.GetFlags(), named.GetFlags());
    EXPECT_EQ(copy.width, 1920);
    EXPECT_EQ(copy.GetIndex(), -1); // the index belongs to the list, not the standard

    CustomCS fixed(CustomCS::kDefaultName);
    EXPECT_FALSE(fixed.IsRemovable());
    fixed.SetName(nullptr);
    EXPECT_STREQ(fixed.GetName(), "");
    EXPECT_TRUE(fixed.IsRemovable());
}

TEST_F(CustomCSTest, MatchesComparesFlagsOnlyWithOtherCustomStandards)
{
    CustomCS a("a"), b("b");
    EXPECT_EQ(a.Matches(&b), 1); // names do not count
    b.SetFlags(CustomCS::kAspectGraphics, true);
    EXPECT_EQ(a.Matches(&b), 0);
    const CS plain = b; // a plain copy keeps only the CS fields
    EXPECT_EQ(a.Matches(&plain), 1);
    EXPECT_EQ(a.Matches(nullptr), 0);
    b.width = 2;
    EXPECT_EQ(plain.Matches(&b), 0);
}

TEST_F(CustomCSTest, SaveWritesTextInTheCLocale)
{
    // A user locale with a decimal comma must not leak into stored settings.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const bool haveComma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;

    CustomCS pal("PAL");
    static_cast<CS&>(pal) = PAL601;
    pal.SetFlags(CustomCS::kAspectGraphics, true);
    pal.Enable(false); // not stored
    EXPECT_TRUE(pal.Save(m_store, kKey));
    std::setlocale(LC_NUMERIC, previous.c_str());

    EXPECT_EQ(Stored("Width"), "720");
    EXPECT_EQ(Stored("Height"), "576");
    EXPECT_EQ(Stored("PixelAspect"), "1.067000");
    EXPECT_EQ(Stored("FPS"), "25.000000");
    EXPECT_EQ(Stored("AspectGraphics"), "1");
    if (!haveComma)
        GTEST_LOG_(INFO) << "no de_DE locale here; the C-locale check ran in the default locale";
}

TEST_F(CustomCSTest, RoundTripThroughTheStore)
{
    struct Case
    {
        CS standard;
        bool aspectGraphics;
    };
    const Case cases[] = {
        {NTSC601, false},
        {PAL_16x9, true},
        {HD1080I_60M, true},
        {HD720P_60M, false},
        {CS(1366, 768, 10667, 10000, 0, 0, 23.976f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.standard.width << " x " << c.standard.height << " at " << c.standard.frameRate);
        CustomCS saved("x");
        static_cast<CS&>(saved) = c.standard;
        saved.SetFlags(CustomCS::kAspectGraphics, c.aspectGraphics);
        ASSERT_TRUE(saved.Save(m_store, kKey));

        CustomCS loaded;
        EXPECT_TRUE(loaded.Load(m_store, kKey));
        EXPECT_TRUE(loaded.IsEqual(c.standard));
        EXPECT_EQ(loaded.frameRate, c.standard.frameRate); // 29.97 and 59.94 come back exactly
        EXPECT_EQ(loaded.TestFlags(CustomCS::kAspectGraphics), c.aspectGraphics);
    }

    // The same through the process's store.
    CustomCS saved;
    static_cast<CS&>(saved) = PAL601;
    ASSERT_TRUE(saved.Save(QStringLiteral("Test\\Standard")));
    CustomCS loaded;
    EXPECT_TRUE(loaded.Load(QStringLiteral("Test\\Standard")));
    EXPECT_TRUE(loaded.IsEqual(PAL601));
}

TEST_F(CustomCSTest, MissingKeyLeavesEverything)
{
    CustomCS cs;
    cs.SetFlags(CustomCS::kAspectGraphics, true);
    EXPECT_TRUE(cs.Load(m_store, QStringLiteral("No\\Such\\Key")));
    ExpectDefaults(cs);
    EXPECT_TRUE(cs.TestFlags(CustomCS::kAspectGraphics));
}

TEST_F(CustomCSTest, CorruptValuesKeepTheirProperty)
{
    // Each case spoils one value of a good record; that property keeps the
    // constructor's value and the others still load.
    enum Field { Width, Height, Aspect, Fps, Graphics };
    struct Case
    {
        const char* what;
        Field field;
        CRegistryStore::Value value;
    };
    const QString tooLong(2000, QLatin1Char('7'));
    const Case cases[] = {
        {"letters", Width, CRegistryStore::Value::FromString("wide")},
        {"empty", Height, CRegistryStore::Value::FromString("")},
        {"trailing text", Width, CRegistryStore::Value::FromString("720px")},
        {"zero width", Width, CRegistryStore::Value::FromString("0")},
        {"negative height", Height, CRegistryStore::Value::FromString("-576")},
        {"beyond 32 bits", Width, CRegistryStore::Value::FromString("99999999999")},
        {"too long", Height, CRegistryStore::Value::FromString(tooLong)},
        {"a number, not a string", Width, CRegistryStore::Value::FromDword(720)},
        {"binary", Fps, CRegistryStore::Value::FromBinary({0x32, 0x35})},
        {"expandable string", Fps, CRegistryStore::Value::FromExpandString("25")},
        {"decimal comma", Aspect, CRegistryStore::Value::FromString("1,067")},
        {"zero aspect", Aspect, CRegistryStore::Value::FromString("0")},
        {"negative aspect", Aspect, CRegistryStore::Value::FromString("-1.0")},
        {"nan aspect", Aspect, CRegistryStore::Value::FromString("nan")},
        {"huge aspect", Aspect, CRegistryStore::Value::FromString("1e300")},
        {"overflowing rate", Fps, CRegistryStore::Value::FromString("1e999")},
        {"infinite rate", Fps, CRegistryStore::Value::FromString("inf")},
        {"rate beyond float", Fps, CRegistryStore::Value::FromString("1e39")},
        {"zero rate", Fps, CRegistryStore::Value::FromString("0.0")},
        {"aspect reducing to zero", Aspect, CRegistryStore::Value::FromString("0.000001")},
        {"rate underflowing a float", Fps, CRegistryStore::Value::FromString("1e-50")},
        {"flag text", Graphics, CRegistryStore::Value::FromString("yes")},
    };
    const char* names[] = {"Width", "Height", "PixelAspect", "FPS", "AspectGraphics"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CustomCS good;
        static_cast<CS&>(good) = PAL601;
        good.SetFlags(CustomCS::kAspectGraphics, true);
        ASSERT_TRUE(good.Save(m_store, kKey));
        ASSERT_TRUE(m_store.SetValue(kKey, QString::fromLatin1(names[c.field]), c.value));

        CustomCS loaded;
        EXPECT_TRUE(loaded.Load(m_store, kKey));
        EXPECT_EQ(loaded.width, c.field == Width ? 1 : 720);
        EXPECT_EQ(loaded.height, c.field == Height ? 1 : 576);
        EXPECT_EQ(loaded.aspectNumerator, c.field == Aspect ? 1 : 1067);
        EXPECT_EQ(loaded.aspectDenominator, c.field == Aspect ? 1 : 1000);
        EXPECT_EQ(loaded.frameRate, c.field == Fps ? 29.97f : 25.0f);
        EXPECT_EQ(loaded.TestFlags(CustomCS::kAspectGraphics), c.field != Graphics);
    }
}

TEST_F(CustomCSTest, LenientButWholeNumbers)
{
    // Surrounding blanks and a sign are numbers still; "0" clears the flag.
    ASSERT_TRUE(m_store.SetString(kKey, "Width", " 1280 "));
    ASSERT_TRUE(m_store.SetString(kKey, "Height", "+720"));
    ASSERT_TRUE(m_store.SetString(kKey, "PixelAspect", "1"));
    ASSERT_TRUE(m_store.SetString(kKey, "FPS", "59.940000"));
    ASSERT_TRUE(m_store.SetString(kKey, "AspectGraphics", "0"));
    CustomCS cs;
    cs.SetFlags(CustomCS::kAspectGraphics, true);
    cs.Load(m_store, kKey);
    EXPECT_TRUE(cs.IsEqual(HD720P_60M));
    EXPECT_FALSE(cs.TestFlags(CustomCS::kAspectGraphics));
}

TEST(DisplayCSTest, MadeFromADisplayMode)
{
    struct Case
    {
        SDisplayMode mode;
        const char* name;
        bool aspectGraphics;
    };
    const Case cases[] = {
        {{32, 1920, 1080, 60, SDisplayMode::kScalingDefault}, "1920x1080 60Hz", true},
        {{32, 800, 600, 75, SDisplayMode::kScalingStretch}, " 800x 600 75Hz <=>", false},
        {{16, 1280, 720, 50, SDisplayMode::kScalingCentre}, "1280x 720 50Hz 1:1", true},
        {{32, 3840, 2160, 30, 7}, "3840x2160 30Hz", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DisplayCS display(c.mode);
        EXPECT_STREQ(display.GetName(), c.name);
        EXPECT_EQ(display.width, static_cast<int>(c.mode.width));
        EXPECT_EQ(display.height, static_cast<int>(c.mode.height));
        EXPECT_EQ(display.frameRate, static_cast<float>(c.mode.frequency));
        EXPECT_EQ(display.aspectNumerator, 1);
        EXPECT_EQ(display.aspectDenominator, 1);
        EXPECT_EQ(display.TestFlags(CustomCS::kAspectGraphics), c.aspectGraphics);
        EXPECT_EQ(display.GetBitsPerPixel(), static_cast<int>(c.mode.bitsPerPixel));
        EXPECT_FALSE(display.IsRemovable());
        EXPECT_EQ(display.GetDisplayMode(), c.mode);

        const DisplayCS copy(display);
        EXPECT_STREQ(copy.GetName(), c.name);
        EXPECT_EQ(copy.GetDisplayMode(), c.mode);
    }
}

TEST(DisplayCSTest, MatchesAndCompareMode)
{
    const SDisplayMode base{32, 1920, 1080, 60, SDisplayMode::kScalingDefault};
    const DisplayCS display(base);
    struct Case
    {
        const char* what;
        SDisplayMode other;
        int matches;
        int ignoringScaling;
    };
    const Case cases[] = {
        {"same", base, 1, 1},
        {"scaling differs", {32, 1920, 1080, 60, SDisplayMode::kScalingCentre}, 2, 1},
        {"depth differs", {16, 1920, 1080, 60, 0}, 0, 0},
        {"width differs", {32, 1280, 1080, 60, 0}, 0, 0},
        {"height differs", {32, 1920, 1200, 60, 0}, 0, 0},
        {"refresh differs", {32, 1920, 1080, 50, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DisplayCS other(c.other);
        EXPECT_EQ(display.Matches(&other), c.matches);
        EXPECT_EQ(display.CompareMode(c.other, 0), c.matches);
        EXPECT_EQ(display.CompareMode(c.other, DisplayCS::kIgnoreScaling), c.ignoringScaling);
    }
    EXPECT_EQ(display.Matches(nullptr), 0);

    // Against other kinds of standard it answers as a custom standard.
    CustomCS custom;
    static_cast<CS&>(custom) = display;
    EXPECT_EQ(display.Matches(&custom), 0); // flags differ ("AspectGraphics")
    custom.SetFlags(CustomCS::kAspectGraphics, true);
    EXPECT_EQ(display.Matches(&custom), 1);
    const CS plain = display;
    EXPECT_EQ(display.Matches(&plain), 1);

    EXPECT_TRUE(display.IsStandard(CS(1920, 1080, 1, 1, 0, 0, 60.0f)));
    EXPECT_FALSE(display.IsStandard(CS(1920, 1080, 1, 1, 0, 0, 59.94f)));
    EXPECT_FALSE(display.IsStandard(HD1080I_60M));
}

} // namespace
