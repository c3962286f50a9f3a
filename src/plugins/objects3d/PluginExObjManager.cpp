#include "plugins/objects3d/PluginExObjManager.h"

#include "platform/log/Logger.h"
#include "plugins/objects3d/PluginExInfoItem.h"
#include "plugins/objects3d/PluginExObject.h"
#include "scene/node/Node.h"

namespace orvia::plugins {

CPluginExObjManager::CPluginExObjManager(std::string pluginsFolder) : m_folder(std::move(pluginsFolder)) {}

CPluginExObjManager::~CPluginExObjManager() = default;

bool CPluginExObjManager::LoadObjectLibrary(const QString& path)
{
    auto item = std::make_unique<CPluginExInfoItem>(path, m_folder);
    std::string why;
    if (!item->LoadObjectPlugin(CPluginExInfoItem::kObjectLibraryType, &why)) {
        // Most files of the folder are other plug-ins: a quiet line only.
        CLogger::Instance().Log(9, "Plugin", "%s is no object library: %s", path.toUtf8().constData(), why.c_str());
        return false;
    }
    const int32_t id = m_nextId++;
    item->SetId(id);
    m_items.emplace(id, std::move(item));
    return true;
}

CPluginExInfoItem* CPluginExObjManager::FindByGUID(const QString& guid) const
{
    for (const auto& [id, item] : m_items) {
        if (item->GetGuid() == guid)
            return item.get();
    }
    return nullptr;
}

CPluginExInfoItem* CPluginExObjManager::FindByName(const QString& name) const
{
    for (const auto& [id, item] : m_items) {
        if (item->GetObjectName() == name)
            return item.get();
    }
    return nullptr;
}

CPluginExInfoItem* CPluginExObjManager::FindById(int32_t id) const
{
    const auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : found->second.get();
}

CNode* CPluginExObjManager::MakePluginObject(CSceneGraph& scene, const QString& objectName)
{
    CPluginExInfoItem* library = FindByName(objectName);
    if (!library)
        return nullptr;
    auto* object = new CPluginExObject(library);
    auto* node = new CNode(object, &scene, true);
    node->SetName(library->GetObjectName());
    // The library keys its parameters' first values on the node.
    object->InitializeParameters();
    return node;
}

QString CPluginExObjManager::GetPluginObjectName(const CPrimitive& primitive) const
{
    const auto* object = dynamic_cast<const CPluginExObject*>(&primitive);
    return object ? object->GetObjectTypeName() : QString();
}

} // namespace orvia::plugins
