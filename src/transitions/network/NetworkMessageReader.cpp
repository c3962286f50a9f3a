#include "transitions/network/NetworkMessageReader.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "transitions/TransitionCondition.h"
#include "transitions/network/NetworkLog.h"
#include "transitions/rules/TransitionRule.h"

#include <algorithm>
#include <span>

namespace orvia::transitions {

namespace {

uint32_t ReaderU32(const QByteArray& bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    }
    return value;
}

const char* FinishWordOf(uint32_t type)
{
    switch (type) {
    case kRuleQuery: return "RuleQuery";
    case kEvaluationResponse: return "EvaluationResponse";
    case kNoSceneToEvaluateResponse: return "NoSceneToEvaluateResponse";
    case kComplexQuery: return "ComplexQuery";
    case kComplexEvaluationResponse: return "ComplexEvaluationResponse";
    default: return "TransitionQuery";
    }
}

} // namespace

CNetworkMessageReader::CNetworkMessageReader(std::function<QByteArray()> describe) : m_describe(std::move(describe))
{
    m_plan = {{Field::Type, Slot::None}};
}

QByteArray CNetworkMessageReader::Describe() const
{
    return m_describe ? m_describe() : QByteArray();
}

bool CNetworkMessageReader::Refuse(const char* because)
{
    m_dead = true;
    m_refusedBecause = because;
    m_record = NetworkQuery();
    m_field.clear();
    return false;
}

std::size_t CNetworkMessageReader::Width(const Step& step) const
{
    switch (step.field) {
    case Field::Text:
    case Field::Blob: return m_fieldLength;
    case Field::Result: return 1;
    case Field::Guid: return NetworkGuid::kSize;
    default: return 4;
    }
}

bool CNetworkMessageReader::Feed(const char* data, std::size_t size, const Finished& finished)
{
    std::size_t at = 0;
    while (!m_dead) {
        const Step step = m_plan[m_next];
        const std::size_t width = Width(step);
        const std::size_t have = static_cast<std::size_t>(m_field.size());
        if (have < width) {
            const std::size_t taken = std::min(width - have, size - at);
            m_field.append(data + at, static_cast<qsizetype>(taken));
            at += taken;
            if (static_cast<std::size_t>(m_field.size()) < width) {
                break;
            }
        }
        if (!Take(step)) {
            break;
        }
        m_field.clear();
        if (++m_next == m_plan.size()) {
            Finish(finished);
        }
    }
    return !m_dead;
}

bool CNetworkMessageReader::TakeType()
{
    m_record.type = ReaderU32(m_field);
    NetworkLog(kNetworkTraceLevel, "Handling Message type read on socket (%s) message type: %d",
               Describe().constData(), static_cast<int>(m_record.type));
    const Step guid{Field::Guid, Slot::None};
    const Step mask{Field::TriggerMask, Slot::None};
    const Step length{Field::Length, Slot::None};
    switch (m_record.type) {
    case kRuleQuery: m_plan = {m_plan[0], length, {Field::Blob, Slot::None}, guid, mask}; break;
    case kEvaluationResponse:
    case kComplexEvaluationResponse: m_plan = {m_plan[0], {Field::Result, Slot::None}, guid}; break;
    case kNoSceneToEvaluateResponse: m_plan = {m_plan[0], guid}; break;
    case kTransitionQueryActivate:
    case kTransitionQueryAssignRole:
        m_plan = {m_plan[0],
                  length,
                  {Field::Text, Slot::Transition},
                  length,
                  {Field::Text, Slot::Message},
                  length,
                  {Field::Text, Slot::FrameBuffer},
                  {Field::TransitionType, Slot::None},
                  guid};
        break;
    case kComplexQuery:
        m_plan = {m_plan[0], {Field::ConditionKind, Slot::None}, length, {Field::Blob, Slot::None}, guid, mask};
        break;
    default: return Refuse("unknown message type");
    }
    return true;
}

bool CNetworkMessageReader::TakeBlob()
{
    try {
        CMemFile file(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(m_field.constData()),
                                               static_cast<std::size_t>(m_field.size())));
        CArchive ar(&file, CArchive::load);
        if (m_record.type == kRuleQuery) {
            auto rule = std::make_shared<CTransitionRule>();
            rule->Serialize(ar);
            m_record.rule = std::move(rule);
        } else {
            std::shared_ptr<CTransitionCondition> condition =
                MakeCondition(static_cast<int32_t>(m_conditionKind), nullptr);
            condition->Serialize(ar);
            m_record.condition = std::move(condition);
        }
        ar.Close();
    } catch (...) {
        return Refuse("blob does not load");
    }
    return true;
}

bool CNetworkMessageReader::Take(const Step& step)
{
    switch (step.field) {
    case Field::Type: return TakeType();
    case Field::Length: {
        m_fieldLength = ReaderU32(m_field);
        const Field next = m_plan[m_next + 1].field;
        if (m_fieldLength > (next == Field::Blob ? kMaxBlobBytes : kMaxTextBytes)) {
            return Refuse("count too large");
        }
        return true;
    }
    case Field::Text: {
        // A text ends at its first zero byte.
        const qsizetype end = m_field.indexOf('\0');
        const QByteArray text = end < 0 ? m_field : m_field.left(end);
        switch (step.slot) {
        case Slot::Transition: m_record.transitionName = text; break;
        case Slot::Message: m_record.messageName = text; break;
        default: m_record.frameBufferText = text; break;
        }
        return true;
    }
    case Field::Blob: return TakeBlob();
    case Field::ConditionKind:
        m_conditionKind = ReaderU32(m_field);
        if (m_conditionKind > static_cast<uint32_t>(CTransitionCondition::kKindName)) {
            return Refuse("unknown condition kind");
        }
        return true;
    case Field::Result: m_record.result = m_field[0] != 0; return true;
    case Field::Guid:
        m_record.guid = NetworkGuid::FromWire(reinterpret_cast<const uint8_t*>(m_field.constData()));
        return true;
    case Field::TriggerMask: m_record.triggerMask = ReaderU32(m_field); return true;
    case Field::TransitionType: m_record.transitionType = ReaderU32(m_field); return true;
    }
    return true;
}

void CNetworkMessageReader::Finish(const Finished& finished)
{
    if (NetworkLogging()) {
        const QByteArray guid = m_record.guid.Text();
        if (m_record.type == kRuleQuery) {
            const std::string name = m_record.rule ? m_record.rule->GetName() : std::string("???");
            NetworkLog(kNetworkTraceLevel, "Handling RuleQuery for \"%s\" position %d with guid: %s Finish on socket (%s)",
                       name.c_str(), m_record.position, guid.constData(), Describe().constData());
        } else {
            NetworkLog(kNetworkTraceLevel, "Handling %s with guid: %s Finish on socket (%s)",
                       FinishWordOf(m_record.type), guid.constData(), Describe().constData());
        }
    }
    NetworkQuery done = std::move(m_record);
    m_record = NetworkQuery();
    m_plan = {{Field::Type, Slot::None}};
    m_next = 0;
    m_fieldLength = 0;
    if (finished) {
        finished(std::move(done));
    }
}

} // namespace orvia::transitions
