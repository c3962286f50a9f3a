#include "plugins/objects/RegisteredObjectManager.h"

#include "automation/elements/CustomPrimitiveProxy.h"
#include "automation/ports/PluginList.h"
#include "document/message/CustomPrimitive.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/DispatchTypes.h"
#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"

#include <iterator>

namespace orvia::plugins {

namespace {

struct BuiltInClass
{
    const char* name;
    int32_t id;
};

// The built-in classes in the order "AllOrvia" lists them.
constexpr BuiltInClass kBuiltIn[] = {
    {"Orvia2DObject", 4},           {"OrviaGlobalLight", 7},      {"OrviaTemplateField", 30},
    {"Orvia3DCharacter", 1},        {"OrviaWavefront", 2},        {"OrviaDirectionalLight", 8},
    {"OrviaPositionalLight", 9},    {"OrviaSpotLight", 10},       {"OrviaWindow2DObject", 11},
    {"OrviaVideoRegion", 15},       {"OrviaClockTimer", 16},      {"OrviaTwoDTextObject", 17},
    {"OrviaFullPageObject", 21},    {"OrviaSplineWindow", 22},    {"OrviaSqueezeBackObj", 23},
    {"OrviaThreeDTemplate", 24},    {"OrviaFlipbook", 19},        {"OrviaVideoClip", 14},
    {"OrviaTextRow", 31},           {"OrviaGroup", 0},            {"OrviaGeneric", -1},
    {"OrviaMovie", 27},             {"OrviaGeoPlugin", 32},       {"Orvia3DStudio", 3},
    {"OrviaEvent", 28},             {"OrviaPicture", 42},         {"OrviaAutoSpacing", 39},
    {"OrviaDataObject", 41},
};

// A property of a dispatch object; null when it has none or it is no object
// (the result carries a new reference).
CDispatchObject* ObjectProperty(CDispatchObject& owner, const char* name)
{
    Variant value;
    if (owner.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &value) != S_OK)
        return nullptr;
    return DispatchOf(value);
}

// The scene proxy of the canvas the root object has active ("ActiveCanvas",
// then its "Scene"), with a new reference; null when either is absent.
CDispatchObject* ActiveSceneOf(CDispatchObject& root)
{
    CDispatchObject* canvas = ObjectProperty(root, "ActiveCanvas");
    if (!canvas)
        return nullptr;
    CDispatchObject* scene = ObjectProperty(*canvas, "Scene");
    canvas->Release();
    return scene;
}

} // namespace

const QString CRegisteredObjectManager::kAllBuiltIn = QStringLiteral("AllOrvia");

CRegisteredObjectManager::CRegisteredObjectManager()
{
    m_builtInIds.reserve(std::size(kBuiltIn));
    for (const BuiltInClass& entry : kBuiltIn) {
        AddObject(QString::fromLatin1(entry.name), entry.id);
        m_builtInIds.push_back(entry.id);
    }
}

bool CRegisteredObjectManager::AddObject(const QString& name, int32_t classId)
{
    return m_classes.emplace(name, RegisteredObject{classId, {}}).second;
}

bool CRegisteredObjectManager::LookupObject(const QString& name, int32_t* classId) const
{
    const auto it = m_classes.find(name);
    if (it == m_classes.end())
        return false;
    if (classId)
        *classId = it->second.classId;
    return true;
}

QString CRegisteredObjectManager::ClassName(int32_t classId) const
{
    for (const auto& [name, object] : m_classes) {
        if (object.classId == classId)
            return name;
    }
    return {};
}

int32_t CRegisteredObjectManager::AddMethod(const QString& className, int32_t event, const QString& method,
                                            automation::IAutomationPlugin* plugin)
{
    const auto it = m_classes.find(className);
    if (it == m_classes.end())
        return -1;
    return it->second.methods.emplace(event, ObjectMethod{method, plugin}).second ? 0 : -1;
}

bool CRegisteredObjectManager::FireObjectEvent(int32_t event, CCustomPrimitive& object) const
{
    const auto found = m_classes.find(object.GetClassName());
    if (found == m_classes.end())
        return false;
    const auto bound = found->second.methods.find(event);
    if (bound == found->second.methods.end() || !bound->second.plugin)
        return false;
    automation::IAutomationPlugin& plugin = *bound->second.plugin;
    CDispatchObject* root = plugin.RootObject();
    CDispatchObject* scene = root ? ActiveSceneOf(*root) : nullptr;
    auto* proxy = new automation::CCustomPrimitiveProxy(&object, root, scene);
    // The proxy holds its own references on both.
    for (CDispatchObject* taken : {root, scene}) {
        if (taken)
            taken->Release();
    }
    // The call takes the reference of the proxy's making; a plug-in that
    // keeps the proxy takes its own.
    plugin.CallWithObject(bound->second.name, proxy);
    return true;
}

int32_t CRegisteredObjectManager::RegisterObject(const QString& name)
{
    if (!AddObject(name, m_nextId))
        return kNoClass;
    return m_nextId++;
}

int32_t CRegisteredObjectManager::RegisterEventHandler(const QString& objectName, int32_t event,
                                                       const QString& method, automation::IAutomationPlugin* plugin)
{
    return AddMethod(objectName, event, method, plugin);
}

std::vector<int32_t> CRegisteredObjectManager::KindsFromMask(const std::vector<QString>& mask) const
{
    if (!mask.empty() && mask.front() == kAllBuiltIn)
        return m_builtInIds;
    std::vector<int32_t> ids;
    for (const QString& name : mask) {
        int32_t id = kNoClass;
        if (LookupObject(name, &id))
            ids.push_back(id);
    }
    return ids;
}

} // namespace orvia::plugins
