#include "transitions/network/NetworkMessages.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "transitions/TransitionCondition.h"
#include "transitions/network/NetworkQuery.h"
#include "transitions/rules/TransitionRule.h"

#include <functional>

namespace orvia::transitions {

namespace {

void PutWireU32(QByteArray& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void PutWireGuid(QByteArray& out, const NetworkGuid& guid)
{
    out.append(reinterpret_cast<const char*>(guid.bytes.data()), static_cast<qsizetype>(guid.bytes.size()));
}

void PutWireCounted(QByteArray& out, const QByteArray& bytes)
{
    PutWireU32(out, static_cast<uint32_t>(bytes.size()));
    out.append(bytes);
}

QByteArray StoredWireBlob(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

} // namespace

QByteArray RuleBlob(CTransitionRule& rule)
{
    return StoredWireBlob([&rule](CArchive& ar) { rule.Serialize(ar); });
}

QByteArray ConditionBlob(CTransitionCondition& condition)
{
    return StoredWireBlob([&condition](CArchive& ar) { condition.Serialize(ar); });
}

QByteArray EncodeRuleQuery(const QByteArray& ruleBlob, const NetworkGuid& guid, uint32_t triggerMask)
{
    QByteArray out;
    PutWireU32(out, kRuleQuery);
    PutWireCounted(out, ruleBlob);
    PutWireGuid(out, guid);
    PutWireU32(out, triggerMask);
    return out;
}

QByteArray EncodeComplexQuery(uint32_t conditionKind, const QByteArray& conditionBlob, const NetworkGuid& guid,
                              uint32_t triggerMask)
{
    QByteArray out;
    PutWireU32(out, kComplexQuery);
    PutWireU32(out, conditionKind);
    PutWireCounted(out, conditionBlob);
    PutWireGuid(out, guid);
    PutWireU32(out, triggerMask);
    return out;
}

QByteArray EncodeTransitionQuery(uint32_t type, const QByteArray& transition, const QByteArray& message,
                                 const QByteArray& frameBuffer, uint32_t transitionType, const NetworkGuid& guid)
{
    QByteArray out;
    PutWireU32(out, type);
    PutWireCounted(out, transition);
    PutWireCounted(out, message);
    PutWireCounted(out, frameBuffer);
    PutWireU32(out, transitionType);
    PutWireGuid(out, guid);
    return out;
}

QByteArray EncodeEvaluationResponse(uint32_t type, bool result, const NetworkGuid& guid)
{
    QByteArray out;
    PutWireU32(out, type);
    out.append(static_cast<char>(result ? 1 : 0));
    PutWireGuid(out, guid);
    return out;
}

QByteArray EncodeNoSceneResponse(const NetworkGuid& guid)
{
    QByteArray out;
    PutWireU32(out, kNoSceneToEvaluateResponse);
    PutWireGuid(out, guid);
    return out;
}

} // namespace orvia::transitions
