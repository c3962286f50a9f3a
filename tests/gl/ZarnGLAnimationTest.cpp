// The renderer's field animations, escapes and register access, held
// against the simulated board's recorder: the blocks it receives byte for
// byte.

#include "gl/ZarnGLTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace orvia::test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(ZarnGLTest, TheEraseFrameIsFieldsOneToFour)
{
    void* animation = m_gl->CreateAnimation(m_context, 8);
    ASSERT_NE(animation, nullptr);
    m_board.TakeLines();
    EXPECT_TRUE(m_gl->AnimAddEraseFrame(m_context, animation));
    EXPECT_EQ(m_board.TakeLines(), (Lines{"pelAnimAddEraseFrame(" + SimPointer(m_context) + ", " +
                                          SimPointer(animation) + ", 4, {1 2 3 4})"}));
}

TEST_F(ZarnGLTest, EscapeBlocksAreSentByteForByte)
{
    void* animation = reinterpret_cast<void*>(uintptr_t{0x2040});
    const std::string context = SimPointer(m_context);
    m_gl->AnimDeleteFields(m_context, animation);
    m_gl->ScheduleKarvWrite(0x77, 0, nullptr);
    tagRegData writes[2] = {{0x10, 0xAB}, {0x11, 0xCD}};
    m_gl->ScheduleKarvWrite(0x78, 2, writes);
    EXPECT_EQ(m_board.TakeLines(), (Lines{
                                       "pelVgeEscape(" + context + ", {1 2040}, 8, 0, 0)",
                                       "pelVgeEscape(" + context + ", {4 77 0}, 12, 0, 0)",
                                       "pelVgeEscape(" + context + ", {4 78 2 10 AB 11 CD}, 28, 0, 0)",
                                   }));
}

// A negative or oversized count would announce more than the block holds:
// nothing is sent.
TEST_F(ZarnGLTest, ScheduledWritesWithABadCountSendNothing)
{
    tagRegData writes[1] = {{0x10, 0xAB}};
    m_gl->ScheduleKarvWrite(1, -1, writes);
    m_gl->ScheduleKarvWrite(1, INT_MIN, writes);
    m_gl->ScheduleKarvWrite(1, INT_MAX, writes);
    m_gl->ScheduleKarvWrite(1, INT_MAX / 8, writes);
    m_gl->ScheduleKarvWrite(1, 3, nullptr);
    EXPECT_TRUE(m_board.TakeLinesOf("pelVgeEscape").empty());
}

TEST_F(ZarnGLTest, ThePlayRecordTravelsByValue)
{
    uint32_t record[13];
    for (uint32_t i = 0; i < 13; ++i)
        record[i] = i + 1;
    char16_t name[] = u"clip";
    void* animation = m_gl->CreateAnimation(m_context, 2);
    m_board.TakeLines();
    EXPECT_TRUE(m_gl->AnimPlay(m_context, animation, record, name));
    EXPECT_EQ(m_board.TakeLines(), (Lines{"pelAnimPlay(" + SimPointer(m_context) + ", " + SimPointer(animation) +
                                          ", {1 2 3 4 5 6 7 8 9 A B C D}, " + SimPointer(name) + ")"}));
    m_board.Set("result:pelAnimPlay", 0);
    EXPECT_TRUE(m_gl->AnimPlay(m_context, animation, record, name)) << "reports only that the board was reached";
    m_board.TakeLines();
    EXPECT_FALSE(m_gl->AnimPlay(m_context, animation, nullptr, name));
    EXPECT_TRUE(m_board.TakeLines().empty());
}

TEST_F(ZarnGLTest, OneValueFieldsAreRecordsOfValueAndId)
{
    void* animation = m_gl->CreateAnimation(m_context, 2);
    unsigned int ids[2] = {5, 6};
    const std::string prefix = "pelAnimAddField(" + SimPointer(m_context) + ", " + SimPointer(animation);
    m_board.TakeLines();
    EXPECT_EQ(m_gl->AnimAddField(m_context, animation, 2, ids, 9), 2);
    EXPECT_EQ(m_gl->AnimAddField(m_context, animation, 0, ids, 9), 0);
    EXPECT_EQ(m_board.TakeLines(), (Lines{prefix + ", 2, {9 5 9 6})", prefix + ", 0, {})"}));
}

TEST_F(ZarnGLTest, RegisterAndMixerCallsPassTheirValuesInOrder)
{
    const std::string context = SimPointer(m_context);
    EXPECT_TRUE(m_gl->SetKarvRegister(m_context, 0x20, 0x55, 1));
    uint32_t value = 0;
    EXPECT_TRUE(m_gl->GetKarvRegister(m_context, 0x20, &value));
    EXPECT_EQ(value, 0x55u);
    EXPECT_TRUE(m_gl->MixerControl(m_context, 1, 2, 3, 4));
    EXPECT_TRUE(m_gl->ChannelControl(m_context, 5, 6, 7));
    EXPECT_TRUE(m_gl->AlternateSource(m_context, 8, 1));
    EXPECT_TRUE(m_gl->EnableWipeBuffer(m_context, 9, 0));
    EXPECT_EQ(m_gl->GetVGESlot(m_context), 2);
    const Lines lines = m_board.TakeLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "pelSetKarvRegister(" + context + ", 32, 85, 1)");
    EXPECT_EQ(lines[2], "pelMixerControl(" + context + ", 1, 2, 3, 4)");
    EXPECT_EQ(lines[3], "pelChannelOutControl(" + context + ", 5, 6, 7)");
    EXPECT_EQ(lines[4], "pelAlternateSource(" + context + ", 8, 1)");
    EXPECT_EQ(lines[5], "pelEnableWipeBuffer(" + context + ", 9, 0)");
    m_board.Set("result:pelMixerControl", 0);
    EXPECT_FALSE(m_gl->MixerControl(m_context, 1, 2, 3, 4));
}

TEST_F(ZarnGLTest, StoppingVideoTexturesReportsTheBoardsError)
{
    EXPECT_TRUE(m_gl->VidTexStopStreamingPEL());
    m_board.Set("glError", GL_INVALID_VALUE);
    EXPECT_FALSE(m_gl->VidTexStopStreamingPEL());
    EXPECT_EQ(m_board.TakeLinesOf("glVidTexStopStreamingPEL").size(), 2u);
}

TEST_F(LeanZarnGLTest, MissingAnimationEntriesGiveTheirDefaults)
{
    EXPECT_EQ(m_gl->GetVGESlot(m_context), -1);
    EXPECT_TRUE(m_gl->DeleteAnimation(m_context, nullptr));
    unsigned int ids[3] = {1, 2, 3};
    EXPECT_EQ(m_gl->AnimAddField(m_context, nullptr, 3, ids, 0), 3) << "hands back its count";
    EXPECT_FALSE(m_gl->VidTexStopStreamingPEL()) << "GetError answers 0x502 without glGetError";
}

} // namespace
} // namespace orvia::test
