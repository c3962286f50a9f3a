#include "objects2d/clocks/ClockValue.h"

#include "objects2d/clocks/ClockTimerOwner.h"

namespace orvia {

CClockValue::CClockValue(IClockTimerOwner* owner) : CClockTimerValue(owner, std::make_unique<CClockFormat>()) {}

void CClockValue::Tick()
{
    const int64_t now = Owner() ? Owner()->WallClockNow() : static_cast<int64_t>(std::time(nullptr));
    m_current = now + ClockFormat().GetOffset();
}

std::string CClockValue::ToLibraryFormat(const std::string& format)
{
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        out.push_back(format[i]);
        if (format[i] != '%' || i + 1 >= format.size())
            continue;
        ++i;
        out.push_back(format[i] == '#' ? '-' : format[i]);
    }
    return out;
}

std::string CClockValue::FormatTime(int64_t current) const
{
    const std::time_t time = static_cast<std::time_t>(current);
    std::tm parts{};
    if (!localtime_r(&time, &parts))
        return {};
    char text[256];
    const std::size_t length = std::strftime(text, sizeof text, ToLibraryFormat(Format().GetOutputFormat()).c_str(), &parts);
    return std::string(text, length);
}

std::string CClockValue::GetText(bool update)
{
    if (update)
        Tick();
    return FormatTime(m_current);
}

} // namespace orvia
