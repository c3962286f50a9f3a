// The canvas view's own background as the profile keeps it.

#include "views/CanvasBackgroundSettings.h"

#include "platform/registry/RegistryStore.h"

#include <QString>

namespace orvia {

namespace {

const QString kPreferenceSection = QStringLiteral("Preference");

} // namespace

void CCanvasBackgroundSettings::Load()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    m_colour = static_cast<uint32_t>(
        store.GetProfileInt(kPreferenceSection, QStringLiteral("BGCOLOR_COLOR"), static_cast<int>(kDefaultColour)));
    m_checkerboard = store.GetProfileInt(kPreferenceSection, QStringLiteral("BGCOLOR_CHECKER"), 0) != 0;
    m_shown = store.GetProfileInt(kPreferenceSection, QStringLiteral("BGCOLOR_ENABLE"), 0) != 0;
}

void CCanvasBackgroundSettings::SaveShown() const
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(kPreferenceSection, QStringLiteral("BGCOLOR_ENABLE"), m_shown ? 1 : 0);
}

uint32_t CCanvasBackgroundSettings::Rgb() const
{
    const uint32_t red = m_colour & 0xFFu;
    const uint32_t green = (m_colour >> 8) & 0xFFu;
    const uint32_t blue = (m_colour >> 16) & 0xFFu;
    return (red << 16) | (green << 8) | blue;
}

} // namespace orvia
