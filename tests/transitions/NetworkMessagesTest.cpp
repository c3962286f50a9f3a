// The bytes of the network-transition messages and their reader: the
// sizes and layouts of the wire, messages in any segmentation, and the
// streams the reader refuses.

#include "transitions/TransitionConditionName.h"
#include "transitions/network/NetworkMessageReader.h"
#include "transitions/network/NetworkMessages.h"
#include "transitions/rules/TransitionRule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orvia::transitions;

// Every record a reader gives for the bytes fed in segments of `segment`
// bytes (0: all at once); `alive` tells whether the stream was taken.
std::vector<NetworkQuery> ReadAll(const QByteArray& bytes, int segment, bool* alive = nullptr)
{
    CNetworkMessageReader reader;
    std::vector<NetworkQuery> records;
    const auto keep = [&records](NetworkQuery&& record) { records.push_back(std::move(record)); };
    bool taken = true;
    if (segment <= 0) {
        taken = reader.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()), keep);
    } else {
        for (qsizetype at = 0; at < bytes.size() && taken; at += segment) {
            const qsizetype size = std::min<qsizetype>(segment, bytes.size() - at);
            taken = reader.Feed(bytes.constData() + at, static_cast<std::size_t>(size), keep);
        }
    }
    if (alive) {
        *alive = taken;
    }
    return records;
}

QByteArray U32Bytes(uint32_t value)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

TEST(NetworkMessages, LayoutsAndSizesOfTheWire)
{
    const NetworkGuid guid = NetworkGuid::Create();
    const QByteArray rule = EncodeRuleQuery(QByteArray(100, 'x'), guid, 0x11);
    EXPECT_EQ(rule.left(4), QByteArray("\x01\x00\x00\x00", 4));
    EXPECT_EQ(rule.size(), 128);
    EXPECT_EQ(rule.right(4), U32Bytes(0x11));
    EXPECT_EQ(rule.mid(108, 16), QByteArray(reinterpret_cast<const char*>(guid.bytes.data()), 16));

    EXPECT_EQ(EncodeTransitionQuery(kTransitionQueryActivate, {}, {}, {}, kUnusedTransitionType, guid).size(), 36);
    EXPECT_EQ(EncodeComplexQuery(2, QByteArray(10, 'c'), guid, 1).size(), 42);
    EXPECT_EQ(EncodeEvaluationResponse(kEvaluationResponse, true, guid).size(), 21);
    EXPECT_EQ(EncodeEvaluationResponse(kComplexEvaluationResponse, false, guid).size(), 21);
    EXPECT_EQ(EncodeNoSceneResponse(guid).size(), 20);

    // A GUID's first three groups are little-endian on the wire.
    NetworkGuid fixed;
    fixed.bytes = {0x78, 0x56, 0x34, 0x12, 0x34, 0x12, 0x78, 0x56, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(fixed.Text(), QByteArray("{12345678-1234-5678-0102-030405060708}"));
}

TEST(NetworkMessages, ATransitionQueryReadsTheSameInAnySegments)
{
    const NetworkGuid guid = NetworkGuid::Create();
    const QByteArray bytes = EncodeTransitionQuery(kTransitionQueryAssignRole, "Out", "News", "FB1", 2, guid);
    for (const int segment : {0, 1, 3, 7}) {
        SCOPED_TRACE(segment);
        const std::vector<NetworkQuery> records = ReadAll(bytes, segment);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].type, kTransitionQueryAssignRole);
        EXPECT_EQ(records[0].transitionName, QByteArray("Out"));
        EXPECT_EQ(records[0].messageName, QByteArray("News"));
        EXPECT_EQ(records[0].frameBufferText, QByteArray("FB1"));
        EXPECT_EQ(records[0].transitionType, 2u);
        EXPECT_EQ(records[0].guid, guid);
    }
}

TEST(NetworkMessages, MessagesBackToBackAndEmptyTexts)
{
    const NetworkGuid first = NetworkGuid::Create();
    const NetworkGuid second = NetworkGuid::Create();
    const QByteArray bytes = EncodeTransitionQuery(kTransitionQueryActivate, {}, {}, {}, kUnusedTransitionType, first)
                           + EncodeEvaluationResponse(kEvaluationResponse, true, second) + EncodeNoSceneResponse(first);
    const std::vector<NetworkQuery> records = ReadAll(bytes, 0);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].transitionName.isEmpty());
    EXPECT_TRUE(records[0].messageName.isEmpty());
    EXPECT_TRUE(records[0].frameBufferText.isEmpty());
    EXPECT_EQ(records[1].type, kEvaluationResponse);
    EXPECT_TRUE(records[1].result);
    EXPECT_EQ(records[1].guid, second);
    EXPECT_EQ(records[2].type, kNoSceneToEvaluateResponse);
    EXPECT_EQ(records[2].guid, first);
}

TEST(NetworkMessages, ATextEndsAtItsFirstZeroByte)
{
    const QByteArray bytes = EncodeTransitionQuery(kTransitionQueryActivate, QByteArray("Out\0side", 8), "News", "FB1",
                                                   kUnusedTransitionType, NetworkGuid::Create());
    const std::vector<NetworkQuery> records = ReadAll(bytes, 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].transitionName, QByteArray("Out"));
    EXPECT_EQ(records[0].messageName, QByteArray("News"));
}

TEST(NetworkMessages, RulesAndConditionsTravelInTheirStreams)
{
    CTransitionRule rule;
    rule.SetName("Weather check");
    rule.SetHostName("10.0.0.5");
    rule.AddEmptyCondition(CTransitionCondition::kKindName, -1, false);
    static_cast<CTransitionConditionName*>(rule.GetConditionAt(0))->SetNames("Weather");
    const NetworkGuid guid = NetworkGuid::Create();
    const QByteArray bytes = EncodeRuleQuery(RuleBlob(rule), guid, 0x21)
                           + EncodeComplexQuery(CTransitionCondition::kKindName, ConditionBlob(*rule.GetConditionAt(0)),
                                                guid, 0x12);
    const std::vector<NetworkQuery> records = ReadAll(bytes, 5);
    ASSERT_EQ(records.size(), 2u);
    ASSERT_TRUE(records[0].rule);
    EXPECT_EQ(records[0].rule->GetName(), "Weather check");
    EXPECT_EQ(records[0].rule->GetConditionCount(), 1);
    EXPECT_EQ(records[0].triggerMask, 0x21u);
    ASSERT_TRUE(records[1].condition);
    EXPECT_EQ(static_cast<CTransitionConditionName&>(*records[1].condition).GetNames(), "Weather");
    EXPECT_EQ(records[1].triggerMask, 0x12u);
}

struct RefusedCase
{
    const char* name;
    QByteArray bytes;
};

class NetworkMessagesRefused : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(NetworkMessagesRefused, TheStreamIsDeadAndNothingIsHandedOn)
{
    bool alive = true;
    const QByteArray bytes = GetParam().bytes + EncodeNoSceneResponse(NetworkGuid::Create());
    EXPECT_TRUE(ReadAll(bytes, 0, &alive).empty());
    EXPECT_FALSE(alive);
}

INSTANTIATE_TEST_SUITE_P(
    NetworkMessages, NetworkMessagesRefused,
    ::testing::Values(RefusedCase{"TypeNine", U32Bytes(9)}, RefusedCase{"TypeZero", U32Bytes(0)},
                      RefusedCase{"UnknownConditionKind", U32Bytes(kComplexQuery) + U32Bytes(3) + U32Bytes(0)},
                      RefusedCase{"TextTooLong", U32Bytes(kTransitionQueryActivate) + U32Bytes(0x7FFFFFFF)},
                      RefusedCase{"BlobTooLong", U32Bytes(kRuleQuery) + U32Bytes(0xFFFFFFFF)},
                      RefusedCase{"BlobThatDoesNotLoad", U32Bytes(kRuleQuery) + U32Bytes(3) + QByteArray("\xFF\xFF\xFF", 3)}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

} // namespace
