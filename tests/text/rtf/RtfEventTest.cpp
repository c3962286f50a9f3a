// Events and embedded objects of the RTF reader: anchors, frame offsets,
// immediate and queued events, trans texts, img/flip/mov records and inva,
// and the speed table.

#include "RecordingRtfSink.h"

#include "text/rtf/RtfParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvia::test {
namespace {

using Lines = std::vector<std::string>;

Lines EventsOf(std::string_view rtf, const char* kinds = "QDO")
{
    RecordingRtfSink sink;
    CRtfParser parser(&sink);
    EXPECT_EQ(parser.Parse(rtf), CRtfParser::kOk) << rtf;
    return sink.Lines(kinds);
}

TEST(RtfEventTest, EventWordsMakeEventsOfTheirKind)
{
    const struct
    {
        const char* rtf;
        Lines lines;
    } cases[] = {
        {"\\trans Hello;", {"Q0,0,k2,'Hello',r0"}},
        {"\\now\\pause", {"D-1,0,k3,2147483647,r0"}},
        {"\\pause", {"Q0,0,k3,2147483647,r0"}},
        {"\\pause25", {"Q0,0,k3,25,r0"}},
        {"\\end5", {"Q0,0,k3,-1,r0"}},
        {"\\resume7", {"D-1,0,k3,0,r0"}},
        {"\\speed5\\rate3\\event9", {"Q0,0,k4,5,r0", "Q0,0,k5,3,r0", "Q0,0,k1,9,r0"}},
        {"\\t3", {"D-1,0,k6,3,r0"}},
        {"\\flush\\clear", {"D-1,0,k7,0,r0", "D-1,0,k7,1,r0"}},
        {"\\x-10\\y20", {"D-1,0,k8,-10,r0", "D-1,0,k9,20,r0"}},
        {"\\loop\\loop0", {"D-1,0,k10,1,r0", "D-1,0,k10,0,r0"}},
        {"\\bkgx1\\bkgy2\\bkgz3", {"D-1,0,k12,1,r0", "D-1,0,k13,2,r0", "D-1,0,k14,3,r0"}},
        {"\\now\\speed2", {"D-1,0,k4,2,r0"}},
        {"\\lang1037\\event1", {"Q0,0,k1,1,r1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventsOf(c.rtf), c.lines) << c.rtf;
}

TEST(RtfEventTest, AnchorsAndFrameOffsetsStayUntilChanged)
{
    EXPECT_EQ(EventsOf("\\lon\\offset5\\event7{\\event8}\\tat\\event9\\offset-3\\mat\\offset4\\event1\\loff\\event2"),
              (Lines{"Q0,5,k1,7,r0", "Q0,5,k1,8,r0", "Q7,0,k1,9,r0", "Q11,4,k1,1,r0", "Q1,0,k1,2,r0"}));
    const char* anchors[] = {"lon", "loff", "lmid", "lat", "ton", "toff", "tmid", "tat", "mon", "moff", "mmid", "mat"};
    for (int i = 0; i < 12; ++i) {
        const std::string rtf = std::string("\\") + anchors[i] + "\\event1";
        EXPECT_EQ(EventsOf(rtf), Lines{"Q" + std::to_string(i) + ",0,k1,1,r0"}) << rtf;
    }
}

TEST(RtfEventTest, EventsComeInTheReadersOrderBetweenTextRuns)
{
    EXPECT_EQ(EventsOf("ab\\ton\\offset2\\pause cd{\\trans Go;}ef\\par\\t1 g", "TQD"),
              (Lines{"Tab", "Q4,2,k3,2147483647,r0", "Tcd", "Q4,2,k2,'Go',r0", "Tef", "D-1,2,k6,1,r0", "T\rg"}));
}

TEST(RtfEventTest, TemplateFieldSendsTheFormatAgain)
{
    RecordingRtfSink sink;
    sink.fonts[-1] = MakeFont("Arial", 50);
    CRtfParser parser(&sink);
    EXPECT_EQ(parser.Parse("a\\t2 b"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("FTD"), (Lines{"FArial,h50,w400,i0,u0,c0,p0", "Ta", "D-1,0,k6,2,r0",
                                        "FArial,h50,w400,i0,u0,c0,p0", "Tb"}));
}

TEST(RtfEventTest, TransTexts)
{
    const struct
    {
        std::string rtf;
        Lines lines;
    } cases[] = {
        {"{\\trans Hello;}x", {"Q0,0,k2,'Hello',r0", "Tx"}},
        {"\\trans ;", {"Q0,0,k2,'',r0"}},
        {"\\trans " + std::string(40, 'z') + ";", {"Q0,0,k2,'" + std::string(31, 'z') + "',r0"}},
        {"\\ansicpg1251\\trans \\'e0\\'e1;", {"Q0,0,k2,'\xd0\xb0\xd0\xb1',r0"}},
        {"\\trans a\\speed3 b;", {"Q0,0,k4,3,r0", "Q0,0,k2,'b',r0"}},
        {"\\now\\trans Go;", {"D-1,0,k2,'Go',r0"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventsOf(c.rtf, "QDT"), c.lines) << c.rtf;
}

TEST(RtfEventTest, RefusedEventsAreNotKept)
{
    RecordingRtfSink sink;
    sink.queueResult = E_FAIL;
    CRtfParser parser(&sink);
    EXPECT_EQ(parser.Parse("\\event1\\pause"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("Q").size(), 2u);
    EXPECT_TRUE(sink.queued.empty());
}

TEST(RtfEventTest, ObjectsAndInvalidate)
{
    const struct
    {
        std::string rtf;
        Lines lines;
    } cases[] = {
        {"{\\img pic.png;}", {"O0,pic.png,i0"}},
        {"\\flip book.flb;x", {"O1,book.flb,i0", "Tx"}},
        {"{\\mov clip.mov;}\\inva1", {"O2,clip.mov,i0", "O0,,i1"}},
        {"\\inva0", {"O0,,i0"}},
        {"\\inva", {"O0,,i0"}},
        {"{\\mov\\inva1 c.mov;}", {"O2,,i1", "O2,c.mov,i1"}},
        {"{\\img " + std::string(300, 'p') + ";}", {"O0," + std::string(255, 'p') + ",i0"}},
        {"{\\img a\\'41.png;}", {"O0,aA.png,i0"}},
        {"{\\img unfinished}}", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventsOf(c.rtf, "OT"), c.lines) << c.rtf;
}

TEST(RtfEventTest, ObjectsFollowTheirCharacterFormat)
{
    RecordingRtfSink sink;
    CRtfParser parser(&sink);
    EXPECT_EQ(parser.Parse("{\\b\\img a.png;}\\i\\inva1"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("FO"), (Lines{"F,h0,w700,i0,u0,c0,p0", "O0,a.png,i0", "O0,,i1"}));
}

TEST(RtfEventTest, SpeedTableClamps)
{
    const struct
    {
        int64_t speed;
        double rate;
    } cases[] = {
        {-1000000000000, 0.0}, {-1, 0.0}, {0, 0.0}, {1, 0.25}, {2, 0.5}, {3, 1.0}, {4, 2.0}, {5, 4.0},
        {6, 8.0}, {7, 12.0}, {8, 16.0}, {9, 20.0}, {10, 24.0}, {11, 24.0}, {1000000000000, 24.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRtfParser::SpeedRate(c.speed), c.rate) << c.speed;
}

TEST(RtfEventTest, ImmediateEvents)
{
    EXPECT_FALSE(CRtfParser::IsImmediateEvent(kRtfEventEvent, 0, 0));
    EXPECT_FALSE(CRtfParser::IsImmediateEvent(kRtfEventTrans, 0, 11));
    EXPECT_FALSE(CRtfParser::IsImmediateEvent(kRtfEventPause, -1, 0));
    EXPECT_TRUE(CRtfParser::IsImmediateEvent(kRtfEventPause, 0, 0));
    EXPECT_FALSE(CRtfParser::IsImmediateEvent(kRtfEventRate, 3, 4));
    EXPECT_TRUE(CRtfParser::IsImmediateEvent(kRtfEventRate, 3, kRtfAnchorNow));
    for (int32_t kind = kRtfEventTemplate; kind <= kRtfEventBackgroundZ; ++kind)
        EXPECT_TRUE(CRtfParser::IsImmediateEvent(kind, 0, 0)) << kind;
}

} // namespace
} // namespace orvia::test
