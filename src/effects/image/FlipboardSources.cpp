#include "effects/image/FlipboardSources.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia::image {

namespace {

const QString kEffectImagePrefix = QStringLiteral("ImgEffect.");

} // namespace

bool IsFlipboardSourceName(const QString& nodeName)
{
    return !nodeName.startsWith(kEffectImagePrefix);
}

QStringList FlipboardObjectSources(const CSceneGraph& scene)
{
    QStringList names;
    const CNode* after = nullptr;
    while (CNode* node = scene.FindNodeByPrimitiveId(ptype::Image2D, after, nullptr)) {
        const QString name = QString::fromStdString(node->GetName());
        if (IsFlipboardSourceName(name))
            names << name;
        after = node;
    }
    return names;
}

} // namespace orvia::image
