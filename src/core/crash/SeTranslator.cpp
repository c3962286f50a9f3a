#include "core/crash/SeTranslator.h"

#include "core/crash/SeException.h"

namespace orvia {

namespace {
thread_local SeTranslatorFunction t_translator = nullptr;
}

SeTranslatorFunction SetSeTranslator(SeTranslatorFunction translator)
{
    const SeTranslatorFunction previous = t_translator;
    t_translator = translator;
    return previous;
}

SeTranslatorFunction GetSeTranslator()
{
    return t_translator;
}

} // namespace orvia

CSeTranslator::CSeTranslator(orvia::SeTranslatorFunction translator)
    : m_previous(orvia::SetSeTranslator(translator ? translator : TranslateSeException))
{
}

CSeTranslator::~CSeTranslator()
{
    orvia::SetSeTranslator(m_previous);
}
