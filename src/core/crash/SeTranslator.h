#pragma once

// The structured-exception translator of a thread, and CSeTranslator, the
// scope guard that installs one for the span of a call.
//
// A translator turns a structured exception met by the thread into a thrown
// C++ exception (TranslateSeException throws CSeException). On this system
// hardware faults are never translated (they go to the crash handler); the
// translator serves structured exceptions that our own code raises.
// Every automation method builds a CSeTranslator first; nested scopes restore
// in reverse order.

#include "core/crash/ExceptionPointers.h"

#include <cstdint>

namespace orvia {

using SeTranslatorFunction = void (*)(uint32_t code, const ExceptionPointers* pointers);

// Installs `translator` (null: none) for the calling thread; returns the
// previous one.
SeTranslatorFunction SetSeTranslator(SeTranslatorFunction translator);
SeTranslatorFunction GetSeTranslator();

} // namespace orvia

class CSeTranslator
{
public:
    // Installs `translator`, or TranslateSeException when it is null.
    explicit CSeTranslator(orvia::SeTranslatorFunction translator = nullptr);
    // Puts back the translator that was installed before.
    virtual ~CSeTranslator();
    CSeTranslator(const CSeTranslator&) = delete;
    CSeTranslator& operator=(const CSeTranslator&) = delete;

private:
    orvia::SeTranslatorFunction m_previous;
};
