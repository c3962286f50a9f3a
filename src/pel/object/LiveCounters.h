#pragma once

// Diagnostic counts of live library objects, kept per kind. Only the SAX
// parser count is part of the library's interface (GetParserCount); the
// others are readable for diagnostics and tests.

#include <atomic>

namespace orvia::pel {

struct LiveCounters {
    std::atomic<long> criticalSections{0};
    std::atomic<long> sharedLocks{0};
    std::atomic<long> fileObjects{0};
    std::atomic<long> objectLists{0};
    std::atomic<long> elements{0};
    std::atomic<long> parsers{0};
    std::atomic<long> saxHandlers{0};
};

LiveCounters& GetLiveCounters();
long GetParserCount();

} // namespace orvia::pel
