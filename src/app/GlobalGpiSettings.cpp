#include "app/GlobalGpiSettings.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "platform/archive/Exception.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"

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
    return m_readInto != nullptr && m_manager && m_manager() == m_readInto;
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
