// CRowBasedElementProxy: a template field's custom-property sets, which
// plug-ins register for 2D template fields (kind 30) and find under the
// field's own identifier.

#include "automation/elements/RowBasedElementProxy.h"

#include "automation/AutomationMember.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/templates/LegacyRowBased.h"

namespace orvia::automation {

CDispatchObject* CRowBasedElementProxy::Properties(const QString& name)
{
    return RunMember(this, "CElementProxy::Properties",
                     EntryLine("CElementProxy::Properties", this, QStringLiteral(",properties=\"%1\"").arg(name)),
                     [&]() -> CDispatchObject* {
                         QString key;
                         ReachField([&](CWindow2D&, CLegacyRowBased& field) {
                             key = QString::fromStdString(field.PropertyGUID(true));
                         });
                         return PropertyOfContainer(key, QualifyPropertyName(name), ptype::PluginExObject);
                     });
}

} // namespace orvia::automation
