// The playlist panel's settings: read and stored in the registry, the GPI
// assignments made, and the Configuration dialog.

#include "events/gpi/DialogLEGpioMgr.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/panel/PlayListDialogPrivate.h"
#include "playlist/settings/PlayListConfig.h"

namespace orvia::playlist {

const CPlayListSettings& CPlayListDialog::Settings() const
{
    return m_data->settings;
}

void CPlayListDialog::LoadSaveSettings(bool save)
{
    m_data->settings.LoadSave(CRegistryStore::Instance(), save);
    if (CDialogLEGpioMgr* gpis = Service<CDialogLEGpioMgr>())
        m_data->settings.AssignGpis(*gpis);
}

void CPlayListDialog::OnConfiguration()
{
    CPlayListConfig dialog(this, Service<CDialogLEGpioMgr>(), m_data->settings);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_data->settings = dialog.Result();
    LoadSaveSettings(true);
}

} // namespace orvia::playlist
