// The network-transition thread's queries on their way out: queued by
// callers, moved to the master queries, marked and sent by the worker, and
// cleared with a dead connection.

#include "transitions/network/ConditionalTransitionSpinThreadPrivate.h"

#include "scene/graph/SceneGraph.h"
#include "transitions/TransitionCondition.h"
#include "transitions/network/NetworkLog.h"
#include "transitions/network/NetworkMessages.h"
#include "transitions/rules/TransitionRule.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <algorithm>

namespace orvia::transitions {

namespace {

// Queries older than this go when some connection dies.
constexpr int64_t kQueryLifetimeMs = 60000;

} // namespace

NetworkQuery SpinThreadState::MakeRuleRecord(uint32_t type, CSceneGraph* scene, CTransitionRulesMgr* owner,
                                             const CTransitionRule& rule, int32_t triggerMask) const
{
    NetworkQuery record = MakeRecord(type);
    record.scene = scene;
    record.sceneAlive = scene ? scene->GetLivenessToken() : nullptr;
    record.owner = owner;
    record.ownerAlive = owner ? owner->GetLivenessToken() : nullptr;
    record.rule = std::make_shared<CTransitionRule>(rule);
    record.position = owner ? owner->FindRulePosition(&rule) : -1;
    record.triggerMask = static_cast<uint32_t>(triggerMask);
    record.batch = batchCounter;
    return record;
}

NetworkQuery SpinThreadState::MakeRecord(uint32_t type) const
{
    NetworkQuery record;
    record.type = type;
    record.guid = NetworkGuid::Create();
    record.created = Now();
    return record;
}

void SpinThreadState::QueueRecord(const NetworkHost& host, NetworkQuery&& record, const char* queued,
                                  const char* resolving)
{
    const QByteArray guid = record.guid.Text();
    if (FindSocket(host.name)) {
        newQueries.push_back(std::move(record));
        NetworkLog(kNetworkTraceLevel, "%s with guid: %s on host: %s", queued, guid.constData(), host.name.constData());
    } else {
        toConnect.push_back({host, std::move(record)});
        NetworkLog(kNetworkTraceLevel, "%s with guid: %s on host: %s", resolving, guid.constData(), host.name.constData());
    }
    Wake();
}

void CConditionalTransitionSpinThread::QueueTransitionQuery(int32_t type, const QString& host,
                                                            const QString& frameBuffer, const QString& message,
                                                            const QString& transition, int32_t transitionType)
{
    const std::lock_guard<std::recursive_mutex> guard(d->lock);
    if (type != kTransitionQueryActivate && type != kTransitionQueryAssignRole) {
        return;
    }
    NetworkHost target;
    if (!d->ParseTarget(host.toLocal8Bit(), target)) {
        return;
    }
    NetworkQuery record = d->MakeRecord(static_cast<uint32_t>(type));
    record.transitionName = transition.toLocal8Bit();
    record.host = target.name;
    record.messageName = message.toLocal8Bit();
    record.frameBufferText = frameBuffer.toLocal8Bit();
    record.transitionType =
        type == kTransitionQueryActivate ? kUnusedTransitionType : static_cast<uint32_t>(transitionType);
    d->QueueRecord(target, std::move(record), "Queue a transitionquery", "Queue a resolve for transitionquery");
}

void CConditionalTransitionSpinThread::QueueRuleQuery(CSceneGraph* scene, CTransitionRulesMgr* owner,
                                                      const CTransitionRule& rule, int32_t triggerMask)
{
    const std::lock_guard<std::recursive_mutex> guard(d->lock);
    NetworkHost target;
    if (!d->ParseTarget(QByteArray::fromStdString(rule.GetHostName()), target)) {
        return;
    }
    NetworkQuery record = d->MakeRuleRecord(kRuleQuery, scene, owner, rule, triggerMask);
    record.host = target.name;
    NetworkLog(kNetworkTraceLevel, "Queue a rulequery for \"%s\" position %d", rule.GetName().c_str(), record.position);
    d->QueueRecord(target, std::move(record), "Queue a rulequery", "Queue a resolve for rulequery");
}

void CConditionalTransitionSpinThread::QueueComplexQuery(CSceneGraph* scene, CTransitionRulesMgr* owner,
                                                         const CTransitionRule& rule, int32_t triggerMask)
{
    const std::lock_guard<std::recursive_mutex> guard(d->lock);
    const NetworkQuery parent = d->MakeRuleRecord(kComplexQuery, scene, owner, rule, triggerMask);
    for (int32_t i = 0; i < parent.rule->GetConditionCount(); ++i) {
        const CTransitionCondition* condition = parent.rule->GetConditionAt(i);
        NetworkHost target;
        if (!condition || !d->ParseTarget(QByteArray::fromStdString(condition->GetHostName()), target)) {
            // What the earlier conditions queued stays queued.
            return;
        }
        NetworkQuery copy = parent;
        d->QueueRecord(target, std::move(copy), "Queue a complexquery", "Queue a resolve for complexquery");
    }
}

void SpinThreadState::RemoveDuplicateQueries(std::vector<NetworkQuery>& list)
{
    for (std::size_t i = 0; i < list.size();) {
        const NetworkGuid guid = list[i].guid;
        const auto same = std::count_if(list.begin(), list.end(), [&guid](const NetworkQuery& q) { return q.guid == guid; });
        if (same > 1) {
            NetworkLog(kNetworkTraceLevel, "Removing duplicate query with guid: %s and type: %d", guid.Text().constData(),
                       static_cast<int>(list[i].type));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void SpinThreadState::AddQueriesToMasterList()
{
    RemoveDuplicateQueries(newQueries);
    for (NetworkQuery& query : newQueries) {
        NetworkLog(kNetworkTraceLevel, "Adding query with guid: %s and type: %d to master query list ",
                   query.guid.Text().constData(), static_cast<int>(query.type));
        masterQueries.push_back(std::move(query));
    }
    newQueries.clear();
}

void SpinThreadState::MarkComplexQuery(NetworkQuery& parent, bool& keep)
{
    bool all = true;
    for (int32_t i = 0; i < parent.rule->GetConditionCount(); ++i) {
        const CTransitionCondition* condition = parent.rule->GetConditionAt(i);
        NetworkQuery child = MakeRecord(kComplexQuery);
        child.scene = parent.scene;
        child.sceneAlive = parent.sceneAlive;
        child.owner = parent.owner;
        child.ownerAlive = parent.ownerAlive;
        child.marked = true;
        child.triggerMask = parent.triggerMask;
        child.condition = CloneCondition(condition);
        child.parentGuid = parent.guid;
        child.batch = parent.batch;
        NetworkHost target;
        std::shared_ptr<CConnectionSocket> connection;
        if (condition && ParseTarget(QByteArray::fromStdString(condition->GetHostName()), target)) {
            connection = FindSocket(target.name);
        }
        parent.children.push_back(child);
        if (connection && child.condition) {
            parent.marked = true;
            toSend.push_back(child);
            NetworkLog(kNetworkTraceLevel, "Complex Query with guid: %s, parent guid: %s marked for sending to host: %s",
                       child.guid.Text().constData(), parent.guid.Text().constData(), target.name.constData());
        } else {
            all = false;
        }
    }
    keep = all;
    if (all) {
        NetworkLog(kNetworkTraceLevel, "Parent Query with guid: %s fully marked for sending", parent.guid.Text().constData());
    }
}

void SpinThreadState::MarkQueriesForSending()
{
    for (auto it = masterQueries.begin(); it != masterQueries.end();) {
        NetworkQuery& query = *it;
        if (query.marked) {
            ++it;
            continue;
        }
        if (query.type == kRuleQuery || query.type == kComplexQuery) {
            CountInBatch(query);
        }
        bool keep = false;
        if (query.type == kComplexQuery && query.rule) {
            MarkComplexQuery(query, keep);
        } else {
            NetworkHost target;
            std::shared_ptr<CConnectionSocket> connection;
            if (ParseTarget(query.TargetHost(), target)) {
                connection = FindSocket(target.name);
            }
            if (connection) {
                query.marked = true;
                toSend.push_back(query);
                NetworkLog(kNetworkTraceLevel, "Query with guid: %s marked for sending to host: %s",
                           query.guid.Text().constData(), target.name.constData());
                keep = true;
            }
        }
        it = keep ? it + 1 : masterQueries.erase(it);
    }
}

void SpinThreadState::SendMarkedQueries()
{
    std::vector<NetworkQuery> sending;
    sending.swap(toSend);
    for (NetworkQuery& record : sending) {
        NetworkHost target;
        if (!ParseTarget(record.TargetHost(), target)) {
            continue;
        }
        const QByteArray guid = record.guid.Text();
        NetworkLog(kNetworkTraceLevel, "Attempting to send query with guid: %s and type: %d to host: %s on port: %d ",
                   guid.constData(), static_cast<int>(record.type), target.name.constData(), target.port);
        const std::shared_ptr<CConnectionSocket> connection = FindSocket(target.name);
        if (!connection) {
            continue;
        }
        if (record.type == kRuleQuery && record.rule) {
            const QByteArray blob = RuleBlob(*record.rule);
            if (connection->Write(EncodeRuleQuery(blob, record.guid, record.triggerMask))) {
                NetworkLog(kNetworkTraceLevel, "Rule Query Sent: type: %d, datalength: %d, guid: %s, evalType: %d",
                           static_cast<int>(record.type), static_cast<int>(blob.size()), guid.constData(),
                           static_cast<int>(record.triggerMask));
            }
        } else if (record.type == kTransitionQueryActivate || record.type == kTransitionQueryAssignRole) {
            if (connection->Write(EncodeTransitionQuery(record.type, record.transitionName, record.messageName,
                                                        record.frameBufferText, record.transitionType, record.guid))) {
                NetworkLog(kNetworkTraceLevel,
                           "Transition Query Sent: type: %d, transition: %s (%d), message: %s (%d), frame buffer: %s "
                           "(%d), transition type: %d, guid: %s",
                           static_cast<int>(record.type), record.transitionName.constData(),
                           static_cast<int>(record.transitionName.size()), record.messageName.constData(),
                           static_cast<int>(record.messageName.size()), record.frameBufferText.constData(),
                           static_cast<int>(record.frameBufferText.size()), static_cast<int>(record.transitionType),
                           guid.constData());
            }
        } else if (record.type == kComplexQuery && record.condition) {
            const QByteArray blob = ConditionBlob(*record.condition);
            const auto kind = static_cast<uint32_t>(record.condition->GetKind());
            if (connection->Write(EncodeComplexQuery(kind, blob, record.guid, record.triggerMask))) {
                NetworkLog(kNetworkTraceLevel,
                           "Complex Query Sent: type: %d, conditionType: %d datalength: %d, guid: %s, evalType: %d",
                           static_cast<int>(record.type), static_cast<int>(kind), static_cast<int>(blob.size()),
                           guid.constData(), static_cast<int>(record.triggerMask));
            }
        }
    }
}

void SpinThreadState::ClearQueriesForSocket(const CConnectionSocket& connection)
{
    const QByteArray& host = connection.GetHost();
    const QByteArray info = connection.GetConnectionInfo();
    auto forHost = [this, &host](const NetworkQuery& query) {
        NetworkHost target;
        return !host.isEmpty() && ParseTarget(query.TargetHost(), target) && target.name == host;
    };
    toSend.erase(std::remove_if(toSend.begin(), toSend.end(),
                                [&](const NetworkQuery& query) {
                                    if (!forHost(query)) {
                                        return false;
                                    }
                                    NetworkLog(kNetworkTraceLevel, "Query with guid: %s ,Pending send for socket (%s) cleared",
                                               query.guid.Text().constData(), info.constData());
                                    return true;
                                }),
                 toSend.end());
    const int64_t now = Now();
    masterQueries.erase(std::remove_if(masterQueries.begin(), masterQueries.end(),
                                       [&](const NetworkQuery& query) {
                                           if (forHost(query)) {
                                               NetworkLog(kNetworkTraceLevel, "Query with guid: %s , for socket (%s) cleared",
                                                          query.guid.Text().constData(), info.constData());
                                               return true;
                                           }
                                           if (now - query.created > kQueryLifetimeMs) {
                                               NetworkLog(kNetworkNoticeLevel,
                                                          "Query with guid: %s , for socket (%s) cleared by timeout",
                                                          query.guid.Text().constData(), info.constData());
                                               return true;
                                           }
                                           return false;
                                       }),
                        masterQueries.end());
}

} // namespace orvia::transitions
