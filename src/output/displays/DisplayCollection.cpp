#include "output/displays/DisplayCollection.h"

#include "platform/registry/RegistryStore.h"

#include <QString>

#include <algorithm>

namespace orvia::Output {

namespace {

bool SameTextIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

DisplayCollection::DisplayCollection(std::unique_ptr<IDisplayBackend> backend) : m_backend(std::move(backend)) {}

DisplayCollection::~DisplayCollection()
{
    Clear();
}

void DisplayCollection::Clear()
{
    m_displays.clear();
}

bool DisplayCollection::Refresh()
{
    Clear();
    EnumerateDisplays();
    const bool monitors = EnumerateMonitors();
    ApplyOutputScreens();
    return monitors;
}

bool DisplayCollection::Add(std::unique_ptr<Display> display)
{
    if (!display)
        return false;
    const std::string name = display->GetDeviceName();
    m_displays.emplace(name, std::move(display));
    return true;
}

int32_t DisplayCollection::GetSecondaryCount() const
{
    return static_cast<int32_t>(std::count_if(m_displays.begin(), m_displays.end(),
                                              [](const auto& entry) { return entry.second->IsSecondary(); }));
}

Display* DisplayCollection::FindByDeviceName(const std::string& name) const
{
    const auto it = m_displays.find(name);
    return it == m_displays.end() ? nullptr : it->second.get();
}

Display* DisplayCollection::GetAt(int32_t position) const
{
    if (position < 0 || position >= GetCount())
        return nullptr;
    return std::next(m_displays.begin(), position)->second.get();
}

Display* DisplayCollection::FindByMonitorId(const std::string& id) const
{
    for (const auto& [name, display] : m_displays)
        if (display->GetMonitor() && SameTextIgnoringCase(display->GetMonitorId(), id))
            return display.get();
    return nullptr;
}

Display* DisplayCollection::GetDisplay(int32_t position) const
{
    int32_t seen = 0;
    for (const auto& [name, display] : m_displays) {
        if (!display->IsSecondary())
            continue;
        if (seen++ == position)
            return display.get();
    }
    return nullptr;
}

Display* DisplayCollection::GetPrimary() const
{
    for (const auto& [name, display] : m_displays)
        if (display->IsPrimary())
            return display.get();
    return nullptr;
}

bool DisplayCollection::IsMonitorLayoutUnchanged()
{
    // A display whose monitor the walk no longer lists stays marked changed.
    SetAllMonitorsUnchanged(false);
    for (const MonitorInfo& info : m_backend->EnumMonitors()) {
        Display* display = FindByDeviceName(info.deviceName);
        if (!display)
            continue;
        display->SetMonitorUnchanged(display->GetMonitor() && display->GetMonitor()->GetInfo() == info);
    }
    return AreAllMonitorsUnchanged();
}

bool DisplayCollection::EnumerateDisplays()
{
    for (uint32_t index = 0;; ++index) {
        auto display = std::make_unique<Display>(*m_backend, index);
        if (!display->Refresh())
            break; // no more outputs
        if (!display->IsAttached() && display->IsTsCompatible())
            break;
        display->BuildModes();
        Add(std::move(display));
    }
    return true;
}

bool DisplayCollection::EnumerateMonitors()
{
    for (MonitorInfo& info : m_backend->EnumMonitors()) {
        if (Display* display = FindByDeviceName(info.deviceName))
            display->SetMonitor(std::make_unique<Monitor>(std::move(info)));
    }
    return true;
}

bool DisplayCollection::AreAllMonitorsUnchanged() const
{
    return std::all_of(m_displays.begin(), m_displays.end(),
                       [](const auto& entry) { return entry.second->IsMonitorUnchanged(); });
}

void DisplayCollection::SetAllMonitorsUnchanged(bool unchanged)
{
    for (const auto& [name, display] : m_displays)
        if (display->GetMonitor())
            display->SetMonitorUnchanged(unchanged);
}

void DisplayCollection::SetOutputScreens(const QStringList& shortNames)
{
    m_outputScreens.clear();
    for (const QString& name : shortNames)
        if (!name.trimmed().isEmpty())
            m_outputScreens.append(name.trimmed());
    ApplyOutputScreens();
}

QStringList DisplayCollection::ReadOutputScreens()
{
    return orvia::ServiceOrDefault<CRegistryStore>()
        .GetProfileString(QString::fromLatin1(kSettingsSection), QString::fromLatin1(kOutputScreensValue))
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool DisplayCollection::IsOutputScreen(const Display& display) const
{
    return m_outputScreens.contains(QString::fromStdString(display.GetShortName()), Qt::CaseInsensitive);
}

int32_t DisplayCollection::GetOutputCount() const
{
    int32_t count = 0;
    while (GetOutputDisplay(count))
        ++count;
    return count;
}

Display* DisplayCollection::GetOutputDisplay(int32_t position) const
{
    int32_t seen = 0;
    for (const auto& [name, display] : m_displays) {
        if (display->IsPrimary() || !display->IsAttached() || !IsOutputScreen(*display))
            continue;
        if (seen++ == position)
            return display.get();
    }
    return nullptr;
}

void DisplayCollection::ApplyOutputScreens()
{
    for (const auto& [name, display] : m_displays)
        display->SetModeChangesAllowed(IsOutputScreen(*display));
}

} // namespace orvia::Output
