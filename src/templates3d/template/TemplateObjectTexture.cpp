// C3DTemplate: its own target as the source of an object texture.

#include "templates3d/template/Template3D.h"

#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/GLHeaders.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"

void C3DTemplate::CreateObjectTexture()
{
    if (m_objectTexture)
        return;
    const CNode* node = GetOwnerNode();
    const QString name = node ? QString::fromStdString(node->GetName()) : QString();
    m_objectTexture.reset(new orvia::CFrameBufferObject(QStringLiteral("ObjectTexture:%1").arg(name)));
}

uint32_t C3DTemplate::RenderObjectTexture()
{
    CNode* node = GetOwnerNode();
    orvia::ISceneOutput* output = GetFrameBuffer();
    if (!node || !output)
        return 0;
    CreateObjectTexture();
    if (!output->RenderTemplateToTarget(*node, *m_objectTexture))
        return 0;
    // A multisampled target shows what was resolved into its companion.
    const orvia::CFrameBufferObject* shown = m_objectTexture->GetCompanion() ? m_objectTexture->GetCompanion()
                                                                             : m_objectTexture.get();
    return shown->GetAttachmentTexture(GL_COLOR_ATTACHMENT0);
}

void C3DTemplate::ObjectTextureRelease::operator()(orvia::CFrameBufferObject* target) const
{
    delete target;
}
