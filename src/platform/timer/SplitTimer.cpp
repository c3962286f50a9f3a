#include "platform/timer/SplitTimer.h"

#include "platform/log/ScopedCLocale.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/timer/PerformanceCounter.h"

#include <QString>

namespace orvia {

SplitTimer::SplitTimer() : m_frequency(PerformanceCounterFrequency()) {}

double SplitTimer::Now()
{
    return ReadPerformanceCounter();
}

double SplitTimer::Frequency()
{
    return PerformanceCounterFrequency();
}

double SplitTimer::ElapsedSince(double count)
{
    return Now() - count;
}

double SplitTimer::MarkReference()
{
    m_reference = Now();
    return m_reference;
}

double SplitTimer::Split()
{
    const double ticks = Now() - m_reference;
    m_reference = Now();
    return ticks;
}

double SplitTimer::TicksToSeconds(double ticks) const
{
    return m_frequency == 0.0 ? 0.0 : ticks / m_frequency;
}

void SplitTimer::WriteLineHead(FILE* stream, const char* name, const char* prefix)
{
    // Names and prefixes are written as text, never used as formats.
    if (prefix && *prefix) {
        std::fputs(prefix, stream);
        std::fputs(": ", stream);
    }
    if (name && *name) {
        std::fputs(name, stream);
        std::fputc(' ', stream);
    }
}

void SplitTimer::DisplaySplit(const char* what, const char* caption)
{
    const double seconds = TicksToSeconds(Split());
    char text[1024];
    {
        ScopedCLocale cLocale;
        std::snprintf(text, sizeof text, "%s took %f seconds", what ? what : "", seconds);
    }
    PromptRequest request;
    request.text = QString::fromUtf8(text);
    request.caption = QString::fromUtf8(caption ? caption : "DisplaySplit");
    request.defaultAnswer = IDOK;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
    // The time the box stayed open is not part of the next interval.
    MarkReference();
}

} // namespace orvia
