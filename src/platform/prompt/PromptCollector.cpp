#include "platform/prompt/PromptCollector.h"

#include <algorithm>

namespace orvia {

namespace {

// Collectors of the calling thread, innermost last.
thread_local std::vector<PromptCollector*> t_threadCollectors;

// Process-wide collectors, innermost last. The lock is held while a record is
// added, so a collector cannot go while another thread hands it a prompt.
struct ProcessCollectors
{
    std::mutex collectorsLock; // guards list
    std::vector<PromptCollector*> list;
};

ProcessCollectors& Process()
{
    static ProcessCollectors collectors;
    return collectors;
}

} // namespace

PromptCollector::PromptCollector(Scope scope) : m_scope(scope)
{
    if (m_scope == Scope::CallingThread) {
        t_threadCollectors.push_back(this);
        return;
    }
    ProcessCollectors& process = Process();
    std::lock_guard<std::mutex> guard(process.collectorsLock);
    process.list.push_back(this);
}

PromptCollector::~PromptCollector()
{
    if (m_scope == Scope::CallingThread) {
        auto found = std::find(t_threadCollectors.begin(), t_threadCollectors.end(), this);
        if (found != t_threadCollectors.end())
            t_threadCollectors.erase(found);
        return;
    }
    ProcessCollectors& process = Process();
    std::lock_guard<std::mutex> guard(process.collectorsLock);
    auto found = std::find(process.list.begin(), process.list.end(), this);
    if (found != process.list.end())
        process.list.erase(found);
}

std::vector<PromptRecord> PromptCollector::Records() const
{
    return m_records.Get();
}

size_t PromptCollector::Count() const
{
    return m_records.With([](const std::vector<PromptRecord>& records) { return records.size(); });
}

void PromptCollector::Clear()
{
    m_records.Set({});
}

void PromptCollector::Add(const PromptRecord& record)
{
    m_records.With([&record](std::vector<PromptRecord>& records) { records.push_back(record); });
}

bool PromptCollector::Collect(const PromptRecord& record)
{
    if (!t_threadCollectors.empty()) {
        t_threadCollectors.back()->Add(record);
        return true;
    }
    ProcessCollectors& process = Process();
    std::lock_guard<std::mutex> guard(process.collectorsLock);
    if (process.list.empty())
        return false;
    process.list.back()->Add(record);
    return true;
}

} // namespace orvia
