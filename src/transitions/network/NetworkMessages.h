#pragma once

// The messages of network transitions as their bytes. A connection carries
// a plain sequence of them in both directions, with no framing: each is a
// u32 type (little-endian, like every integer) and the fields of its type:
//
//   1 RuleQuery                  N, N bytes of rule stream, GUID, trigger mask       28 + N
//   2 EvaluationResponse         result byte, GUID                                  21
//   3 NoSceneToEvaluateResponse  GUID                                               20
//   4/5 TransitionQuery          transition, message, frame-buffer text (each a
//                                u32 length and the bytes), transition type, GUID   36 + L1 + L2 + L3
//   6 ComplexQuery               condition kind, N, N bytes of condition stream,
//                                GUID, trigger mask                                 32 + N
//   7 ComplexEvaluationResponse  result byte, GUID                                  21
//
// (docs/formats/network-transitions.md). The reader is CNetworkMessageReader.

#include "transitions/network/NetworkGuid.h"

#include <QByteArray>

#include <cstdint>

class CTransitionCondition;
class CTransitionRule;

namespace orvia::transitions {

// A rule or condition in its stream, as a blob's bytes.
QByteArray RuleBlob(CTransitionRule& rule);
QByteArray ConditionBlob(CTransitionCondition& condition);

QByteArray EncodeRuleQuery(const QByteArray& ruleBlob, const NetworkGuid& guid, uint32_t triggerMask);
QByteArray EncodeComplexQuery(uint32_t conditionKind, const QByteArray& conditionBlob, const NetworkGuid& guid,
                              uint32_t triggerMask);
QByteArray EncodeTransitionQuery(uint32_t type, const QByteArray& transition, const QByteArray& message,
                                 const QByteArray& frameBuffer, uint32_t transitionType, const NetworkGuid& guid);
// Type 2 or 7.
QByteArray EncodeEvaluationResponse(uint32_t type, bool result, const NetworkGuid& guid);
QByteArray EncodeNoSceneResponse(const NetworkGuid& guid);

} // namespace orvia::transitions
