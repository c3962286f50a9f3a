#include "platform/log/ScopedCLocale.h"

namespace orvia {

namespace {

// One C locale object for the whole process, created on first use and kept.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

ScopedCLocale::ScopedCLocale()
{
    if (const locale_t c = CLocale())
        m_previous = uselocale(c);
}

ScopedCLocale::~ScopedCLocale()
{
    if (m_previous)
        uselocale(m_previous);
}

} // namespace orvia
