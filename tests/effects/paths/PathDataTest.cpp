// The path data container, its add operations and its byte stream.

#include "PathStreamBytes.h"

#include "effects/paths/FxData.h"
#include "effects/paths/FxOp.h"
#include "effects/paths/PathByteWriter.h"
#include "effects/paths/PathCodes.h"
#include "effects/paths/XxStringOp.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::paths;
using orvia::test::paths::StreamBytes;

const CFxOp& SegmentAt(const CXxData& data, size_t index)
{
    const auto* op = dynamic_cast<const CFxOp*>(data.GetOp(index));
    EXPECT_NE(op, nullptr);
    return *op;
}

TEST(PathStream, EmptyStreamLoadsIntoEmptyContainer)
{
    const auto stream = StreamBytes().Header().U32(0).U32(0).bytes;
    CFxData data;
    data.AddArc(0, 0, 1, 1, 0, 0, 90);
    EXPECT_EQ(data.LoadFromBuffer(stream.data(), stream.size()), 0);
    EXPECT_EQ(data.GetOpCount(), 0u);
    // Clear took the empty string at index 0 as well.
    EXPECT_EQ(data.GetStringCount(), 0u);
}

TEST(PathStream, ReadsStringsAndSegmentsOfBothVersions)
{
    for (uint32_t version : {2u, 3u}) {
        const auto stream = StreamBytes()
                                .Header(version)
                                .U32(2)
                                .String(0, {})
                                .String(2, {u'h', u'i'})
                                .U32(1)
                                .Segment(4, {1, 2, 3, 4, 5, 6, 7}, 1, 5)
                                .bytes;
        CFxData data;
        ASSERT_EQ(data.LoadFromBuffer(stream.data(), stream.size()), 0) << version;
        ASSERT_EQ(data.GetStringCount(), 2u);
        EXPECT_TRUE(data.GetString(0)->Text().empty());
        EXPECT_EQ(data.GetString(1)->Text(), u"hi");
        ASSERT_EQ(data.GetOpCount(), 1u);
        const CFxOp& op = SegmentAt(data, 0);
        EXPECT_EQ(op.Kind(), 4);
        EXPECT_FLOAT_EQ(op.Param(kEnd), 7.0f);
        EXPECT_EQ(op.Axis(), 1u);
        EXPECT_EQ(op.Join(), 5u);
        EXPECT_EQ(data.FindString(u"hi", false), 1);
    }
}

TEST(PathStream, RefusesBadStreamsWithTheirCodes)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t code;
    };
    const auto good = StreamBytes().Header().U32(0).U32(1).Segment(0, {1, 2, 3, 0, 0, 0, 1}, 0, 6).bytes;
    std::vector<uint8_t> extra = good;
    extra.push_back(0);
    std::vector<uint8_t> shortSegment(good.begin(), good.end() - 1);
    const std::vector<Case> cases = {
        {"one byte after the last record", extra, PATH_E_BADDATA},
        {"a segment cut short", shortSegment, PATH_E_BADDATA},
        {"fewer than eight bytes", {0xDA, 0xD0, 0xDA}, PATH_E_BADDATA},
        {"wrong magic", StreamBytes().U32(0xD0DAD0DB).U32(3).U32(1).U32(0).U32(0).bytes, PATH_E_BADDATA},
        {"version 4", StreamBytes().Header(4).U32(0).U32(0).bytes, PATH_E_BADDATA},
        {"third word not 1", StreamBytes().U32(0xD0DAD0DA).U32(3).U32(2).U32(0).U32(0).bytes, PATH_E_BADDATA},
        {"negative string length", StreamBytes().Header().U32(1).String(-1, {}).U32(0).bytes, PATH_E_BADDATA},
        {"string longer than the stream", StreamBytes().Header().U32(1).String(0x7FFFFFFF, {}).bytes, PATH_E_BADDATA},
        {"string record of kind 1", StreamBytes().Header().U32(1).U32(1).U32(0).U32(0).U32(0).bytes, PATH_E_BADDATA},
        {"segment kind 7", StreamBytes().Header().U32(0).U32(1).Segment(7, {0, 0, 0, 0, 0, 0, 0}, 0, 6).bytes,
         PATH_E_OUTOFMEMORY},
        {"kind word differs above its low byte",
         StreamBytes().Header().U32(0).U32(1).Segment(0x104, {0, 0, 0, 0, 0, 0, 0}, 0, 6).bytes, PATH_E_BADDATA},
        {"more segments counted than given", StreamBytes().Header().U32(0).U32(5).bytes, PATH_E_BADDATA},
    };
    for (const Case& c : cases) {
        CFxData data;
        EXPECT_EQ(data.LoadFromBuffer(c.bytes.data(), c.bytes.size()), c.code) << c.what;
    }
}

TEST(PathStream, RecordsBeforeAFailureStay)
{
    const auto stream = StreamBytes()
                            .Header()
                            .U32(0)
                            .U32(2)
                            .Segment(5, {1, 2, 3, 4, 0, 9, 9}, 0, 6)
                            .Segment(9, {0, 0, 0, 0, 0, 0, 0}, 0, 6)
                            .bytes;
    CFxData data;
    EXPECT_EQ(data.LoadFromBuffer(stream.data(), stream.size()), PATH_E_OUTOFMEMORY);
    EXPECT_EQ(data.GetOpCount(), 1u);
}

TEST(PathStream, WrittenStreamReadsBackAsAByteArray)
{
    CFxData data;
    data.SetAxis(2);
    data.SetJoin(5);
    data.AddSine(1, 2, 3, 4, -1, 1);
    data.FindString(u"label", true);
    orvia::Variant value;
    CPathByteWriter writer(&value);
    ASSERT_EQ(data.Write(writer), 0);
    ASSERT_EQ(writer.ToVariant(), 0);
    ASSERT_EQ(value.Type(), orvia::VT_ARRAY | orvia::VT_UI1);
    std::vector<uint8_t> bytes;
    for (const orvia::Variant& element : value.Array()) {
        bytes.push_back(static_cast<uint8_t>(element.UInt64()));
    }
    // Header, two strings (the empty one and "label"), one 44-byte segment.
    EXPECT_EQ(bytes.size(), 16u + 12u + 12u + 10u + 4u + 44u);
    CFxData back;
    ASSERT_EQ(back.LoadFromBuffer(bytes.data(), bytes.size()), 0);
    ASSERT_EQ(back.GetOpCount(), 1u);
    EXPECT_EQ(SegmentAt(back, 0).Axis(), 2u);
    EXPECT_EQ(SegmentAt(back, 0).Join(), 5u);
    EXPECT_EQ(back.FindString(u"label", false), 1);
    // The writer handed its bytes over and forgot its target.
    EXPECT_EQ(writer.Size(), 0u);
    EXPECT_EQ(writer.ToVariant(), 0);
}

TEST(PathStream, WriterSpansSeveralBlocks)
{
    CFxData data;
    for (int i = 0; i < 40; ++i) {
        data.AddQuadratic(static_cast<float>(i), 0, 0, 0, 1);
    }
    orvia::Variant value;
    CPathByteWriter writer(&value);
    ASSERT_EQ(data.Write(writer), 0);
    EXPECT_GT(writer.Size(), 3 * CPathByteWriter::kBlockSize);
    ASSERT_EQ(writer.ToVariant(), 0);
    std::vector<uint8_t> bytes;
    for (const orvia::Variant& element : value.Array()) {
        bytes.push_back(static_cast<uint8_t>(element.UInt64()));
    }
    CFxData back;
    ASSERT_EQ(back.LoadFromBuffer(bytes.data(), bytes.size()), 0);
    ASSERT_EQ(back.GetOpCount(), 40u);
    EXPECT_FLOAT_EQ(SegmentAt(back, 39).Param(kXCenter), 39.0f);
}

TEST(PathData, AddOperationsStoreTheirParameters)
{
    CFxData data;
    ASSERT_EQ(data.AddPoint(10, 20, 5, 6, 45), 0);
    ASSERT_EQ(data.AddQuadratic(1, 2, 3, 4, 5), 0);
    ASSERT_EQ(data.AddCubic(1, 2, 3, 4, 5, 6), 0);
    ASSERT_EQ(data.AddCosine(1, 2, 3, 4, 5, 6), 0);
    ASSERT_EQ(data.AddArc(1, 2, 3, 4, 5, 6, 7), 0);
    struct Expect
    {
        int32_t kind;
        CFxOp::Params params;
    };
    const Expect expected[] = {
        {kPoint, {20, 45, 5, 6, 0, 10, 10}},   {kQuadratic, {1, 2, 3, 0, 0, 4, 5}},
        {kCubic, {1, 2, 3, 4, 0, 5, 6}},       {kCosine, {1, 2, 3, 4, 0, 5, 6}},
        {kArc, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CFxOp& op = SegmentAt(data, i);
        EXPECT_EQ(op.Kind(), expected[i].kind) << i;
        EXPECT_EQ(op.GetParams(), expected[i].params) << i;
        EXPECT_EQ(op.Axis(), 0u);
        EXPECT_EQ(op.Join(), 6u);
    }
    EXPECT_EQ(data.GetOp(5), nullptr);
}

TEST(PathData, RefusedAxisAndJoinChangeNothing)
{
    CFxData data;
    EXPECT_EQ(data.SetJoin(3), kPathInvalidArg);
    EXPECT_EQ(data.SetAxis(3), kPathInvalidArg);
    data.AddArc(0, 0, 1, 1, 0, 0, 90);
    EXPECT_EQ(SegmentAt(data, 0).Join(), 6u);
    EXPECT_EQ(SegmentAt(data, 0).Axis(), 0u);
    EXPECT_EQ(data.SetJoin(4), 0);
    EXPECT_EQ(data.SetAxis(1), 0);
    data.AddArc(0, 0, 1, 1, 0, 0, 90);
    EXPECT_EQ(SegmentAt(data, 1).Join(), 4u);
    EXPECT_EQ(SegmentAt(data, 1).Axis(), 1u);
}

TEST(PathData, CopyResetsAxisAndJoin)
{
    CFxData source;
    source.SetAxis(1);
    source.SetJoin(5);
    source.AddPoint(10, 20, 5, 6, 45);
    source.AddSine(1, 2, 3, 4, 5, 6);
    source.FindString(u"kept behind", true);
    CFxData copy(source);
    ASSERT_EQ(copy.GetOpCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(SegmentAt(copy, i).Axis(), 0u);
        EXPECT_EQ(SegmentAt(copy, i).Join(), 6u);
        EXPECT_EQ(SegmentAt(copy, i).GetParams(), SegmentAt(source, i).GetParams());
    }
    EXPECT_EQ(copy.GetStringCount(), 1u);
    EXPECT_EQ(copy.FindString(u"kept behind", false), -1);
}

} // namespace
