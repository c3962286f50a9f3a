// CPrimitive's colour-ramp texture source: a gradient of twelve anchors
// drawn into a picture that becomes the surface's texture.

#include "scene/primitive/Primitive.h"

#include "gl/GLContext.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/SurfaceTexturePool.h"

#include <cstring>

namespace {

// Surface properties of a ramp source.
constexpr int32_t kRampSourceKindProperty = 14;
constexpr int32_t kRampSourceReset = 21;
constexpr int32_t kRampPicture = 32;
constexpr int32_t kRampParameters = 33;
// Source kinds.
constexpr int32_t kNoSourceKind = 0;
constexpr int32_t kRampSourceKind = 4;

// The ramp parameters as property 33 keeps them: the 192 anchor bytes, then
// the drawing case.
struct RampBlock
{
    AnchorRamp anchors;
    int32_t drawingCase;
};
static_assert(sizeof(RampBlock) == 196);

// Makes the output's view context current for the scope when no render
// context is current on the thread.
class RampContextScope
{
public:
    explicit RampContextScope(orvia::ISceneOutput& output)
        : m_output(output), m_made(!CGLContext::Current() && output.MakeViewContextCurrent())
    {
    }
    ~RampContextScope()
    {
        if (m_made) {
            m_output.ReleaseViewContext();
        }
    }
    RampContextScope(const RampContextScope&) = delete;
    RampContextScope& operator=(const RampContextScope&) = delete;

private:
    orvia::ISceneOutput& m_output;
    bool m_made;
};

} // namespace

// A colour ramp as the surface's source (PrimitiveRampTexture.cpp): the
// texture pool's picture of the ramp (drawn when it has none) becomes
// the surface's picture (property 32), the anchors and drawing case its
// ramp parameters (33) and the source kind 4. False, logged, without a
// picture; false without an output or a texture pool.
bool CPrimitive::RenderRampTexture(int32_t surface, int32_t channel, const AnchorRamp& anchors,
                                   DrawingCasesDef drawingCase)
{
    orvia::ISceneOutput* output = GetFrameBuffer();
    if (!output) {
        const CSceneGraph* scene = GetSceneGraph();
        output = scene ? scene->GetDefaultFrameBuffer() : nullptr;
    }
    orvia::ISurfaceTexturePool* pool = orvia::Service<orvia::ISurfaceTexturePool>();
    if (!output || !pool) {
        return false;
    }
    RampContextScope context(*output);
    QString name;
    void* picture = pool->AcquireRampPicture(anchors, drawingCase, *this, surface, channel, &name);
    if (!picture) {
        const CNode* node = GetOwnerNode();
        CLogger::Instance().Log(3, "Textures", "No dib for ramp on node %s", node ? node->GetName().c_str() : "????");
        return false;
    }
    // The old source goes; the layer itself stays where it is. Kind 0 (no
    // source) removes a layer from the chain of a model or a plug-in object,
    // so it is set only when the picture was refused: set first, it would
    // drop the layer and the ramp would land on the one after it.
    SetSurfaceDouble(kRampSourceReset, surface, channel, 0.0);
    bool applied = false;
    if (SetSurfaceReference(kRampPicture, surface, channel, picture)) {
        RampBlock block{anchors, static_cast<int32_t>(drawingCase)};
        applied = SetSurfaceBlock(kRampParameters, surface, channel, &block, sizeof block)
               && SetSurfaceInt(kRampSourceKindProperty, surface, channel, kRampSourceKind);
    } else {
        SetSurfaceInt(kRampSourceKindProperty, surface, channel, kNoSourceKind);
    }
    pool->ReleaseRampPicture(name, *this, surface, channel);
    return applied;
}
