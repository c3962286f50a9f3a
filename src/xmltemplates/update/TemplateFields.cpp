#include "xmltemplates/update/TemplateFields.h"

#include "objects2d/data/UpdateEntry.h"
#include "objects2d/data/UpdateNodeList.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"

namespace orvia::xmltemplates {

namespace {

// Carriage returns separate a field's lines.
constexpr int32_t kTemplateFieldsLineBreak = 13;

// The window's field of that number, or null.
CLegacyRowBased* TemplateFieldsOf(const CWindow2D& window, int32_t wanted)
{
    int32_t number = 0;
    QString name;
    for (CLegacyRowBased* field = window.GetNextTemplate(nullptr, &number, 0, &name); field;
         field = window.GetNextTemplate(field, &number, 0, &name)) {
        if (field->Number() == wanted)
            return field;
    }
    return nullptr;
}

} // namespace

int CTemplateFields::List(const CSceneGraph& scene, uint32_t flags, QStringList& texts, QStringList& names,
                          QStringList& numbers, CUpdateNodeList& entries)
{
    CSceneGraph::TemplateList fields;
    scene.CollectTemplates(fields, nullptr, flags);
    int added = 0;
    for (const CSceneGraph::TemplateEntry& field : fields) {
        CNode* node = field.owner ? field.owner->GetOwnerNode() : nullptr;
        if (!node)
            continue;
        if (field.textTemplate) {
            const auto* rowBased = static_cast<const CLegacyRowBased*>(field.textTemplate);
            texts.append(rowBased->GetUnicodeText(true, kTemplateFieldsLineBreak));
            names.append(rowBased->Name());
            numbers.append(QString::number(rowBased->Number()));
            entries.AddTail(new UpdateEntry(node, static_cast<uint32_t>(rowBased->Number())));
        } else {
            const auto* textTemplate = dynamic_cast<const C3DTemplate*>(field.owner);
            texts.append(textTemplate ? textTemplate->GetUntrimmedText() : QString());
            names.append(QString::fromStdString(node->GetName()));
            numbers.append(QString::number(added + 1));
            entries.AddTail(new UpdateEntry(node));
        }
        ++added;
    }
    return added;
}

QString CTemplateFields::Read(const UpdateEntry& entry)
{
    CPrimitive* primitive = entry.GetNode() ? entry.GetNode()->GetPrimitive() : nullptr;
    if (entry.GetKind() == UpdateEntry::kNodeItem) {
        auto* window = dynamic_cast<CWindow2D*>(primitive);
        const CLegacyRowBased* field =
            window ? TemplateFieldsOf(*window, static_cast<int32_t>(entry.GetItem())) : nullptr;
        return field ? field->GetUnicodeText(true, kTemplateFieldsLineBreak) : QString();
    }
    auto* textTemplate = dynamic_cast<C3DTemplate*>(primitive);
    return textTemplate ? textTemplate->GetUntrimmedText() : QString();
}

bool CTemplateFields::Write(const UpdateEntry& entry, const QString& text)
{
    CPrimitive* primitive = entry.GetNode() ? entry.GetNode()->GetPrimitive() : nullptr;
    if (entry.GetKind() == UpdateEntry::kNodeItem) {
        auto* window = dynamic_cast<CWindow2D*>(primitive);
        CLegacyRowBased* field = window ? TemplateFieldsOf(*window, static_cast<int32_t>(entry.GetItem())) : nullptr;
        if (!field)
            return false;
        if (field->GetUnicodeText(true, kTemplateFieldsLineBreak) == text)
            return true;
        return window->SetTemplateText(field, text, -1);
    }
    auto* textTemplate = dynamic_cast<C3DTemplate*>(primitive);
    if (!textTemplate)
        return false;
    if (textTemplate->GetUntrimmedText() != text)
        textTemplate->ReplaceText(text);
    return true;
}

} // namespace orvia::xmltemplates
