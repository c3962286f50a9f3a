// The playlist panel's settings: read and stored in the registry, the GPI
// assignments made, and the Configuration dialog.

#include "events/gpi/DialogLEGpioMgr.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/grid/PlayListButton.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/lines/ColumnInfo.h"
#include "playlist/panel/PlayListDialogPrivate.h"
#include "playlist/settings/PlayListConfig.h"

namespace orvia::playlist {

const CPlayListSettings& CPlayListDialog::Settings() const
{
    return m_data->settings;
}

void CPlayListDialog::LoadSaveSettings(bool save)
{
    m_data->settings.LoadSave(orvia::ServiceOrDefault<CRegistryStore>(), save);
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

void CPlayListDialog::FitFrameToColumns(QWidget& frame)
{
    const CPlayListButton* first = nullptr;
    const CPlayListButton* last = nullptr;
    for (const ColumnInfo& column : m_grid->Body().Columns()) {
        const CPlayListButton* button = HeaderButton(column.fieldIndex);
        if (!button || button->isHidden())
            continue;
        if (!first)
            first = button;
        last = button;
    }
    if (first && last) {
        const int headerRow = last->geometry().right() + 1 - first->geometry().left();
        frame.resize(frame.width() - m_grid->width() + headerRow, frame.height());
    }
    LoadSaveSettings(false);
}

} // namespace orvia::playlist
