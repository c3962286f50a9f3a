// The surface page's "Metadata" button: the metadata rules of the current
// texture (surface and channel) edited in the metadata library's rules
// dialog. The library is told the texture's image file and rules under the
// texture's key ("Logo-{1,0}") and the scene's update destinations; after
// the dialog the scene runs the rules, the destinations are taken back, and
// the rules the library then holds are stored on the texture.

#include "ui/properties/SurfacePropPage.h"

#include "ui/properties/SurfacePropPagePrivate.h"

#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/BorrowedViewContext.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/XmpRuleLibrary.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/controls/FillButton.h"
#include "views/MfcglView.h"
#include "views/MfcglViewFwd.h"

#include <QStringList>

#include <algorithm>

namespace {

// Destination kinds: a template field with its number, a named element.
constexpr int32_t kMetadataNumberedDestination = 1026;
constexpr int32_t kMetadataNamedDestination = 24;
constexpr const char* kMetadataLibraryInvalid =
    "The metadata browser library (liborvia-metadata.so) is not valid.\n"
    "Metadata rules cannot be edited.";
const QString kMetadataMissingText = QString::number(orvia::kXmpLibraryMissing);

QString MetadataDestinationLabel(const QString& name, const QString& identifier)
{
    return identifier.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, identifier);
}

} // namespace

QString CSurfacePropPage::MetadataTextureName() const
{
    const int32_t type = m_primitive->GetTypeId();
    if (orvia::ui::surface::Is3DObjectType(type)) {
        auto* model = dynamic_cast<C3DObjectPrimitive*>(m_primitive);
        const orvia::MaterialLayer* layer =
            model ? model->GetGroupMaterialLayer(std::max(0, m_surface - 1), m_channel) : nullptr;
        return layer ? layer->textureFile : QString();
    }
    if (auto* image = dynamic_cast<C2DObjectPrimitive*>(m_primitive))
        return image->GetPathAndFile();
    // Characters, templates and plug-in objects: the texture the page shows.
    return m_controls->Swatch(kTextureSwatch)->GetFillText();
}

QString CSurfacePropPage::MetadataRulesText() const
{
    if (auto* image = dynamic_cast<C2DObjectPrimitive*>(m_primitive))
        return image->GetXmpRules();
    return m_primitive->GetElementXmpRule(m_surface, m_channel);
}

void CSurfacePropPage::StoreMetadataRules(const QString& rules)
{
    if (auto* image = dynamic_cast<C2DObjectPrimitive*>(m_primitive))
        image->SetXmpRules(rules);
    else
        m_primitive->SetElementXmpRule(m_surface, m_channel, rules);
}

QString CSurfacePropPage::MetadataTextureFile(const QString& name) const
{
    if (name.isEmpty())
        return QString();
    // The pool's description of the texture: the defaults, then the object's
    // texture attributes of the surface (counted from 0 there) and channel.
    TexParams params;
    params.LoadFromPrimitive(m_primitive, std::max(0, m_surface - 1), m_channel);
    CNode* own = m_primitive->GetOwnerNode();
    orvia::BorrowedViewContext context(own ? own->GetScene() : nullptr);
    TexData record;
    if (!CTextureManager::Instance().RetrieveTexture(&record, name, orvia::kTexNoReference, &params))
        return QString();
    return record.strWideName;
}

void CSurfacePropPage::OnMetadata()
{
    if (!m_primitive)
        return;
    const QString file = MetadataTextureFile(MetadataTextureName());
    CNode* node = m_primitive->GetOwnerNode();
    CMfcglView* view = GetActiveMfcglView();
    if (file.isEmpty() || !node || !view)
        return;
    CSceneGraph* scene = node->GetScene();
    const int32_t sceneNumber = scene ? scene->GetMetadataSceneNumber() : -1;
    const QString key = node->GetNodeName() + QStringLiteral("-{%1,%2}").arg(m_surface).arg(m_channel);
    const QString nodeName = node->GetNodeName();
    const QString rules = MetadataRulesText();

    orvia::IXmpRuleLibrary* library = orvia::Service<orvia::IXmpRuleLibrary>();
    if (library) {
        library->SetMetaData(sceneNumber, file, key, nodeName);
        library->SetRulesXml(sceneNumber, key, rules);
    }
    QStringList names;
    QStringList identifiers;
    QStringList values;
    view->ListUpdateDestinations(scene, &names, &identifiers, &values);
    for (qsizetype i = 0; library && i < names.size(); ++i) {
        const bool numbered = !identifiers[i].isEmpty();
        library->AddDestination(sceneNumber, MetadataDestinationLabel(names[i], identifiers[i]), values[i],
                                numbered ? kMetadataNumberedDestination : kMetadataNamedDestination);
    }
    CLogger::Instance().Log(1, "Textures", "Invoking XMP Rules Dialog For %s (scene=%d, GUID=%s)",
                            nodeName.toUtf8().constData(), sceneNumber, key.toUtf8().constData());
    const int32_t shown = library ? library->SetRulesDialog(sceneNumber, key) : orvia::kXmpLibraryMissing;
    if (shown == orvia::kXmpLibraryMissing) {
        orvia::PromptService::Instance().Prompt(orvia::PromptRequest::FromType(
            QString::fromLatin1(kMetadataLibraryInvalid), orvia::MB_OK | orvia::MB_ICONEXCLAMATION, orvia::IDOK));
    }
    if (library)
        library->GetRulesXml(sceneNumber, key);
    if (scene) {
        scene->ExecuteXMPRules(key);
        scene->ForEachNodeSetFlag();
    }
    for (qsizetype i = 0; library && i < values.size(); ++i)
        library->DeleteDestination(sceneNumber, values[i]);
    const QString edited = library ? library->GetRulesXml(sceneNumber, key) : kMetadataMissingText;
    // Without the library there is nothing new: the texture keeps its rules.
    if (edited != kMetadataMissingText)
        StoreMetadataRules(edited);
    RepaintCanvas();
}
