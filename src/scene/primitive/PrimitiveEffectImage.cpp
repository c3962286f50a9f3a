// CPrimitive's effect image: the 2D image node that carries the object's
// image effects, found by its name in the object's scene.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace {
const QString kEffectImagePrefix = QStringLiteral("ImgEffect.");
} // namespace

// The 2D image that carries an object's image effects (a text window's
// rendered into it) is the node named "ImgEffect." and the object's name
// (its own name, else its node's) in the object's scene.
QString CPrimitive::GetEffectImageName() const
{
    QString name = GetObjectName();
    if (name.isEmpty() && d->m_ownerNode)
        name = d->m_ownerNode->GetNodeName();
    return kEffectImagePrefix + name;
}

// That node's primitive; null when the scene holds none (or the object
// is in no scene).
CPrimitive* CPrimitive::GetEffectImage() const
{
    CSceneGraph* scene = d->m_ownerNode ? d->m_ownerNode->GetScene() : nullptr;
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
