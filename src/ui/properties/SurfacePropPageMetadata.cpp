// The surface page's "Metadata" button: the metadata rules of the current
// texture (surface and channel) edited in the metadata library's rules
// dialog. The library is told the texture's image file and rules under the
// texture's key (the node's label and the surface, "Logo-{1,0}") and the scene's update destinations; after
// the dialog the scene runs the rules, the destinations are taken back, and
// the rules the library then holds are stored on the texture.

#include "ui/properties/SurfacePropPage.h"

#include "ui/properties/SurfacePropPagePrivate.h"
#include "ui/properties/XmpRulesEditor.h"

#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/BorrowedViewContext.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/node/Node.h"
#include "scene/ports/XmpRuleLibrary.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/controls/FillButton.h"
#include "views/MfcglViewFwd.h"

#include <QStringList>

#include <algorithm>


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
    if (!orvia::ServiceOrDefault<CTextureManager>().RetrieveTexture(&record, name, orvia::kTexNoReference, &params))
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
    // The library keeps the rules under the node's label (its GUID unless
    // set), the key an automation script's surface metadata reads too.
    const QString key = QString::fromStdString(node->GetDescription(false))
                        + QStringLiteral("-{%1,%2}").arg(m_surface).arg(m_channel);
    if (const std::optional<QString> edited = orvia::ui::EditXmpRules(*node, *view, file, key, MetadataRulesText()))
        StoreMetadataRules(*edited);
    RepaintCanvas();
}
