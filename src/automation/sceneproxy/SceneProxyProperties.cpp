// CSceneProxy: the scene's own custom-property sets, kept on its global
// light (the one object every scene has). A bare set name belongs to the
// client's context (a plug-in's own namespace, "::" for scripts). A set the
// light's container does not hold yet is made from the plug-ins'
// registrations for lights (type 7) or for every type; a name no plug-in
// registered finds nothing.

#include "automation/sceneproxy/SceneProxy.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/ElementProxy.h"
#include "automation/ports/CustomPropertyStore.h"
#include "automation/root/OrviaObject.h"
#include "automation/sceneproxy/SceneProxyRows.h"
#include "output/scenes/PlayItem.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia::automation {

namespace {

constexpr char kScenePropertySeparator[] = "::";
constexpr int32_t kScenePropertySyncLevel = 3;
constexpr int32_t kScenePropertyFoundLevel = 1;
constexpr int32_t kScenePropertyMissingLevel = 7;

QString ScenePropertyLabel(CSceneGraph& scene)
{
    const auto* item = dynamic_cast<CPlayItem*>(scene.GetPlayEntry());
    const QString title = item ? item->GetTitle() : QString();
    return title.isEmpty() ? QStringLiteral("Untitled") : title;
}

QString ScenePropertyName(const CSceneProxy& proxy, const QString& name)
{
    const QString separator = QLatin1String(kScenePropertySeparator);
    if (name.contains(separator))
        return name;
    const COrviaObject* root = proxy.RootObject();
    const QString context = root ? root->GetContext() : QString();
    return (context.isEmpty() ? separator : context) + name;
}

CDispatchObject* SceneProperties(CSceneProxy& proxy, const QString& name)
{
    return RunMember(&proxy, "CSceneProxy::Properties",
                     EntryLine("CSceneProxy::Properties", &proxy, QStringLiteral(",properties=\"%1\"").arg(name)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* set = nullptr;
                         CLogger& logger = CLogger::Instance();
                         const bool detailed = logger.IsEnabled();
                         proxy.WithScene([&](CSceneGraph& scene) {
                             CPrimitive* light = scene.GetGlobalLight();
                             ICustomPropertyStore* store = CustomPropertyStore();
                             const QString label = ScenePropertyLabel(scene);
                             if (light && store) {
                                 const QString qualified = ScenePropertyName(proxy, name);
                                 const QString key = CElementProxy::PropertyKeyOf(*light);
                                 set = store->FindProperty(key, qualified);
                                 if (!set) {
                                     if (detailed)
                                         logger.Log(kScenePropertySyncLevel, "Plugin", "Syncing property set");
                                     set = store->FindOrAddProperty(key, qualified, ptype::GlobalLight);
                                 }
                                 if (!set) {
                                     if (detailed)
                                         logger.Log(kScenePropertySyncLevel, "Plugin", "Refreshing property set");
                                     set = store->FindProperty(key, qualified);
                                 }
                             }
                             if (!detailed)
                                 return;
                             if (set)
                                 logger.Log(kScenePropertyFoundLevel, "KOVA", "Retrieved \"%s\" property set for %s",
                                            name.toUtf8().constData(), label.toUtf8().constData());
                             else
                                 logger.Log(kScenePropertyMissingLevel, "KOVA",
                                            "Could not find \"%s\" property set for %s (SG=%p, GlobalLight=%p)",
                                            name.toUtf8().constData(), label.toUtf8().constData(),
                                            static_cast<void*>(&scene), static_cast<void*>(light));
                         });
                         return set;
                     });
}

} // namespace

void AddScenePropertyRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddMethod<SceneP>(own, "Properties", {VT_BSTR}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(SceneProperties(p, c.Text(0))); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
