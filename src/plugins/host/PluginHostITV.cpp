// The ITV event control at start-up: it belongs to the interactive-TV
// engine plug-in, so it opens only when that plug-in was loaded.

#include "plugins/host/PluginHost.h"

#include "platform/registry/RegistryStore.h"
#include "plugins/itv/ITVEventDocTemplate.h"

namespace orvia::plugins {

namespace {

// The window layout's record and its show command (0: hidden).
const QString kITVEventLayout = QStringLiteral("ITV Event");
const QString kVisibleValue = QStringLiteral("Visible");
constexpr uint32_t kShowHidden = 0;

} // namespace

bool CPluginHost::RestoreITVEventControl()
{
    if (!FindPluginByProgID(QString::fromLatin1(kITVEngineProgID)) || !m_itvDocuments->OpenDocument())
        return false;
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const bool visible = store.KeyExists(kITVEventLayout) &&
                         store.GetDword(kITVEventLayout, kVisibleValue, kShowHidden) != kShowHidden;
    if (!visible)
        m_itvDocuments->HideWindow();
    return true;
}

} // namespace orvia::plugins
