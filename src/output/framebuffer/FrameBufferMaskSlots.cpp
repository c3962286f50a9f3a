// CFrameBuffer's mask, filter and object-texture resources: what the
// scene's mask, filter and object-texture passes and the renderers ask the
// buffer for, each the calling thread's own (CFrameBufferMasks).

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/masks/MaskingStructures.h"

namespace orvia {

IMaskResources* CFrameBuffer::GetMaskResources()
{
    return &m_state->masks.ForThisThread();
}

IFilterResources* CFrameBuffer::GetFilterResources()
{
    return &m_state->masks.ForThisThread().Filter();
}

IObjectTextureResources* CFrameBuffer::GetObjectTextureResources()
{
    return &m_state->masks.ForThisThread().ObjectTextures();
}

CMaskingStructures* CFrameBuffer::GetMaskingStructures()
{
    return &m_state->masks.ForThisThread();
}

CFrameBufferObject* CFrameBuffer::GetMaskTarget()
{
    CMaskTarget* target = m_state->masks.GetMaskTarget();
    return target ? &target->Object() : nullptr;
}

CGLSLProgram* CFrameBuffer::GetMaskSourceProgram()
{
    return m_state->masks.ForThisThread().Program(CMaskProgram::Kind::Source)->GetProgram();
}

CGLSLProgram* CFrameBuffer::GetMaskSourceLumaProgram()
{
    return m_state->masks.ForThisThread().Program(CMaskProgram::Kind::SourceLuma)->GetProgram();
}

CGLSLProgram* CFrameBuffer::GetMaskTargetProgram()
{
    return m_state->masks.ForThisThread().Program(CMaskProgram::Kind::Target)->GetProgram();
}

CGLSLProgram* CFrameBuffer::GetShowMaskSourceProgram()
{
    return m_state->masks.ForThisThread().Program(CMaskProgram::Kind::ShowSource)->GetProgram();
}

void CFrameBuffer::ReleaseMaskingData()
{
    m_state->masks.ReleaseForThisThread();
}

} // namespace orvia
