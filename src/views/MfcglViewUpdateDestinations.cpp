// CMfcglView: the update destinations of a scene, as the surface page offers
// them to the metadata rules dialog. A destination is an element the
// scene's rules can push to or compare with: the primitive of a node that
// takes rule values (a text window's legacy text, a 3D template), found by
// its GUID.

#include "views/MfcglView.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/XmpRuleRoles.h"
#include "scene/primitive/Primitive.h"

#include <QStringList>

namespace {

QString UpdateDestinationGuid(const CPrimitive& primitive)
{
    QString key = primitive.GetPropertyKey();
    if (key.isEmpty())
        return key;
    if (!key.startsWith(QLatin1Char('{')))
        key.prepend(QLatin1Char('{'));
    if (!key.endsWith(QLatin1Char('}')))
        key.append(QLatin1Char('}'));
    return key;
}

} // namespace

// The scene's elements that metadata rules may write to, as three
// parallel lists: node names, identifiers (a template field's number,
// else empty) and values (the element's braced GUID).
void CMfcglView::ListUpdateDestinations(const CSceneGraph* scene, QStringList* names, QStringList* identifiers,
                                        QStringList* values) const
{
    names->clear();
    identifiers->clear();
    values->clear();
    if (!scene)
        return;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || !dynamic_cast<orvia::IXmpTargetRole*>(primitive))
            continue;
        const QString guid = UpdateDestinationGuid(*primitive);
        if (guid.isEmpty())
            continue;
        names->append(node->GetNodeName());
        const int32_t number = primitive->GetTemplateNumber();
        identifiers->append(number > 0 ? QString::number(number) : QString());
        values->append(guid);
    }
}
