#include "plugins/properties/PluginPropertyService.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/archive/SerializedRecord.h"
#include "platform/log/Logger.h"
#include "platform/text/CodePage.h"
#include "scene/graph/SceneGraph.h"

#include <optional>
#include <span>
#include <vector>

namespace orvia::plugins {

namespace {

// The least bytes one stored key takes: its text length and a container record.
constexpr uint64_t kLeastKeyBytes = 6;

CArchiveException BadBlock(const QString& file, const QString& detail)
{
    return CArchiveException(CArchiveException::badSchema, file, detail);
}

} // namespace

std::unique_ptr<IPropertyManager> CPluginPropertyService::CreatePropertyManager()
{
    return std::make_unique<CPropertyManager>();
}

CPropertyManager* CPluginPropertyService::ManagerOf(CSceneGraph* scene)
{
    return scene ? dynamic_cast<CPropertyManager*>(scene->GetPropertyManager()) : nullptr;
}

int32_t CPluginPropertyService::RegisterLoadProperties(CSceneGraph* /*scene*/)
{
    // No load-time definitions are registered while the registry of custom
    // properties holds none.
    return 0;
}

int32_t CPluginPropertyService::UnregisterLoadProperties()
{
    return 0;
}

std::vector<uint8_t> CPluginPropertyService::BlockBytes(const CPropertyManager& manager)
{
    CMemFile body;
    CArchive block(&body, CArchive::store);
    block << kBlockTag << kBlockVersion;
    const QStringList keys = manager.GetKeys();
    block.WriteCount(static_cast<uint64_t>(keys.size()));
    for (const QString& key : keys) {
        block << Utf16ToCp1252(key);
        manager.WriteContainer(key, block);
    }
    block.Close();
    const std::span<const uint8_t> bytes = body.GetData();
    return {bytes.begin(), bytes.end()};
}

bool CPluginPropertyService::WriteBlockTo(CArchive& ar, const CPropertyManager& manager)
{
    const std::vector<uint8_t> bytes = BlockBytes(manager);
    return WriteSerializedRecord(ar, QString::fromLatin1(kBlockGuid), bytes.data(), bytes.size());
}

std::map<QString, CPropertyManager::Containers> CPluginPropertyService::ReadBlockBody(CArchive& ar)
{
    uint32_t tag = 0;
    uint32_t version = 0;
    ar >> tag >> version;
    if (tag != kBlockTag) {
        throw BadBlock(ar.m_strFileName, QStringLiteral("the plug-in property block has no tag"));
    }
    if (version > kBlockVersion) {
        throw BadBlock(ar.m_strFileName, QStringLiteral("plug-in property block version %1").arg(version));
    }
    const uint64_t left = ar.BytesLeft();
    const uint64_t count = ar.ReadCount(left == UINT64_MAX ? UINT32_MAX : left / kLeastKeyBytes);
    std::map<QString, CPropertyManager::Containers> read;
    for (uint64_t i = 0; i < count; ++i) {
        QString key;
        ar >> key;
        read[key] = CPropertyManager::ReadContainers(ar);
    }
    return read;
}

bool CPluginPropertyService::LoadBlock(CFile& file, CSceneGraph* scene)
{
    m_pending.clear();
    m_pendingScene = nullptr;
    CPropertyManager* manager = ManagerOf(scene);
    if (manager) {
        manager->RemoveAll();
    }
    std::optional<std::vector<uint8_t>> bytes;
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = file.GetFilePath();
        bytes = FindSerializedRecord(ar, QString::fromLatin1(kBlockGuid));
        ar.Abort();
    }
    if (!bytes) {
        return false;
    }
    CMemFile body(std::span<const uint8_t>(bytes->data(), bytes->size()));
    CArchive ar(&body, CArchive::load);
    ar.m_strFileName = file.GetFilePath();
    std::map<QString, CPropertyManager::Containers> read = ReadBlockBody(ar);
    ar.Close();
    if (!manager) {
        CLogger::Instance().Log(3, "Main", "The plug-in properties of %s are dropped: the scene keeps none",
                                file.GetFilePath().toUtf8().constData());
        return true;
    }
    m_pending = std::move(read);
    m_pendingScene = scene;
    Apply(*manager);
    return true;
}

void CPluginPropertyService::Apply(CPropertyManager& manager) const
{
    for (const auto& [key, containers] : m_pending) {
        CPropertyManager::Containers copy;
        for (const auto& [index, container] : containers) {
            copy.emplace(index, std::make_unique<CPropertyContainer>(*container));
        }
        manager.Install(key, std::move(copy));
    }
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

void CPluginPropertyService::ApplyProperties(CSceneGraph* scene)
{
    CPropertyManager* manager = ManagerOf(scene);
    if (manager && scene == m_pendingScene) {
        Apply(*manager);
    }
    m_pending.clear();
    m_pendingScene = nullptr;
}

bool CPluginPropertyService::AppendToFile(const QString& path, CSceneGraph* scene)
{
    CPropertyManager* manager = ManagerOf(scene);
    if (!manager || manager->GetKeyCount() == 0) {
        return true;
    }
    try {
        CFile file;
        CFileException error;
        if (!file.Open(path, CFile::modeReadWrite | CFile::shareExclusive, &error)) {
            return false;
        }
        file.SeekToEnd();
        CArchive ar(&file, CArchive::store);
        const bool written = WriteBlockTo(ar, *manager);
        ar.Close();
        file.Flush();
        return written;
    } catch (const CException& error) {
        CLogger::Instance().Log(7, "Main", "The plug-in properties of %s could not be written: %s",
                                path.toUtf8().constData(), error.GetErrorMessage().toUtf8().constData());
        return false;
    }
}

void CPluginPropertyService::WriteBlock(CArchive& ar, CSceneGraph* scene)
{
    CPropertyManager* manager = ManagerOf(scene);
    if (manager && manager->GetKeyCount() != 0 && !WriteBlockTo(ar, *manager)) {
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                QStringLiteral("the plug-in properties could not be written"));
    }
}

bool CPluginPropertyService::ReadBlock(CFile& file, CSceneGraph* scene)
{
    return LoadBlock(file, scene);
}

} // namespace orvia::plugins
