// C3DTemplate: its own target as the source of an object texture.

#include "templates3d/template/Template3D.h"

#include "output/render/FrameBufferObject.h"
#include "scene/node/Node.h"

void C3DTemplate::CreateObjectTexture()
{
    if (m_objectTexture)
        return;
    const CNode* node = GetOwnerNode();
    const QString name = node ? QString::fromStdString(node->GetName()) : QString();
    m_objectTexture.reset(new orvia::CFrameBufferObject(QStringLiteral("ObjectTexture:%1").arg(name)));
}

void C3DTemplate::ObjectTextureRelease::operator()(orvia::CFrameBufferObject* target) const
{
    delete target;
}
