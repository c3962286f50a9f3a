// The plug-ins' texture sources as the root object and the scene reach
// them, and the process's replacement of texture instance GUIDs.

#include "plugins/host/PluginHost.h"

#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "plugins/host/ClassDescription.h"
#include "plugins/host/OrviaPlugin.h"
#include "plugins/host/PluginLog.h"
#include "plugins/textures/PluginTextureSource.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLoadPhase.h"
#include "scene/ports/SceneDocument.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/AutomationClients.h"

#include <QUuid>

namespace orvia::plugins {

namespace {

constexpr qsizetype kGuidLength = 38;
// The instances of a source without a source of that name.
constexpr int32_t kAnyNumberOfInstances = 0x7FFFFFFF;

} // namespace

CPluginTextureSource* CPluginHost::FindTextureSource(const QString& name) const
{
    for (const auto& plugin : m_plugins) {
        CPluginTextureSource* source = plugin->GetTextureSource();
        if (source && source->GetName() == name)
            return source;
    }
    // The plug-in whose handshake runs is not on the list yet.
    if (m_initializing) {
        CPluginTextureSource* source = m_initializing->GetTextureSource();
        if (source && source->GetName() == name)
            return source;
    }
    return nullptr;
}

bool CPluginHost::CreateForInitializingPlugin(const QString& name, const std::array<int32_t, 3>& integers)
{
    return m_initializing && m_initializing->CreateTextureSource(name, integers);
}

automation::IPluginTextureSource* CPluginHost::Find(const QString& name) { return FindTextureSource(name); }

orvia::IPluginTextureSource* CPluginHost::FindPluginObjectByName(const QString& name)
{
    return FindTextureSource(name);
}

std::vector<orvia::PluginTextureObject> CPluginHost::ListTextureObjects() const
{
    std::vector<orvia::PluginTextureObject> objects;
    for (const auto& plugin : m_plugins) {
        const CPluginTextureSource* source = plugin->GetTextureSource();
        if (!source)
            continue;
        const QString shown = source->GetDisplayName().isEmpty() ? source->GetName() : source->GetDisplayName();
        objects.push_back({shown, source->GetName()});
    }
    return objects;
}

bool CPluginHost::SharedTextureInstance(const QString& sourceName, const QString& textureName, QString* shared) const
{
    const CSceneLoadPhase::Phase phase = CSceneLoadPhase::Current();
    if (phase == CSceneLoadPhase::kNone)
        return false;
    ISceneDocument* document = Service<ISceneDocument>();
    const CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (!scene)
        return false;
    const CPluginTextureSource* source = FindTextureSource(sourceName);
    const int32_t maxTextures = source ? source->GetMaxTextures() : kAnyNumberOfInstances;
    int32_t count = 0;
    for (const QString& used : scene->GetPluginTextureNames(sourceName)) {
        if ((phase == CSceneLoadPhase::kNodeTree && used == textureName) || ++count >= maxTextures) {
            *shared = used;
            return true;
        }
    }
    return false;
}

QString CPluginHost::ResolvePluginTextureName(const QString& textureName)
{
    if (textureName.size() < kGuidLength)
        return textureName;
    const QString name = textureName.left(textureName.size() - kGuidLength);
    const QString guid = textureName.right(kGuidLength);
    if (!IsBracedGuid(guid))
        return textureName;
    if (QString shared; SharedTextureInstance(name, textureName, &shared))
        return shared;
    QString replacement;
    bool fresh = false;
    {
        std::lock_guard<std::mutex> hold(m_instanceNamesLock);
        auto it = m_instanceNames.find(guid);
        if (it != m_instanceNames.end()) {
            replacement = it->second;
        } else {
            replacement = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
            m_instanceNames.emplace(guid, replacement);
            fresh = true;
        }
    }
    if (fresh) {
        if (CPluginTextureSource* source = FindTextureSource(name))
            source->SendRenameEvent(CPluginTextureSource::kRenamed, guid, replacement);
    }
    return name + replacement;
}

void CPluginHost::ClearTextureInstanceNames()
{
    std::lock_guard<std::mutex> hold(m_instanceNamesLock);
    m_instanceNames.clear();
}

bool CPluginHost::TextureNamesReplaced() const
{
    std::lock_guard<std::mutex> hold(m_instanceNamesLock);
    return !m_instanceNames.empty();
}

void CPluginHost::FireClientEvent(const QString& name, std::vector<Variant> arguments, const char* logName)
{
    if (ClientsSuppressed() || !Service<ui::IAutomationClients>())
        return;
    const HRESULT hr = FireToClients(name, std::move(arguments));
    const int level = Succeeded(hr) ? 1 : (hr == E_NOTIMPL ? 3 : 7);
    CLogger::Instance().Log(level, kEventChannel, "%s fired to server; hr = 0x%X", logName, static_cast<uint32_t>(hr));
}

} // namespace orvia::plugins
