#include "remote/LineErrors.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace orvia::vexlan {

namespace {

struct LineErrorName
{
    uint32_t bit;
    const char* name;
};

constexpr std::array<LineErrorName, 6> kLineErrorNames = {{
    {kLineOverrun, "Overrun"},
    {kLineFrame, "Frame"},
    {kLineParity, "Parity"},
    {kLineRxOver, "RxOver"},
    {kLineBreak, "Break"},
    {kLineMode, "Mode"},
}};

uint32_t GrewBit(uint64_t now, uint64_t before, uint32_t bit)
{
    return now != before ? bit : 0u;
}

} // namespace

uint32_t CLineErrorMonitor::Update(const LineErrorCounts& now)
{
    uint32_t mask = 0;
    if (m_last) {
        mask |= GrewBit(now.overrun, m_last->overrun, kLineOverrun);
        mask |= GrewBit(now.frame, m_last->frame, kLineFrame);
        mask |= GrewBit(now.parity, m_last->parity, kLineParity);
        mask |= GrewBit(now.bufferOverrun, m_last->bufferOverrun, kLineRxOver);
        mask |= GrewBit(now.breaks, m_last->breaks, kLineBreak);
    }
    m_last = now;
    return mask;
}

std::string LineErrorList(uint32_t mask)
{
    std::string list;
    for (const LineErrorName& entry : kLineErrorNames) {
        if ((mask & entry.bit) == 0)
            continue;
        if (list.empty()) {
            list = entry.name;
            continue;
        }
        list += ',';
        for (const char* c = entry.name; *c; ++c)
            list += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return list;
}

std::string LineErrorReport(uint32_t mask)
{
    char text[64];
    std::snprintf(text, sizeof text, "Comm Error(s) occurred.  Mask 0x%x (", mask);
    return text + LineErrorList(mask) + ")";
}

} // namespace orvia::vexlan
