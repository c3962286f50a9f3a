// The renderer's video input/output, video type and time code, held against
// the simulated board's recorder and knobs.

#include "gl/ZarnGLTestSupport.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(ZarnGLTest, TheVideoTypeGivesRateInterlaceAndSegmentedFrames)
{
    struct Case
    {
        int type;
        bool interlaced;
        bool segmented;
        float rate;
    };
    const Case cases[] = {
        {0, true, false, 29.97f}, {1, true, false, 25.0f},  {2, false, false, 29.97f},
        {3, true, false, 29.97f}, {4, false, true, 24.0f},  {9, false, false, 29.97f},
    };
    for (const Case& c : cases) {
        m_board.Set("videoType", c.type);
        EXPECT_EQ(m_gl->GetVideoType(), c.type);
        EXPECT_EQ(m_gl->Interlaced(), c.interlaced) << c.type;
        EXPECT_EQ(m_gl->SegmentFrame(), c.segmented) << c.type;
        EXPECT_FLOAT_EQ(m_gl->GetFrameRate(), c.rate) << c.type;
    }
}

TEST_F(ZarnGLTest, TheFrameRateOfAFreshObjectAsksForTheVideoTypeFirst)
{
    m_board.Set("videoType", 1);
    EXPECT_EQ(m_zarn->CachedVideoType(), -1);
    EXPECT_FALSE(m_gl->Interlaced()) << "not read yet";
    EXPECT_FLOAT_EQ(m_gl->GetFrameRate(), 25.0f);
    EXPECT_EQ(m_board.TakeLinesOf("pelGetVideoType").size(), 1u);
    EXPECT_FLOAT_EQ(m_gl->GetFrameRate(), 25.0f);
    EXPECT_TRUE(m_board.TakeLinesOf("pelGetVideoType").empty()) << "read once";
}

TEST_F(LeanZarnGLTest, WithoutTheVideoTypeEntryTheRateIsNtsc)
{
    EXPECT_FLOAT_EQ(m_gl->GetFrameRate(), 29.97f);
    EXPECT_EQ(m_gl->GetVideoType(), -1);
}

// The video input/output entries succeed only when they answer exactly 1.
TEST_F(ZarnGLTest, VideoSettersSucceedOnlyOnAnAnswerOfOne)
{
    struct Case
    {
        const char* entry;
        bool (*call)(CGL&);
    };
    const Case cases[] = {
        {"pelSetVideoStandard", [](CGL& gl) { return gl.VideoStandard(3); }},
        {"pelSetReferenceSelect", [](CGL& gl) { return gl.ReferenceSelect(1); }},
        {"pelSetAnalogOutput", [](CGL& gl) { return gl.AnalogOutput(2); }},
        {"pelSetAnalogSync", [](CGL& gl) { return gl.AnalogSync(2); }},
        {"pelSetVideoOutput", [](CGL& gl) { return gl.VideoOutput(1, 5); }},
        {"pelSetSlotDelay", [](CGL& gl) { return gl.SlotDelay(2u, 7u); }},
        {"pelSetVideoIOHDelay", [](CGL& gl) { return gl.VideoIOHDelay(5u, pelBitopOr); }},
        {"pelSetVideoIOVDelay", [](CGL& gl) { return gl.VideoIOVDelay(6u, pelBitopOr); }},
        {"pelSetVideoIOCSR", [](CGL& gl) { return gl.VideoIOCSR(0x10u, pelBitopSet); }},
        {"pelVideoIOTimecodeSync", [](CGL& gl) { return gl.VideoIOTimecodeSync(); }},
        {"pelVideoIOReset", [](CGL& gl) { return gl.VideoIOReset(); }},
        {"pelVideoIOSaveRegistry", [](CGL& gl) { return gl.VideoIOSaveRegistry(); }},
        {"pelSetRegister", [](CGL& gl) { return gl.VideoIOSetRegister(0x40u, 9u); }},
    };
    for (const Case& c : cases) {
        const std::string knob = std::string("result:") + c.entry;
        for (long long answer : {1LL, 2LL, 0LL, -1LL}) {
            m_board.Set(knob.c_str(), answer);
            EXPECT_EQ(c.call(*m_gl), answer == 1) << c.entry << " answering " << answer;
            EXPECT_EQ(m_board.TakeLinesOf(c.entry).size(), 1u) << c.entry;
        }
    }
}

TEST_F(ZarnGLTest, GettersFillTheirOutputAndRefuseNull)
{
    m_board.Set("videoStandard", 7);
    m_board.Set("csr", 0x48);
    m_board.Set("register:64", 0x1234);
    m_board.Set("slotDelay:2", 11);
    int standard = 0;
    uint32_t csr = 0;
    uint32_t reg = 0;
    uint32_t delay = 0;
    EXPECT_TRUE(m_gl->VideoStandard(&standard));
    EXPECT_TRUE(m_gl->VideoIOCSR(&csr));
    EXPECT_TRUE(m_gl->VideoIOGetRegister(64u, &reg));
    EXPECT_TRUE(m_gl->SlotDelay(2u, &delay));
    EXPECT_EQ(standard, 7);
    EXPECT_EQ(csr, 0x48u);
    EXPECT_EQ(reg, 0x1234u);
    EXPECT_EQ(delay, 11u);
    m_board.TakeLines();

    // Null pointers are refused before the board is called.
    EXPECT_FALSE(m_gl->VideoStandard(static_cast<int*>(nullptr)));
    EXPECT_FALSE(m_gl->ReferenceSelect(static_cast<int*>(nullptr)));
    EXPECT_FALSE(m_gl->AnalogOutput(static_cast<int*>(nullptr)));
    EXPECT_FALSE(m_gl->AnalogSync(static_cast<int*>(nullptr)));
    EXPECT_FALSE(m_gl->VideoOutput(1, static_cast<int*>(nullptr)));
    EXPECT_FALSE(m_gl->SlotDelay(1u, static_cast<uint32_t*>(nullptr)));
    EXPECT_FALSE(m_gl->VideoIOCSR(static_cast<uint32_t*>(nullptr)));
    EXPECT_FALSE(m_gl->VideoIOHDelay(static_cast<uint32_t*>(nullptr)));
    EXPECT_FALSE(m_gl->VideoIOVDelay(static_cast<uint32_t*>(nullptr)));
    EXPECT_FALSE(m_gl->VideoIOGetRegister(1u, nullptr));
    EXPECT_FALSE(m_gl->GetTimeCode(m_context, static_cast<uint32_t*>(nullptr)));
    EXPECT_FALSE(m_gl->GetKarvRegister(m_context, 1u, nullptr));
    EXPECT_TRUE(m_board.TakeLines().empty());
}

TEST_F(ZarnGLTest, DelayWritesPassTheValueAlone)
{
    EXPECT_TRUE(m_gl->VideoIOHDelay(5u, pelBitopXor));
    EXPECT_TRUE(m_gl->VideoIOVDelay(6u, pelBitopAnd));
    EXPECT_TRUE(m_gl->VideoIOCSR(0x90u, pelBitopOr));
    EXPECT_EQ(m_board.TakeLines(),
              (Lines{"pelSetVideoIOHDelay(5)", "pelSetVideoIOVDelay(6)", "pelSetVideoIOCSR(144, 1)"}));
}

TEST_F(ZarnGLTest, TheFlagEntriesCountOnlyAFlagOfOne)
{
    for (long long flag : {0LL, 1LL, 2LL}) {
        m_board.Set("isHD", flag);
        m_board.Set("isSDRevC", flag);
        m_board.Set("result:pelVideoIOIsHD", 0);
        EXPECT_EQ(m_gl->VideoIOIsHD(), flag == 1) << flag;
        EXPECT_EQ(m_gl->VideoIOIsSDRevC(), flag == 1) << flag;
    }
}

// Keyer flags: 0x1 and 0x4 the wanted states of the first and second keyer,
// 0x2 and 0x8 keep them; the CSR bits are 0x8 and 0x40000000.
TEST_F(ZarnGLTest, KeyerAndShaperChangeOnlyTheirCsrBits)
{
    struct Case
    {
        uint32_t before;
        int flags;
        uint32_t after;
    };
    const Case cases[] = {
        {0x00000000u, 0x5, 0x40000008u},
        {0x40000008u, 0x0, 0x00000000u},
        {0x00000008u, 0x2 | 0x4, 0x40000008u},
        {0x00000000u, 0x2 | 0x4, 0x40000000u},
        {0x40000000u, 0x1 | 0x8, 0x40000008u},
        {0x40000001u, 0xA, 0x40000001u},
        {0x12340000u, 0x1, 0x12340008u},
    };
    for (const Case& c : cases) {
        m_board.Set("csr", c.before);
        m_board.TakeLines();
        EXPECT_TRUE(m_gl->VideoIOKeyerEnable(c.flags));
        EXPECT_EQ(static_cast<uint32_t>(m_board.Knob("csr")), c.after) << std::hex << c.before << " " << c.flags;
        EXPECT_EQ(m_board.TakeLinesOf("pelSetVideoIOCSR").size(), 1u) << "written back even when unchanged";
    }
    m_board.Set("csr", 0x40000008);
    EXPECT_EQ(m_gl->VideoIOKeyerEnable(), 0x3);
    m_board.Set("csr", 0x8);
    EXPECT_EQ(m_gl->VideoIOKeyerEnable(), 0x1);

    m_board.Set("csr", 0x1);
    EXPECT_TRUE(m_gl->VideoIOShaperEnable(true));
    EXPECT_EQ(m_board.Knob("csr"), 0x91);
    EXPECT_TRUE(m_gl->VideoIOShaperEnable());
    EXPECT_TRUE(m_gl->VideoIOShaperEnable(false));
    EXPECT_EQ(m_board.Knob("csr"), 0x1);
    EXPECT_FALSE(m_gl->VideoIOShaperEnable());
    m_board.Set("csr", 0x10);
    EXPECT_TRUE(m_gl->VideoIOShaperEnable()) << "any shaper bit";
}

TEST_F(ZarnGLTest, KeyerAndShaperWriteNothingWhenTheCsrCannotBeRead)
{
    m_board.Set("result:pelGetVideoIOCSR", 0);
    m_board.TakeLines();
    EXPECT_FALSE(m_gl->VideoIOKeyerEnable(0x5));
    EXPECT_FALSE(m_gl->VideoIOShaperEnable(true));
    EXPECT_EQ(m_gl->VideoIOKeyerEnable(), 0);
    EXPECT_FALSE(m_gl->VideoIOShaperEnable());
    EXPECT_TRUE(m_board.TakeLinesOf("pelSetVideoIOCSR").empty());
}

TEST_F(ZarnGLTest, TimeCodeTravelsAsThePackedWord)
{
    EXPECT_TRUE(m_gl->SetTimeCode(m_context, static_cast<uint32_t>(0x01020304)));
    EXPECT_EQ(m_board.TakeLines(), (Lines{"pelSetTimeCode(" + SimPointer(m_context) + ", 16909060)"}));
    EXPECT_TRUE(m_gl->SetTimeCode(m_context, 10, 59, 30, 12));
    uint32_t packed = 0;
    EXPECT_TRUE(m_gl->GetTimeCode(m_context, &packed));
    EXPECT_EQ(packed, 0x10593012u);
    unsigned char h = 0, m = 0, s = 0, f = 0;
    EXPECT_TRUE(m_gl->GetTimeCode(m_context, &h, &m, &s, &f));
    EXPECT_EQ(h, 10);
    EXPECT_EQ(m, 59);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(f, 12);
    m_board.Set("result:pelSetTimeCode", 0);
    EXPECT_FALSE(m_gl->SetTimeCode(m_context, 1, 2, 3, 4));
    EXPECT_FALSE(m_gl->SetTimeCode(m_context, static_cast<uint32_t>(0x01020304)));
}

// Without pelSetTimeCode the two forms answer differently, as callers of
// each expect.
TEST_F(LeanZarnGLTest, TheMissingSetTimeCodeEntryAnswersEachFormItsOwnWay)
{
    EXPECT_TRUE(m_gl->SetTimeCode(m_context, 1, 2, 3, 4));
    EXPECT_FALSE(m_gl->SetTimeCode(m_context, static_cast<uint32_t>(0x01020304)));
    EXPECT_TRUE(m_gl->HasVideoInput()) << "without pelVgeFeature";
    unsigned char h = 9;
    uint32_t packed = 5;
    EXPECT_TRUE(m_gl->GetTimeCode(m_context, &packed)) << "pelGetTimeCode is there";
    EXPECT_TRUE(m_gl->GetTimeCode(m_context, &h, nullptr, nullptr, nullptr));
}

TEST_F(ZarnGLTest, VideoInputIsAskedOfTheCurrentContext)
{
    EXPECT_TRUE(m_gl->HasVideoInput());
    m_board.Set("result:pelVgeFeature", 0);
    EXPECT_FALSE(m_gl->HasVideoInput());
    EXPECT_EQ(m_board.TakeLinesOf("pelVgeFeature"),
              (Lines{"pelVgeFeature(" + SimPointer(m_context) + ", 1)", "pelVgeFeature(" + SimPointer(m_context) + ", 1)"}));
}

} // namespace
} // namespace orvia::test
