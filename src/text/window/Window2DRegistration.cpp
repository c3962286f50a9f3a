// CWindow2D: the names under which a text window's parts are found. The
// window registers its embedded objects (by their keys) and its templates (by
// their property GUIDs) with itself, makes the template record of a part
// found by such a name, and lists the data sources its linked parts use.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "core/strings/StringConversions.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/primitive/TemplateData.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"

namespace e2d = orvia::engine2d;

namespace {

CLegacyRowBased* TemplateOf(const CMyElementObj& element)
{
    if (element.Kind() != e2d::kElementRowBased)
        return nullptr;
    return static_cast<const CLegacy2DElement&>(element).RowBased();
}

QString TemplateKey(const CLegacyRowBased& rowBased)
{
    return QString::fromStdString(rowBased.PropertyGUID());
}

// Enters the name with the window (map given), or removes the property
// containers stored under it (no map).
void RegisterName(const QString& name, CPrimitive* window, std::map<QString, CPrimitive*>* map)
{
    if (name.isEmpty())
        return;
    if (map) {
        (*map)[name] = window;
        return;
    }
    if (orvia::IPropertyManager* manager = window->GetPropertyManager())
        manager->RemoveContainer(name, 0);
}

} // namespace

// Registers (map given) or unregisters (null: the property containers
// under the names go from the scene's property manager) the names of
// the embedded objects (their keys) and templates (their property GUIDs)
// with this window, their background objects' own names, the window's
// background object's names, then the window's own key.
void CWindow2D::RegisterByKey(std::map<QString, CPrimitive*>* map)
{
    for (const auto& element : m_state->engineWindow.DisplayData().ElementList().Elements()) {
        if (!element || element->IsDeleted())
            continue;
        if (e2d::IsEmbeddedKind(element->Kind())) {
            if (const CPrimitive* embedded = GetEmbeddedPrimitive(element.get()))
                RegisterName(embedded->GetPropertyKey(), this, map);
        } else if (CLegacyRowBased* rowBased = TemplateOf(*element)) {
            RegisterName(TemplateKey(*rowBased), this, map);
            if (CPrimitive* background = rowBased->GetActiveTemplateBKG())
                background->RegisterByKey(map);
        }
    }
    if (CPrimitive* background = GetBackgroundPrimitive())
        background->RegisterByKey(map);
    CPrimitive::RegisterByKey(map);
}

// The first embedded object whose key, or template whose property GUID,
// equals the name (ignoring case); else the base's record.
std::unique_ptr<CTemplateData> CWindow2D::CreateTemplateData(const QString& name)
{
    for (const auto& element : m_state->engineWindow.DisplayData().ElementList().Elements()) {
        if (!element || element->IsDeleted())
            continue;
        if (e2d::IsEmbeddedKind(element->Kind())) {
            CPrimitive* embedded = GetEmbeddedPrimitive(element.get());
            if (embedded && !embedded->GetPropertyKey().isEmpty()
                && embedded->GetPropertyKey().compare(name, Qt::CaseInsensitive) == 0)
                return std::make_unique<CTemplateData>(GetOwnerNode(), embedded, nullptr, -1);
        } else if (CLegacyRowBased* rowBased = TemplateOf(*element)) {
            if (TemplateKey(*rowBased).compare(name, Qt::CaseInsensitive) == 0)
                return std::make_unique<CTemplateData>(GetOwnerNode(), this, *rowBased, rowBased->Number());
        }
    }
    return CPrimitive::CreateTemplateData(name);
}

// The data sources of the window: each linked embedded image's and each
// linked template's, at the head of the list, each once; the list's count.
int32_t CWindow2D::GetDataSourceNames(QStringList& names)
{
    for (const auto& element : m_state->engineWindow.DisplayData().ElementList().Elements()) {
        if (!element || element->IsDeleted())
            continue;
        if (element->Kind() == e2d::kElementImage) {
            // A linked image lists its own data source.
            if (CPrimitive* image = GetEmbeddedPrimitive(element.get()))
                image->GetDataSourceNames(names);
        } else if (const CLegacyRowBased* rowBased = TemplateOf(*element)) {
            const QString source = AnsiToWide(rowBased->DataSource());
            if (rowBased->HasDataLink() && !source.isEmpty() && !names.contains(source))
                names.prepend(source);
        }
    }
    return static_cast<int32_t>(names.size());
}
