#include "gl/TexFilter.h"
#include "gl/TextureSize.h"

#include "platform/egl/GLHeaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

// A driver that records the texture parameters it is given and answers
// glGetError from a queue (GL_NO_ERROR once the queue is empty).
struct FakeDriver
{
    struct Call
    {
        unsigned name;
        double value;
    };
    std::vector<Call> parameters;
    std::deque<unsigned> errors;
    float maxAnisotropy = 16.0f;
    int anisotropyQueries = 0;
};

FakeDriver* g_driver = nullptr;

const CTexFilter::Calls kFakeCalls{
    [](unsigned int target, unsigned int name, int value) {
        EXPECT_EQ(target, static_cast<unsigned>(GL_TEXTURE_2D));
        g_driver->parameters.push_back({name, static_cast<double>(value)});
    },
    [](unsigned int target, unsigned int name, float value) {
        EXPECT_EQ(target, static_cast<unsigned>(GL_TEXTURE_2D));
        g_driver->parameters.push_back({name, value});
    },
    [](unsigned int name, float* values) {
        EXPECT_EQ(name, static_cast<unsigned>(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT));
        ++g_driver->anisotropyQueries;
        *values = g_driver->maxAnisotropy;
    },
    []() -> unsigned int {
        if (g_driver->errors.empty())
            return GL_NO_ERROR;
        const unsigned error = g_driver->errors.front();
        g_driver->errors.pop_front();
        return error;
    },
};

class TexFilterTest : public ::testing::Test
{
protected:
    void SetUp() override { g_driver = &m_driver; }
    void TearDown() override { g_driver = nullptr; }

    // The three parameters Apply sets, in order: min, mag, anisotropy.
    void ExpectApplied(unsigned minFilter, unsigned magFilter, double anisotropy)
    {
        const std::vector<FakeDriver::Call>& p = m_driver.parameters;
        ASSERT_GE(p.size(), 3u);
        const size_t n = p.size();
        EXPECT_EQ(p[n - 3].name, static_cast<unsigned>(GL_TEXTURE_MIN_FILTER));
        EXPECT_EQ(p[n - 3].value, minFilter);
        EXPECT_EQ(p[n - 2].name, static_cast<unsigned>(GL_TEXTURE_MAG_FILTER));
        EXPECT_EQ(p[n - 2].value, magFilter);
        EXPECT_EQ(p[n - 1].name, static_cast<unsigned>(GL_TEXTURE_MAX_ANISOTROPY_EXT));
        EXPECT_EQ(p[n - 1].value, anisotropy);
    }

    FakeDriver m_driver;
};

TEST_F(TexFilterTest, FilterCodes)
{
    struct Case
    {
        unsigned enumerant;
        unsigned code;
        unsigned readBack;
        bool mipmap;
    };
    const Case cases[] = {
        {GL_NEAREST, 1, GL_NEAREST, false},
        {GL_LINEAR, 2, GL_LINEAR, false},
        {GL_NEAREST_MIPMAP_NEAREST, 3, GL_NEAREST_MIPMAP_NEAREST, true},
        {GL_NEAREST_MIPMAP_LINEAR, 4, GL_NEAREST_MIPMAP_LINEAR, true},
        {GL_LINEAR_MIPMAP_NEAREST, 5, GL_LINEAR_MIPMAP_NEAREST, true},
        {GL_LINEAR_MIPMAP_LINEAR, 6, GL_LINEAR_MIPMAP_LINEAR, true},
        {GL_REPEAT, 0, GL_LINEAR, false}, // not a filter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enumerant);
        EXPECT_EQ(CTexFilter::CodeOf(c.enumerant), c.code);
        for (unsigned unit = 0; unit < 4; ++unit) {
            CTexFilter filter(0xFFFFFFFFu);
            filter.SetFilter(c.enumerant, unit);
            EXPECT_EQ(filter.GetFilter(unit), c.readBack);
            EXPECT_EQ(filter.IsMipmap(unit), c.mipmap);
            EXPECT_EQ((filter.GetPacked() >> (8 * unit)) & 7u, c.code);
            EXPECT_EQ(filter.GetPacked() | (7u << (8 * unit)), 0xFFFFFFFFu); // nothing else changed
        }
    }
    EXPECT_EQ(CTexFilter::EnumerantOf(0), static_cast<unsigned>(GL_LINEAR));
    EXPECT_EQ(CTexFilter::EnumerantOf(7), static_cast<unsigned>(GL_LINEAR));
}

TEST_F(TexFilterTest, UnitsAreSeparateBytes)
{
    CTexFilter filter;
    filter.SetFilter(GL_LINEAR_MIPMAP_LINEAR, 0);
    EXPECT_TRUE(filter.IsMipmap(0));
    EXPECT_EQ(filter.GetFilter(0), static_cast<unsigned>(GL_LINEAR_MIPMAP_LINEAR));
    EXPECT_FALSE(filter.IsMipmap(1)); // unit 1 unchanged
    EXPECT_EQ(filter.GetFilter(1), static_cast<unsigned>(GL_LINEAR));

    filter.SetMagFilter(GL_NEAREST, 1);
    EXPECT_EQ(filter.GetPacked(), 0x00000806u); // unit 0: code 6; unit 1: mag code 1 in bits 3-4
    EXPECT_EQ(*filter.GetUnitByte(1), 0x08);
    *filter.GetUnitByte(3) = 0x01; // the byte is the word's own storage
    EXPECT_EQ(filter.GetFilter(3), static_cast<unsigned>(GL_NEAREST));
    EXPECT_EQ(filter.GetUnitByte(4), nullptr);

    // A mipmap enumerant keeps only the two low bits of its code.
    filter.SetMagFilter(GL_LINEAR_MIPMAP_NEAREST, 2); // code 5 -> 1
    EXPECT_EQ(filter.GetMagFilter(2), static_cast<unsigned>(GL_NEAREST));
    filter.SetMagFilter(GL_LINEAR_MIPMAP_LINEAR, 2); // code 6 -> 2
    EXPECT_EQ(filter.GetMagFilter(2), static_cast<unsigned>(GL_LINEAR));
}

TEST_F(TexFilterTest, UnitFourAndAboveAreIgnored)
{
    CTexFilter filter(0x12345678u);
    filter.SetFilter(GL_NEAREST, 4);
    filter.SetMagFilter(GL_NEAREST, 7);
    filter.SetAnisotropy(8.0f, 4);
    EXPECT_EQ(filter.GetPacked(), 0x12345678u);
    EXPECT_EQ(filter.GetFilter(4), static_cast<unsigned>(GL_LINEAR));
    EXPECT_EQ(filter.GetMagFilter(4), static_cast<unsigned>(GL_LINEAR));
    EXPECT_FALSE(filter.IsMipmap(4));
    EXPECT_EQ(filter.GetAnisotropy(4), 1.0);
}

TEST_F(TexFilterTest, Anisotropy)
{
    struct Case
    {
        float maximum;
        unsigned stored;
        double readBack;
    };
    const Case cases[] = {
        {1.0f, 0, 1.0},   {2.0f, 1, 2.0},    {8.0f, 3, 8.0},     {128.0f, 7, 128.0},
        {2.8f, 1, 2.0},   {2.9f, 2, 4.0},    // log2 1.49 -> 1, 1.54 -> 2
        {0.25f, 0, 1.0},  {1000.0f, 7, 128.0}, // limited to 1..128
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        CTexFilter filter(0x0F0F0F0Fu);
        filter.SetAnisotropy(c.maximum, 2);
        EXPECT_EQ((filter.GetPacked() >> 21) & 7u, c.stored); // bits 5-7 of byte 2
        EXPECT_EQ(filter.GetPacked() & ~(7u << 21), 0x0F0F0F0Fu);
        EXPECT_EQ(filter.GetAnisotropy(2), c.readBack);
    }
    // No logarithm: the byte stays as it was.
    for (float bad : {0.0f, -4.0f, std::nanf(""), INFINITY}) {
        CTexFilter filter(0x60u);
        filter.SetAnisotropy(bad, 0);
        EXPECT_EQ(filter.GetPacked(), 0x60u) << bad;
    }
}

TEST_F(TexFilterTest, ApplyDefaultFilter)
{
    CTexFilter().Apply(0, kFakeCalls);
    ASSERT_EQ(m_driver.parameters.size(), 3u);
    ExpectApplied(GL_LINEAR, GL_LINEAR, 1.0);
    EXPECT_EQ(m_driver.anisotropyQueries, 0); // 1 needs no driver maximum
}

TEST_F(TexFilterTest, ApplyCases)
{
    struct Case
    {
        const char* what;
        unsigned unit;
        unsigned minFilter, magFilter;
        float anisotropy;
        float driverMaximum;
        std::deque<unsigned> errors;
        unsigned expectMin, expectMag;
        double expectAnisotropy;
    };
    const Case cases[] = {
        {"mipmapped, nearest magnification", 1, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, 4, 16, {},
         GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, 4},
        {"anisotropy above the driver's", 0, GL_LINEAR, GL_LINEAR, 16, 8, {}, GL_LINEAR, GL_LINEAR, 8},
        {"minification refused", 2, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR, 1, 16, {GL_INVALID_ENUM},
         GL_LINEAR, GL_LINEAR, 1},
        {"driver without the maximum", 3, GL_NEAREST, GL_NEAREST, 8, 16, {GL_NO_ERROR, GL_INVALID_ENUM},
         GL_NEAREST, GL_NEAREST, 1},
        {"driver maximum below 1", 0, GL_LINEAR, GL_LINEAR, 8, 0, {}, GL_LINEAR, GL_LINEAR, 1},
        {"unit 4 applies the defaults", 4, GL_NEAREST, GL_NEAREST, 8, 16, {}, GL_LINEAR, GL_LINEAR, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_driver = FakeDriver{};
        m_driver.maxAnisotropy = c.driverMaximum;
        m_driver.errors = c.errors;
        CTexFilter filter;
        const unsigned unit = c.unit < 4 ? c.unit : 0;
        filter.SetFilter(c.minFilter, unit);
        filter.SetMagFilter(c.magFilter, unit);
        filter.SetAnisotropy(c.anisotropy, unit);
        filter.Apply(c.unit, kFakeCalls);
        ExpectApplied(c.expectMin, c.expectMag, c.expectAnisotropy);
    }
}

TEST_F(TexFilterTest, ApplySendsAMipmapMagnificationAsItsBaseFilter)
{
    // A stored word may carry code 3 in the magnification bits, which the
    // driver would refuse for magnification.
    CTexFilter filter(3u << 3);
    EXPECT_EQ(filter.GetMagFilter(0), static_cast<unsigned>(GL_NEAREST_MIPMAP_NEAREST));
    filter.Apply(0, kFakeCalls);
    ExpectApplied(GL_LINEAR, GL_NEAREST, 1.0);
}

TEST(PowerOfTwoSizeTest, Sizes)
{
    struct Case
    {
        int width, height, divisor;
        STextureSize expected;
    };
    const Case cases[] = {
        {640, 480, 1, {1024, 512}},
        {5000, 1, 1, {4096, 1}},
        {-1, 10, 1, {0, 0}},
        {10, -1, 1, {0, 0}},
        {0, 1, 1, {1, 1}},
        {2, 3, 1, {2, 4}},
        {1024, 1025, 1, {1024, 2048}},
        {4096, 4097, 1, {4096, 4096}},
        {640, 480, 2, {512, 256}},
        {3, 1, 4, {1, 0}},
        {2147483647, 5, 1, {4096, 8}},
        {640, 480, 0, {0, 0}},  // no divisor
        {640, 480, -2, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " / " << c.divisor);
        EXPECT_EQ(PowerOfTwoSize(c.width, c.height, c.divisor), c.expected);
    }
}

} // namespace
