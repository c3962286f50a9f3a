#pragma once

// Makes the calling thread format and parse numbers in the C locale for the
// lifetime of the object, whatever locale the process runs in (Qt switches
// the process to the user's locale, which would turn "0.5" into "0,5" in log
// lines and timing reports). Only the calling thread is affected, and the
// thread's previous locale is restored on destruction. Cheap: a thread-local
// pointer swap.

#include <locale.h>

namespace orvia {

class ScopedCLocale
{
public:
    ScopedCLocale();
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_previous = nullptr;
};

} // namespace orvia
