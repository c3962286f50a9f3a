#include "plugins/properties/PluginPropertyService.h"

#include "models3d/primitive/StandardProperties.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/archive/SerializedRecord.h"
#include "platform/log/Logger.h"
#include "platform/codepages/CodePage.h"
#include "plugins/properties/CurrentPropertyManager.h"
#include "scene/graph/SceneGraph.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace orvia::plugins {


std::unique_ptr<IPropertyManager> CPluginPropertyService::CreatePropertyManager()
{
    return std::make_unique<CPropertyManager>();
}

CPropertyManager* CPluginPropertyService::ManagerOf(CSceneGraph* scene)
{
    return scene ? dynamic_cast<CPropertyManager*>(scene->GetPropertyManager()) : nullptr;
}

int32_t CPluginPropertyService::RegisterLoadProperties(CSceneGraph* scene)
{
    return static_cast<int32_t>(RegisterRenderOptionProperties(scene, this));
}

int32_t CPluginPropertyService::UnregisterLoadProperties()
{
    return static_cast<int32_t>(UnregisterRenderOptionProperties(this));
}

bool CPluginPropertyService::RegisterDefinition(const PropertyDefinition& definition, CSceneGraph* /*scene*/)
{
    if (definition.name.isEmpty())
        return false;
    auto [at, added] = m_definitions.try_emplace(definition.name, definition);
    if (!added) {
        for (const int32_t type : definition.typeIds)
            if (std::find(at->second.typeIds.begin(), at->second.typeIds.end(), type) == at->second.typeIds.end())
                at->second.typeIds.push_back(type);
    }
    return true;
}

int32_t CPluginPropertyService::RemoveDefinition(const QString& name)
{
    return m_definitions.erase(name) != 0 ? 1 : 0;
}

const PropertyDefinition* CPluginPropertyService::FindDefinition(const QString& name) const
{
    const auto found = m_definitions.find(name);
    return found == m_definitions.end() ? nullptr : &found->second;
}

std::vector<uint8_t> CPluginPropertyService::BlockBytes(CPropertyManager& manager, const CSceneGraph* scene)
{
    return manager.BlockBytes(scene);
}

bool CPluginPropertyService::WriteBlockTo(CArchive& ar, CPropertyManager& manager, const CSceneGraph* scene)
{
    const std::vector<uint8_t> bytes = BlockBytes(manager, scene);
    return WriteSerializedRecord(ar, QString::fromLatin1(kBlockGuid), bytes.data(), bytes.size());
}

bool CPluginPropertyService::LoadBlock(CFile& file, CSceneGraph* scene)
{
    m_pending.clear();
    m_pendingScene = nullptr;
    CPropertyManager* manager = ManagerOf(scene);
    if (!manager) {
        // Read all the same, so that a damaged block is reported.
        CPropertyManager dropped;
        if (dropped.ReadFromMessageFile(file)) {
            CLogger::Instance().Log(3, "Main", "The plug-in properties of %s are dropped: the scene keeps none",
                                    file.GetFilePath().toUtf8().constData());
            return true;
        }
        return false;
    }
    manager->RemoveAll();
    if (!manager->ReadFromMessageFile(file)) {
        return false;
    }
    m_pending = manager->CopyContainers();
    m_pendingScene = scene;
    return true;
}

void CPluginPropertyService::Apply(CPropertyManager& manager) const
{
    manager.InstallCopies(m_pending);
}

void CPluginPropertyService::ReadFromFile(const QString& path, CSceneGraph* scene)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        // A message that cannot be opened is reported by the open itself.
        m_pending.clear();
        m_pendingScene = nullptr;
        if (CPropertyManager* manager = ManagerOf(scene)) {
            manager->RemoveAll();
        }
        return;
    }
    LoadBlock(file, scene);
}

void CPluginPropertyService::RestoreReadProperties(CSceneGraph* scene)
{
    CPropertyManager* manager = ManagerOf(scene);
    if (manager && scene == m_pendingScene) {
        Apply(*manager);
    }
}

void CPluginPropertyService::ApplyProperties(CSceneGraph* scene)
{
    CPropertyManager* manager = ManagerOf(scene);
    if (manager && scene == m_pendingScene) {
        Apply(*manager);
    }
    // The objects read take their properties in (their surfaces, the
    // texture names older messages kept as properties).
    if (manager) {
        manager->RefreshPrimitives(scene);
    }
    m_pending.clear();
    m_pendingScene = nullptr;
}

CPropertyManager* CPluginPropertyService::SavedManager(CSceneGraph* scene)
{
    if (CPropertyManager* alternate = AlternatePropertyManager()) {
        CLogger::Instance().Log(1, "KOVA", "Saving the plug-in properties of the alternate property manager");
        return alternate;
    }
    return ManagerOf(scene);
}

bool CPluginPropertyService::AppendTo(CFile& file, CSceneGraph* scene)
{
    CPropertyManager* manager = SavedManager(scene);
    if (!manager) {
        return true;
    }
    try {
        file.SeekToEnd();
        CArchive ar(&file, CArchive::store);
        const bool written = WriteBlockTo(ar, *manager, scene);
        ar.Close();
        return written;
    } catch (const CException& error) {
        CLogger::Instance().Log(7, "Main", "The plug-in properties of %s could not be written: %s",
                                file.GetFilePath().toUtf8().constData(), error.GetErrorMessage().toUtf8().constData());
        return false;
    }
}

void CPluginPropertyService::WriteBlock(CArchive& ar, CSceneGraph* scene)
{
    CPropertyManager* manager = ManagerOf(scene);
    if (manager && !WriteBlockTo(ar, *manager, scene)) {
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                QStringLiteral("the plug-in properties could not be written"));
    }
}

bool CPluginPropertyService::ReadBlock(CFile& file, CSceneGraph* scene)
{
    return LoadBlock(file, scene);
}

} // namespace orvia::plugins
