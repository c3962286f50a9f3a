// CFrameBuffer's mask, filter and object-texture resources: what the
// scene's mask, filter and object-texture passes and the renderers ask the
// buffer for, each the calling thread's own (CFrameBufferMasks).

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/masks/MaskingStructures.h"

namespace orvia {

// The calling thread's mask resources (made on first use), its mask
// target (made or replaced as the drawing needs; null on failure) and its
// mask programs (built on first request). ReleaseMaskingData deletes the
// calling thread's.
IMaskResources* CFrameBuffer::GetMaskResources()
{
    return &m_state->masks.ForThisThread();
}

// The calling thread's filter-pass resources (filter target and
// programs) and object-texture targets, beside its masks.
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

CGLSLProgram* CFrameBuffer::Data::GetMaskSourceProgram()
{
    return masks.ForThisThread().Program(CMaskProgram::Kind::Source)->GetProgram();
}

CGLSLProgram* CFrameBuffer::Data::GetMaskSourceLumaProgram()
{
    return masks.ForThisThread().Program(CMaskProgram::Kind::SourceLuma)->GetProgram();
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
