// CPrimitive's effect image: the 2D image node that carries the object's
// image effects, found by its name in the object's scene.

#include "scene/primitive/Primitive.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace {
const QString kEffectImagePrefix = QStringLiteral("ImgEffect.");
} // namespace

QString CPrimitive::GetEffectImageName() const
{
    QString name = GetObjectName();
    if (name.isEmpty() && m_ownerNode)
        name = m_ownerNode->GetNodeName();
    return kEffectImagePrefix + name;
}

CPrimitive* CPrimitive::GetEffectImage() const
{
    CSceneGraph* scene = m_ownerNode ? m_ownerNode->GetScene() : nullptr;
    if (!scene)
        return nullptr;
    const QString name = GetEffectImageName();
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (primitive && primitive != this && node->GetNodeName() == name)
            return primitive;
    }
    return nullptr;
}
