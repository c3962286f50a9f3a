#include "ui/properties/XmpRulesEditor.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/XmpRuleLibrary.h"
#include "views/MfcglView.h"

#include <QStringList>

namespace orvia::ui {

namespace {

// Destination kinds: a template field with its number, a named element.
constexpr int32_t kXmpEditorNumberedDestination = 1026;
constexpr int32_t kXmpEditorNamedDestination = 24;
constexpr const char* kXmpEditorLibraryInvalid =
    "The metadata browser library (liborvia-metadata.so) is not valid.\n"
    "Metadata rules cannot be edited.";

QString XmpEditorDestinationLabel(const QString& name, const QString& identifier)
{
    return identifier.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, identifier);
}

} // namespace

std::optional<QString> EditXmpRules(CNode& node, CMfcglView& view, const QString& file, const QString& key,
                                    const QString& rules)
{
    CSceneGraph* scene = node.GetScene();
    const int32_t sceneNumber = scene ? scene->GetMetadataSceneNumber() : -1;
    const QString nodeName = node.GetNodeName();
    IXmpRuleLibrary* library = Service<IXmpRuleLibrary>();
    if (library) {
        library->SetMetaData(sceneNumber, file, key, nodeName);
        library->SetRulesXml(sceneNumber, key, rules);
    }
    QStringList names;
    QStringList identifiers;
    QStringList values;
    view.ListUpdateDestinations(scene, &names, &identifiers, &values);
    for (qsizetype i = 0; library && i < names.size(); ++i) {
        const bool numbered = !identifiers[i].isEmpty();
        library->AddDestination(sceneNumber, XmpEditorDestinationLabel(names[i], identifiers[i]), values[i],
                                numbered ? kXmpEditorNumberedDestination : kXmpEditorNamedDestination);
    }
    CLogger::Instance().Log(1, "Textures", "Invoking XMP Rules Dialog For %s (scene=%d, GUID=%s)",
                            nodeName.toUtf8().constData(), sceneNumber, key.toUtf8().constData());
    const int32_t shown = library ? library->SetRulesDialog(sceneNumber, key) : kXmpLibraryMissing;
    if (shown == kXmpLibraryMissing) {
        orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(QString::fromLatin1(kXmpEditorLibraryInvalid),
                                                                 MB_OK | MB_ICONEXCLAMATION, IDOK));
    }
    if (library)
        library->GetRulesXml(sceneNumber, key);
    if (scene) {
        scene->ExecuteXMPRules(key);
        scene->ForEachNodeSetFlag();
    }
    for (qsizetype i = 0; library && i < values.size(); ++i)
        library->DeleteDestination(sceneNumber, values[i]);
    if (!library)
        return std::nullopt;
    const QString edited = library->GetRulesXml(sceneNumber, key);
    // An entry the library lacks gives nothing new either.
    if (edited == QString::number(kXmpLibraryMissing))
        return std::nullopt;
    return edited;
}

} // namespace orvia::ui
