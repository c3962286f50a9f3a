// Fuzz target: the read chain of a network-transition connection
// (CNetworkMessageReader, src/transitions/network/): what a peer sends, in
// whatever TCP segments it arrives, with the rule and condition blobs
// loaded through their stream readers.
//
// Input: one byte choosing the segment sizes (its low nibble + 1 is the
// first size; each next size is the previous times 5 plus 3, modulo the
// high nibble + 17), then the bytes of the stream.
//
// Checked besides crashes and hangs:
// - nothing comes out of a stream once it is refused, and a refused stream
//   stays refused;
// - a finished message, written again, reads back as one message of the
//   same type and identity.

#include "FuzzSupport.h"

#include "transitions/TransitionCondition.h"
#include "transitions/network/NetworkMessageReader.h"
#include "transitions/network/NetworkMessages.h"
#include "transitions/rules/TransitionRule.h"

#include <cstdint>
#include <vector>

using orvia::fuzz::Fail;

namespace {

using namespace orvia::transitions;

QByteArray WrittenAgain(NetworkQuery& record)
{
    switch (record.type) {
    case kRuleQuery: return EncodeRuleQuery(RuleBlob(*record.rule), record.guid, record.triggerMask);
    case kComplexQuery:
        return EncodeComplexQuery(static_cast<uint32_t>(record.condition->GetKind()), ConditionBlob(*record.condition),
                                  record.guid, record.triggerMask);
    case kEvaluationResponse:
    case kComplexEvaluationResponse: return EncodeEvaluationResponse(record.type, record.result, record.guid);
    case kNoSceneToEvaluateResponse: return EncodeNoSceneResponse(record.guid);
    default:
        return EncodeTransitionQuery(record.type, record.transitionName, record.messageName, record.frameBufferText,
                                     record.transitionType, record.guid);
    }
}

void CheckReadsBack(NetworkQuery& record)
{
    if ((record.type == kRuleQuery && !record.rule) || (record.type == kComplexQuery && !record.condition)) {
        Fail("a finished query has no rule or condition");
    }
    const QByteArray bytes = WrittenAgain(record);
    CNetworkMessageReader reader;
    std::vector<NetworkQuery> again;
    const bool taken = reader.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                   [&again](NetworkQuery&& r) { again.push_back(std::move(r)); });
    if (!taken || again.size() != 1 || again[0].type != record.type || !(again[0].guid == record.guid)) {
        Fail("a message written again does not read back");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t modulus = (data[0] >> 4) + 17;
    std::size_t segment = (data[0] & 0x0F) + 1;
    CNetworkMessageReader reader;
    std::vector<NetworkQuery> finished;
    bool refused = false;
    for (std::size_t at = 1; at < size;) {
        const std::size_t take = std::min(segment, size - at);
        const std::size_t before = finished.size();
        const bool taken = reader.Feed(reinterpret_cast<const char*>(data + at), take,
                                       [&finished](NetworkQuery&& r) { finished.push_back(std::move(r)); });
        if (refused && finished.size() != before) {
            Fail("a refused stream handed on a message");
        }
        if (refused && taken) {
            Fail("a refused stream was taken again");
        }
        refused = !taken;
        at += take;
        segment = (segment * 5 + 3) % modulus + 1;
    }
    orvia::fuzz::Note("%zu messages, %s", finished.size(), refused ? reader.RefusedBecause() : "taken");
    for (NetworkQuery& record : finished) {
        CheckReadsBack(record);
    }
    return 0;
}
