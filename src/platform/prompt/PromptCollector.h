#pragma once

// PromptCollector: while it exists, prompts are not shown but handed to it and
// answered with their unattended answer, so that load and import code (and
// tests) can read afterwards what would have been shown. Installed for the
// calling thread (the default: prompts asked by that thread) or for the whole
// process; the innermost collector of the asking thread wins, then the
// innermost process-wide one. Collectors must be destroyed in the reverse
// order of their making on each thread.

#include "platform/prompt/PromptRecord.h"
#include "platform/threads/Guarded.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace orvia {

class PromptCollector
{
public:
    enum class Scope
    {
        CallingThread,
        Process,
    };

    explicit PromptCollector(Scope scope = Scope::CallingThread);
    ~PromptCollector();
    PromptCollector(const PromptCollector&) = delete;
    PromptCollector& operator=(const PromptCollector&) = delete;

    // What was collected, in the order asked.
    std::vector<PromptRecord> Records() const;
    size_t Count() const;
    void Clear();

    // The prompt service's door: hands the record to the collector that
    // applies to the calling thread; false when there is none.
    static bool Collect(const PromptRecord& record);

private:
    void Add(const PromptRecord& record);

    const Scope m_scope;
    Guarded<std::vector<PromptRecord>> m_records;
};

} // namespace orvia
