#include "touch/TouchMode.h"

#include "platform/registry/RegistryStore.h"

#include <atomic>

namespace orvia::touch {

namespace {

std::atomic<bool> g_onLiftoff{false};
std::atomic<bool> g_onTouchdown{true};

} // namespace

bool TouchMode::OnLiftoff()
{
    return g_onLiftoff.load();
}

bool TouchMode::OnTouchdown()
{
    return g_onTouchdown.load();
}

void TouchMode::SetOnLiftoff(bool on)
{
    g_onLiftoff.store(on);
}

void TouchMode::SetOnTouchdown(bool on)
{
    g_onTouchdown.store(on);
}

void TouchMode::SetLiftoffMode(bool liftOff)
{
    SetOnLiftoff(liftOff);
    SetOnTouchdown(!liftOff);
}

void TouchMode::Load()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QStringLiteral("Preferences");
    g_onLiftoff.store(store.GetProfileInt(section, QStringLiteral("OnLiftoff"), 0) != 0);
    g_onTouchdown.store(store.GetProfileInt(section, QStringLiteral("OnTouchdown"), 1) != 0);
}

} // namespace orvia::touch
