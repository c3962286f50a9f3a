#include "output/displays/Display.h"

#include "platform/log/Logger.h"

namespace orvia::Output {

namespace {

uint32_t DisplayModeKey(int32_t index)
{
    return static_cast<uint32_t>(index);
}

} // namespace

Display::Display(IDisplayBackend& backend, uint32_t outputIndex) : m_backend(backend), m_outputIndex(outputIndex) {}

Display::~Display()
{
    m_monitor.reset();
    ClearModes();
}

bool Display::Refresh()
{
    if (!EnumDevice(&m_device))
        return false;
    const size_t blank = m_device.deviceString.find(' ');
    m_hasModel = blank != std::string::npos;
    m_model = m_hasModel ? m_device.deviceString.substr(blank + 1) : std::string();
    if (m_hasModel)
        m_device.deviceString.resize(blank);
    return true;
}

std::string Display::GetShortName() const
{
    const size_t start = m_device.deviceName.find_first_not_of("\\.");
    return start == std::string::npos ? std::string() : m_device.deviceName.substr(start);
}

std::string Display::GetDisplayName() const
{
    if (m_hasModel && !m_model.empty())
        return m_model;
    if (!m_device.deviceString.empty())
        return m_device.deviceString;
    return GetShortName();
}

std::string Display::GetMonitorId() const
{
    return m_monitor ? m_monitor->GetDeviceId() : std::string();
}

QRect Display::GetMonitorRect() const
{
    return m_monitor ? m_monitor->GetMonitorRect() : QRect(0, 0, 0, 0);
}

QRect Display::GetWorkRect() const
{
    return m_monitor ? m_monitor->GetWorkRect() : QRect(0, 0, 0, 0);
}

DisplayCS* Display::GetMode(int32_t index)
{
    if (index == kCurrentIndex) {
        SDisplayMode current;
        if (EnumSettings(kCurrentIndex, &current)) {
            auto record = std::make_unique<DisplayCS>(current);
            record->SetIndex(kCurrentIndex);
            m_modes[kCurrentKey] = std::move(record);
        }
    }
    const auto it = m_modes.find(DisplayModeKey(index));
    return it == m_modes.end() ? nullptr : it->second.get();
}

bool Display::BuildModes()
{
    if (!m_modes.empty())
        return true;
    SDisplayMode mode;
    for (int32_t i = 0; EnumSettings(i, &mode); ++i) {
        auto record = std::make_unique<DisplayCS>(mode);
        record->SetIndex(i);
        // The test sees the modes listed before this one only.
        if (!IsModeUsable(mode))
            record->Enable(false);
        m_modes[DisplayModeKey(i)] = std::move(record);
    }
    if (EnumSettings(kCurrentIndex, &mode)) {
        auto record = std::make_unique<DisplayCS>(mode);
        record->SetIndex(kCurrentIndex);
        m_modes[kCurrentKey] = std::move(record);
    }
    return true;
}

bool Display::ClearModes()
{
    m_modes.clear();
    return true;
}

bool Display::GetCurrentModeIndex(int32_t* index)
{
    SDisplayMode current;
    if (!index || !EnumSettings(kCurrentIndex, &current))
        return false;
    int32_t found = 0;
    if (!FindMode(&found, current, 0))
        return false;
    if (found == kCurrentIndex) {
        // Only the current-settings entry matched exactly: switch to the
        // listed mode that differs from it in scaling alone.
        int32_t listed = 0;
        if (FindMode(&listed, current, kIgnoreScaling)) {
            ChangeMode(listed);
            found = listed;
        }
    }
    *index = found;
    return true;
}

bool Display::ChangeMode(int32_t index)
{
    SDisplayMode mode;
    if (!EnumSettings(index, &mode))
        return false;
    if (!m_modeChangesAllowed) {
        CLogger::Instance().Log(7, "FB", "Cannot change %s display mode to %d: not one of the GPU Output Screens",
                                m_device.deviceName.c_str(), index);
        return false;
    }
    const int32_t code = ChangeSettings(mode, IDisplayBackend::kChangeFullScreen);
    if (code != IDisplayBackend::kChangeSuccessful) {
        CLogger::Instance().Log(7, "FB", "Cannot change %s display mode to %d. Error %X", m_device.deviceName.c_str(),
                                index, static_cast<unsigned>(code));
        return false;
    }
    if (m_monitor)
        m_monitor->Refresh(m_backend);
    return true;
}

bool Display::TestMode(int32_t index)
{
    SDisplayMode mode;
    return EnumSettings(index, &mode) &&
           ChangeSettings(mode, IDisplayBackend::kChangeTest) == IDisplayBackend::kChangeSuccessful;
}

void Display::SetMonitorUnchanged(bool unchanged)
{
    m_flags = unchanged ? (m_flags | kMonitorUnchanged) : (m_flags & ~kMonitorUnchanged);
}

void Display::Reset()
{
    m_monitor.reset();
    m_model.clear();
    m_hasModel = false;
    m_device = DisplayDevice();
    m_flags = kMonitorUnchanged;
}

bool Display::EnumSettings(int32_t index, SDisplayMode* mode) const
{
    return mode && m_backend.EnumSettings(m_device.deviceName, index, mode);
}

bool Display::FindMode(int32_t* index, const SDisplayMode& mode, uint32_t flags) const
{
    const DisplayCS* partial = nullptr;
    for (const auto& [key, record] : m_modes) {
        if (!record->IsEnabled())
            continue;
        const int match = record->CompareMode(mode, (flags & kIgnoreScaling) ? DisplayCS::kIgnoreScaling : 0);
        if (match == 1) {
            if (index)
                *index = record->GetIndex();
            return true;
        }
        if (match == 2)
            partial = record.get();
    }
    if (!partial)
        return false;
    if (index)
        *index = partial->GetIndex();
    return true;
}

bool Display::FindModeForStandard(int32_t* index, const CS& standard) const
{
    for (const auto& [key, record] : m_modes) {
        if (record->IsEnabled() && record->IsStandard(standard)) {
            if (index)
                *index = record->GetIndex();
            return true;
        }
    }
    return false;
}

int32_t Display::ChangeSettings(const SDisplayMode& mode, uint32_t flags)
{
    return m_backend.ChangeSettings(m_device.deviceName, mode, flags);
}

bool Display::IsModeUsable(const SDisplayMode& mode)
{
    constexpr uint32_t kLeastBitsPerPixel = 24;
    if (mode.bitsPerPixel < kLeastBitsPerPixel)
        return false;
    if (ChangeSettings(mode, IDisplayBackend::kChangeTest) != IDisplayBackend::kChangeSuccessful)
        return false;
    int32_t found = 0;
    if (!FindMode(&found, mode, 0))
        return true;
    DisplayCS* same = m_modes.at(DisplayModeKey(found)).get();
    // A default-scaled mode is never displaced, a centred one never displaces.
    if (same->GetDisplayMode().scaling == SDisplayMode::kScalingDefault ||
        mode.scaling == SDisplayMode::kScalingCentre)
        return false;
    same->Enable(false);
    return true;
}

bool Display::EnumDevice(DisplayDevice* device) const
{
    return device && m_backend.EnumDevice(m_outputIndex, device);
}

} // namespace orvia::Output
