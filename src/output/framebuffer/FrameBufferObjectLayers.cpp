// CFrameBuffer: the frame-buffer objects of objects' texture layers, which a
// 3D template draws into. The layer records belong to the primitives that
// have texture layers (ports/ObjectTextureLayers.h); the buffer fills an
// empty slot and draws into it.

#include "output/framebuffer/FrameBuffer.h"

#include "output/ports/ObjectTextureLayers.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia {

// The frame-buffer object of one texture layer (surface, layer) of the
// node's primitive, made empty and named "%s:%d:%d" (node, surface,
// layer) when the layer has none yet (its user sizes it); null when the
// node has no primitive of a known kind or no such layer
// (ports/ObjectTextureLayers.h).
CFrameBufferObject* CFrameBuffer::GetObjectFbo(CNode* node, int32_t surface, int32_t layer)
{
    const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive || primitive->GetTypeId() < 1 || primitive->GetTypeId() > ptype::kLastTypeId)
        return nullptr;
    IObjectTextureLayers* layers = Service<IObjectTextureLayers>();
    std::unique_ptr<CFrameBufferObject>* slot = layers ? layers->GetLayerFboSlot(*node, surface, layer) : nullptr;
    if (!slot)
        return nullptr;
    if (!*slot)
        *slot = std::make_unique<CFrameBufferObject>(
            QStringLiteral("%1:%2:%3").arg(QString::fromStdString(node->GetName())).arg(surface).arg(layer));
    return slot->get();
}

// That object, cleared first when the primitive asks for it, drawn by
// the node's 3D template (RenderTemplateToFbo); false without one.
bool CFrameBuffer::PrepareObjectFbo(CNode* node, int32_t surface, int32_t layer)
{
    CFrameBufferObject* fbo = GetObjectFbo(node, surface, layer);
    if (!fbo)
        return false;
    const IObjectTextureLayers* layers = Service<IObjectTextureLayers>();
    if (layers && layers->ClearsBeforeDrawing(*node) && fbo->IsValid() && fbo->Bind()) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        fbo->Unbind();
    }
    return RenderTemplateToFbo(node, fbo);
}

} // namespace orvia
