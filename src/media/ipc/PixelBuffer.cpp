#include "media/ipc/PixelBuffer.h"

#include "media/ipc/FastMemCopy.h"
#include "media/ipc/RingBuffer.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLEntries.h"

#include <new>

namespace orvia {

namespace {

// Whether the process has every buffer-object entry a pixel buffer calls.
bool PixelBufferEntriesComplete(const GLEntries& gl)
{
    return gl.GenBuffers && gl.BindBuffer && gl.BufferData && gl.DeleteBuffers && gl.MapBuffer && gl.UnmapBuffer;
}

// Whether the calling thread's context can make buffer objects.
bool ContextHasBufferObjects()
{
    return EglContext::Current() && PixelBufferEntriesComplete(ProcessGL());
}

// Errors left over from earlier calls, at most this many, are dropped
// before a buffer object is made, so that its own errors are its own.
constexpr int kStaleErrorsDropped = 10;
// A GL error as an HRESULT.
constexpr uint32_t kGlErrorFacility = 0x80910000u;

HRESULT GlError(GLenum error)
{
    return static_cast<HRESULT>(kGlErrorFacility | error);
}

} // namespace

CPixelBuffer::~CPixelBuffer()
{
    Free();
}

void CPixelBuffer::SetOwner(CRingBuffer* ring, int32_t index)
{
    m_owner = ring;
    m_index = index;
}

HRESULT CPixelBuffer::Release()
{
    if (!m_owner)
        return E_POINTER;
    return m_owner->PutEmpty(m_index);
}

HRESULT CPixelBuffer::Allocate(size_t size, uint32_t flags)
{
    if ((flags & kForceAllocation) == 0 && size == m_size && flags == m_flags)
        return S_OK;
    Free();
    flags &= ~kForceAllocation;
    if (flags & kBufferObject) {
        if (Succeeded(MakeBufferObject(size, flags)))
            return S_OK;
        flags &= ~kBufferObject;
    }
    if (flags & kExternalMemory) {
        m_memory = nullptr; // given later by its owner
    } else if (flags & kOwnMemory) {
        try {
            m_ownMemory.assign(size, 0);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        m_memory = m_ownMemory.empty() ? nullptr : m_ownMemory.data();
    }
    m_flags = flags;
    m_size = size;
    return S_OK;
}

HRESULT CPixelBuffer::MakeBufferObject(size_t size, uint32_t flags)
{
    if (!ContextHasBufferObjects())
        return E_NOTIMPL;
    for (int i = 0; i < kStaleErrorsDropped && glGetError() != GL_NO_ERROR; ++i) {
    }
    const bool pack = (flags & kPackBuffer) != 0;
    const GLenum target = pack ? GL_PIXEL_PACK_BUFFER : GL_PIXEL_UNPACK_BUFFER;
    const GLenum usage = pack ? GL_STREAM_READ : GL_STREAM_DRAW;
    GLuint name = 0;
    ProcessGL().GenBuffers(1, &name);
    if (name == 0)
        return E_OUTOFMEMORY;
    ProcessGL().BindBuffer(target, name);
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) {
        ProcessGL().BufferData(target, static_cast<GLsizeiptr>(size), nullptr, usage);
        error = glGetError();
    }
    if (error != GL_NO_ERROR) {
        ProcessGL().BindBuffer(target, 0);
        ProcessGL().DeleteBuffers(1, &name);
        return GlError(error);
    }
    m_name = name;
    m_target = target;
    m_flags = flags;
    m_size = size;
    return S_OK;
}

void CPixelBuffer::SetExternalMemory(uint8_t* memory)
{
    if (m_flags & kExternalMemory)
        m_memory = memory;
}

bool CPixelBuffer::Free()
{
    bool freed = false;
    if (m_name != 0) {
        // Deleting needs the context that made it; without one the driver
        // frees it with that context.
        if (ContextHasBufferObjects()) {
            Bind(false);
            ProcessGL().DeleteBuffers(1, &m_name);
        }
        freed = true;
    } else if ((m_flags & kExternalMemory) || !m_ownMemory.empty()) {
        freed = true;
    }
    m_ownMemory.clear();
    m_ownMemory.shrink_to_fit();
    Clear();
    return freed;
}

bool CPixelBuffer::Write(const void* source, size_t size)
{
    if (!source || !m_memory || size > m_size)
        return false;
    FastMemCopy(m_memory, source, size == 0 ? m_size : size);
    return true;
}

bool CPixelBuffer::IsPBO() const
{
    return (m_flags & kBufferObject) != 0 && m_name != 0 && ContextHasBufferObjects();
}

bool CPixelBuffer::Orphan(uint32_t usage)
{
    if (!IsPBO())
        return false;
    ProcessGL().BufferData(m_target, static_cast<GLsizeiptr>(m_size), nullptr, usage);
    return glGetError() == GL_NO_ERROR;
}

bool CPixelBuffer::Bind(bool bind)
{
    if (!IsPBO())
        return false;
    if (bind || m_mapped)
        ProcessGL().BindBuffer(m_target, m_name);
    if (glGetError() != GL_NO_ERROR)
        return false;
    Unmap();
    if (!bind)
        ProcessGL().BindBuffer(m_target, 0);
    return true;
}

bool CPixelBuffer::Map(uint32_t access)
{
    if (!IsPBO())
        return false;
    m_memory = static_cast<uint8_t*>(ProcessGL().MapBuffer(m_target, access));
    m_mapped = m_memory != nullptr;
    return m_mapped;
}

bool CPixelBuffer::Unmap()
{
    if (!IsPBO())
        return false;
    bool intact = true;
    if (m_mapped)
        intact = ProcessGL().UnmapBuffer(m_target) == GL_TRUE;
    m_mapped = false;
    m_memory = nullptr;
    return intact;
}

void CPixelBuffer::Clear()
{
    m_target = kDefaultTarget;
    m_flags = 0;
    m_memory = nullptr;
    m_name = 0;
    m_size = 0;
    m_frameTag = kNoFrame;
    m_mapped = false;
}

} // namespace orvia
