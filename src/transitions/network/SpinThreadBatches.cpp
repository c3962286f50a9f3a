// The network-transition thread's query batches: the queries of one
// networked evaluation, the caller's bounded wait for their answers, the
// answers matched with the queries waiting, and the responses of a
// completed batch activated in rule order.

#include "transitions/network/ConditionalTransitionSpinThreadPrivate.h"

#include "transitions/ConditionText.h"
#include "transitions/network/NetworkLog.h"
#include "transitions/rules/TransitionRule.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <algorithm>
#include <chrono>

namespace orvia::transitions {

namespace {

// The longest a read's evaluation waits for its peers' answers.
constexpr std::chrono::milliseconds kBatchWait{2500};

void CompleteWaiter(const std::shared_ptr<BatchWaiter>& waiter)
{
    if (!waiter) {
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(waiter->lock);
        waiter->completed = true;
    }
    waiter->done.notify_all();
}

// Counts a caller inside WaitForQueryBatch for as long as it is there.
class BatchWaitCount
{
public:
    explicit BatchWaitCount(std::atomic<int32_t>& count) : m_count(count) { ++m_count; }
    ~BatchWaitCount() { --m_count; }
    BatchWaitCount(const BatchWaitCount&) = delete;
    BatchWaitCount& operator=(const BatchWaitCount&) = delete;

private:
    std::atomic<int32_t>& m_count;
};

} // namespace

uint32_t CConditionalTransitionSpinThread::BeginQueryBatch()
{
    const std::lock_guard<std::recursive_mutex> guard(d->lock);
    const uint32_t batch = ++d->batchCounter;
    d->batches[batch].waiter = std::make_shared<BatchWaiter>();
    return batch;
}

void CConditionalTransitionSpinThread::WaitForQueryBatch(bool wait, std::recursive_mutex& callerLock, uint32_t batch)
{
    {
        const std::lock_guard<std::recursive_mutex> guard(d->lock);
        for (auto it = d->batches.begin(); it != d->batches.end();) {
            it = d->IsSettled(it->first, it->second) ? d->batches.erase(it) : std::next(it);
        }
    }
    // The worker answers batches: it never waits on one.
    if (!wait || d->OnWorker()) {
        return;
    }
    const BatchWaitCount counted(d->waiting);
    const std::lock_guard<std::recursive_mutex> caller(callerLock);
    std::shared_ptr<BatchWaiter> waiter;
    {
        const std::lock_guard<std::recursive_mutex> guard(d->lock);
        const auto found = d->batches.find(batch);
        if (d->stopping || found == d->batches.end()) {
            return;
        }
        waiter = found->second.waiter;
    }
    if (!waiter) {
        return;
    }
    std::unique_lock<std::mutex> held(waiter->lock);
    if (waiter->done.wait_for(held, kBatchWait, [&waiter] { return waiter->completed; })) {
        NetworkLog(kNetworkTraceLevel, "Waiting on Read Message Locks Success");
    }
}

bool SpinThreadState::IsSettled(uint32_t id, const QueryBatch& batch) const
{
    if (batch.outstanding > 0) {
        return false;
    }
    const auto ofBatch = [id](const NetworkQuery& query) {
        return query.batch == id && (query.type == kRuleQuery || query.type == kComplexQuery);
    };
    return std::none_of(newQueries.begin(), newQueries.end(), ofBatch)
        && std::none_of(toConnect.begin(), toConnect.end(),
                        [&ofBatch](const PendingConnect& pending) { return ofBatch(pending.query); });
}

void SpinThreadState::CountInBatch(const NetworkQuery& query)
{
    auto [found, made] = batches.try_emplace(query.batch);
    QueryBatch& batch = found->second;
    if (made || !batch.waiter) {
        batch.waiter = std::make_shared<BatchWaiter>();
    }
    // A query marked again (a complex query whose hosts connected one after
    // another) is counted once.
    const auto counted = batch.byPosition.find(query.position);
    if (counted != batch.byPosition.end() && counted->second.guid == query.guid) {
        return;
    }
    ++batch.outstanding;
    batch.byPosition.emplace(query.position, query);
}

void SpinThreadState::ClientCheckReceivedResponses(std::vector<NetworkQuery>& answers)
{
    for (const NetworkQuery& answer : answers) {
        NetworkLog(kNetworkTraceLevel, "Client checking rcvd response with guid: %s rcvd on socket (%s)",
                   answer.guid.Text().constData(),
                   answer.connection ? answer.connection->GetConnectionInfo().constData() : "");
        std::vector<std::pair<NetworkQuery, bool>> completed;
        for (auto it = masterQueries.begin(); it != masterQueries.end();) {
            bool done = false;
            if (answer.type == kComplexEvaluationResponse) {
                bool matched = false;
                for (NetworkQuery& child : it->children) {
                    if (child.guid == answer.guid) {
                        child.answered = true;
                        child.result = answer.result;
                        matched = true;
                    }
                }
                done = matched && std::all_of(it->children.begin(), it->children.end(),
                                              [](const NetworkQuery& child) { return child.answered; });
                if (done) {
                    it->result = std::all_of(it->children.begin(), it->children.end(),
                                             [](const NetworkQuery& child) { return child.result; });
                }
            } else if (it->marked && it->guid == answer.guid
                       && (answer.type == kEvaluationResponse || answer.type == kNoSceneToEvaluateResponse)) {
                it->result = answer.result;
                done = true;
            }
            if (done) {
                completed.emplace_back(std::move(*it), answer.type == kNoSceneToEvaluateResponse);
                it = masterQueries.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& [query, noScene] : completed) {
            CompleteQuery(query, noScene);
        }
    }
    answers.clear();
}

void SpinThreadState::CompleteQuery(const NetworkQuery& query, bool noScene)
{
    const std::lock_guard<std::recursive_mutex> guard(lock);
    const auto found = batches.find(query.batch);
    if (found == batches.end()) {
        return;
    }
    QueryBatch& batch = found->second;
    --batch.outstanding;
    if (auto copy = batch.byPosition.find(query.position); copy != batch.byPosition.end()) {
        copy->second.result = query.result;
    }
    if (batch.outstanding > 0) {
        return;
    }
    BatchActivation activation;
    for (auto& [position, copy] : batch.byPosition) {
        activation.copies.push_back(std::move(copy));
    }
    activation.skipAnswered = noScene;
    activation.answered = query.guid;
    activation.waiter = batch.waiter;
    batches.erase(found);
    activations.push_back(std::move(activation));
}

void SpinThreadState::CancelQuery(const NetworkQuery& query)
{
    const std::lock_guard<std::recursive_mutex> guard(lock);
    const auto found = batches.find(query.batch);
    if (found == batches.end()) {
        return;
    }
    QueryBatch& batch = found->second;
    const auto counted = batch.byPosition.find(query.position);
    if (counted != batch.byPosition.end() && counted->second.guid == query.guid) {
        batch.byPosition.erase(counted);
        --batch.outstanding;
    }
    // Nothing more can answer it: its caller stops waiting, and nothing
    // is activated.
    if (IsSettled(found->first, batch)) {
        CompleteWaiter(batch.waiter);
        batches.erase(found);
    }
}

// The responses of the completed batches, without the queue lock: each rule
// reaches its manager and scene through their liveness tokens.
void SpinThreadState::RunActivations()
{
    std::vector<BatchActivation> due;
    due.swap(activations);
    for (BatchActivation& activation : due) {
        for (const NetworkQuery& copy : activation.copies) {
            if ((activation.skipAnswered && copy.guid == activation.answered) || !copy.rule) {
                continue;
            }
            bool activated = false;
            copy.WithOwner([&](CTransitionRulesMgr& owner, CSceneGraph* scene) {
                activated = owner.ActivateResponses(*copy.rule, scene, nullptr, copy.result,
                                                    static_cast<int32_t>(copy.triggerMask) | conditions::kTriggerNetwork);
            });
            if ((activated || copy.result) && copy.rule->StopOnResponse()) {
                break;
            }
        }
        CompleteWaiter(activation.waiter);
    }
}

// Under the lock, as the thread goes: every waiting caller returns.
void SpinThreadState::AbandonBatches()
{
    for (auto& [id, batch] : batches) {
        CompleteWaiter(batch.waiter);
    }
    batches.clear();
}

} // namespace orvia::transitions
