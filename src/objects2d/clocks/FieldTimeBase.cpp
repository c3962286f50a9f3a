#include "objects2d/clocks/FieldTimeBase.h"

#include <chrono>
#include <cmath>

namespace orvia {

void CFieldTimeBase::SetFieldRate(int64_t numerator, int64_t denominator)
{
    if (numerator <= 0 || denominator <= 0)
        return;
    if (numerator == m_numerator && denominator == m_denominator)
        return;
    // Keep the time reached: the fields so far become the new anchor.
    if (m_counting) {
        m_anchor = Now();
        m_fields = 0;
    }
    m_numerator = numerator;
    m_denominator = denominator;
}

void CFieldTimeBase::CountFields(int64_t fields)
{
    if (!m_counting) {
        // A dyadic anchor (1/1024 s) keeps anchor + whole seconds exact, so
        // differences of two field times are exact whole seconds where they
        // should be.
        m_anchor = std::round(MonotonicSeconds() * 1024.0) / 1024.0;
        m_fields = 0;
        m_counting = true;
    }
    m_fields += fields;
}

void CFieldTimeBase::StopCounting()
{
    m_counting = false;
    m_fields = 0;
}

double CFieldTimeBase::Now() const
{
    if (!m_counting)
        return MonotonicSeconds();
    // Whole seconds and the remainder separately keep the sum exact to
    // the last bit for any run length.
    const int64_t scaled = m_fields * m_denominator;
    const int64_t whole = scaled / m_numerator;
    const int64_t rest = scaled % m_numerator;
    return m_anchor + static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(m_numerator);
}

void CFieldTimeBase::FieldRateOf(double framesPerSecond, int64_t* numerator, int64_t* denominator)
{
    static constexpr int32_t kNtscBases[] = {24, 30, 48, 60, 120};
    for (int32_t base : kNtscBases) {
        if (std::fabs(framesPerSecond - base * 1000.0 / 1001.0) < 0.005) {
            *numerator = 2 * base * 1000;
            *denominator = 1001;
            return;
        }
    }
    const double rate = framesPerSecond > 0.0 && std::isfinite(framesPerSecond) ? framesPerSecond : 30000.0 / 1001.0;
    *numerator = 2 * static_cast<int64_t>(std::llround(rate * 1000.0));
    *denominator = 1000;
    if (*numerator <= 0) {
        *numerator = 60000;
        *denominator = 1001;
    }
}

double CFieldTimeBase::MonotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace orvia
