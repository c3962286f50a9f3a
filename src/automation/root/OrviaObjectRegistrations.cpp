// The root object's registration members: custom object classes and their
// event handlers, custom properties in namespaces qualified by the calling
// plug-in's name, property editors, the registry emptied again, its
// namespaces and a class's custom properties handed out, and plug-ins'
// file kinds added to the export's table of file kinds.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/ports/ObjectClasses.h"
#include "automation/ports/PluginList.h"
#include "automation/ports/PluginRegistrations.h"
#include "document/export/ExportFileTypes.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"

namespace orvia::automation {

namespace {

const QString kRegistrationSeparator = QStringLiteral("::");

// The object kinds a primitive mask names; raises the conversion's error
// with "Unable to parse primitive mask" when it is no text or list of texts.
// Without a class registry the names give no class.
std::vector<int32_t> RegistrationKinds(const Variant& mask)
{
    std::vector<QString> texts;
    const HRESULT hr = VariantToStringArray(mask, &texts, -1);
    if (Failed(hr))
        ThrowMacroError(static_cast<uint16_t>(hr & 0xFFFF), QStringLiteral("Unable to parse primitive mask"));
    const IObjectClasses* classes = ObjectClasses();
    return classes ? classes->KindsFromMask(texts) : std::vector<int32_t>{};
}

} // namespace

QString COrviaObject::QualifiedNamespace(const QString& name) const
{
    return name.contains(kRegistrationSeparator) ? name : m_context + name;
}

int32_t COrviaObject::RegisterObject(const QString& name)
{
    return RunMember(this, "COrviaObject::RegisterObject",
                     EntryLine("COrviaObject::RegisterObject", this, QStringLiteral(",objectName=\"") + name + QStringLiteral("\"")),
                     [&] {
                         IObjectClasses* classes = ObjectClasses();
                         const int32_t id = classes ? classes->RegisterObject(name) : -1;
                         CLogger& logger = CLogger::Instance();
                         if (logger.IsEnabled())
                             logger.Log(1, "Plugin", "Custom Object \"%s\" registered by \"%s\"; id = %d",
                                        name.toUtf8().constData(), m_context.toUtf8().constData(), id);
                         return id < 0 ? -1 : 0;
                     });
}

int32_t COrviaObject::RegisterObjectEventHandler(const QString& objectName, int32_t event, const QString& method)
{
    return RunMember(this, "COrviaObject::RegisterObjectEventHandler",
                     EntryLine("COrviaObject::RegisterObjectEventHandler", this,
                               QStringLiteral(",objectName=\"") + objectName + QString::asprintf("\",event=%d,method=\"", event)
                                   + method + QStringLiteral("\"")),
                     [&] {
                         IObjectClasses* classes = ObjectClasses();
                         if (!classes)
                             return -1;
                         IPluginList* plugins = PluginList();
                         return classes->RegisterEventHandler(objectName, event, method,
                                                               plugins ? plugins->InInitialization() : nullptr);
                     });
}

int32_t COrviaObject::RegisterObjectProperty(const QString& nameSpace, const QString& property, int32_t type,
                                             const QString& defaultValue, const Variant& primitiveMask,
                                             const QString& valueSpecifics)
{
    return RunMember(this, "COrviaObject::RegisterObjectProperty",
                     EntryLine("COrviaObject::RegisterObjectProperty", this,
                               QStringLiteral(",nameSpace=\"") + nameSpace + QStringLiteral("\",property=\"") + property
                                   + QStringLiteral("\"")),
                     [&] {
                         IPluginRegistrations* registry = PluginRegistrations();
                         if (!registry)
                             return 0;
                         const std::vector<int32_t> kinds = RegistrationKinds(primitiveMask);
                         registry->RegisterProperty(QualifiedNamespace(nameSpace), property, type,
                                                    Variant::FromString(defaultValue), kinds, valueSpecifics);
                         return 0;
                     });
}

int32_t COrviaObject::RegisterObjectPropertyEditor(const QString& nameSpace, const QString& progId,
                                                   const Variant& primitiveMask)
{
    return RunMember(this, "COrviaObject::RegisterObjectPropertyEditor",
                     EntryLine("COrviaObject::RegisterObjectPropertyEditor", this,
                               QStringLiteral(",nameSpace=\"") + nameSpace + QStringLiteral("\",progID=\"") + progId
                                   + QStringLiteral("\"")),
                     [&] {
                         IPluginRegistrations* registry = PluginRegistrations();
                         if (!registry)
                             return 0;
                         const std::vector<int32_t> kinds = RegistrationKinds(primitiveMask);
                         registry->AddPropertyEditor(QualifiedNamespace(nameSpace), progId, kinds);
                         return 0;
                     });
}

void COrviaObject::UnregisterAll()
{
    RunMember(this, "COrviaObject::UnRegisterAll", EntryLine("COrviaObject::UnRegisterAll", this), [] {
        if (IPluginRegistrations* registry = PluginRegistrations())
            registry->UnregisterAll();
    });
}

int32_t COrviaObject::NamespaceCount()
{
    return RunMember(this, "COrviaObject::GetNamespaceCount", EntryLine("COrviaObject::GetNamespaceCount", this), [] {
        const IPluginRegistrations* registry = PluginRegistrations();
        return registry ? registry->NamespaceCount() : 0;
    });
}

CDispatchObject* COrviaObject::Namespace(int32_t index)
{
    return RunMember(this, "COrviaObject::Namespace",
                     EntryLine("COrviaObject::Namespace", this, QString::asprintf(",index=%d", index)),
                     [&]() -> CDispatchObject* {
                         IPluginRegistrations* registry = PluginRegistrations();
                         if (!registry || index < 0 || index >= registry->NamespaceCount())
                             return nullptr;
                         return registry->NamespaceAt(index);
                     });
}

CDispatchObject* COrviaObject::CustomProperties(const QString& objectClass)
{
    return RunMember(this, "COrviaObject::CustomProperties",
                     EntryLine("COrviaObject::CustomProperties", this,
                               QStringLiteral(",objectClass=\"") + objectClass + QStringLiteral("\"")),
                     [&]() -> CDispatchObject* {
                         IPluginRegistrations* registry = PluginRegistrations();
                         return registry ? registry->CustomPropertiesOf(objectClass) : nullptr;
                     });
}

bool COrviaObject::RegisterFileType(const QString& extension, const QString& description, const QString& progId)
{
    // The plug-in's ProgID is not part of the entry line.
    return RunMember(this, "COrviaObject::RegisterFileType",
                     EntryLine("COrviaObject::RegisterFileType", this,
                               QStringLiteral(",extension=\"") + extension + QStringLiteral("\",description=\"") +
                                   description + QStringLiteral("\"")),
                     [&] {
                         const IPluginList* plugins = PluginList();
                         CExportFileTypes* table = ExportFileTypes();
                         if (!plugins || !table)
                             return false;
                         IAutomationPlugin* owner = plugins->FindByProgID(progId);
                         if (!owner)
                             owner = plugins->InInitialization();
                         if (!owner)
                             return false;
                         return table->AddFileType(CExportFileTypes::kPluginKind, extension, description,
                                                   CExportFileTypes::kPluginOwned, owner);
                     });
}

} // namespace orvia::automation
