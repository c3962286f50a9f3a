#include "app/GlobalGpiSettings.h"

#include "devices/zarn/GlobalGpiControl.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "platform/archive/Exception.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "ui/clipdevices/GlobalGpiDlg.h"

#include <QApplication>

#include <utility>

namespace orvia {

CGlobalGpiSettings::CGlobalGpiSettings(ManagerSource manager) : m_manager(std::move(manager)) {}

void CGlobalGpiSettings::ReloadGenericGpis()
{
    m_readInto = nullptr;
    CDialogLEGpioMgr* manager = m_manager ? m_manager() : nullptr;
    if (!manager) {
        return;
    }
    try {
        manager->PersistBankSettings(true);
        m_readInto = manager;
    } catch (const CException& error) {
        CLogger::Instance().Log(kReadErrorLevel, "Main", "The stored \"Generic GPIs\" cannot be read: %s",
                                error.what());
    }
}

bool CGlobalGpiSettings::RunDialog()
{
    CDialogLEGpioMgr* manager = m_manager ? m_manager() : nullptr;
    // Settings that could not be read are never edited over.
    if (manager && manager != m_readInto) {
        return false;
    }
    const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    if (prompts.IsHeadless() || prompts.IsSuppressed() || !UiThread::IsUiThread()) {
        CLogger::Instance().Log(kReadErrorLevel, "Main", "Configure Global GPIs not shown: no operator to answer it");
        return false;
    }
    ui::CGlobalGPIDlg dialog(manager, Service<devices::CGlobalGpiControl>(), QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void CGlobalGpiSettings::CheckScenePauses(CSceneGraph& scene)
{
    scene.CheckGpiPauseConflicts();
}

void CGlobalGpiSettings::StoreGenericGpis()
{
    CDialogLEGpioMgr* manager = m_manager ? m_manager() : nullptr;
    if (manager && manager == m_readInto) {
        manager->PersistBankSettings(false);
    }
}

} // namespace orvia
