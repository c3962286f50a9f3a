#include "media/decoders/grabbers/MoviePixelBuffer.h"

#include "media/ipc/FastMemCopy.h"
#include "platform/gl/EglContext.h"
#include "platform/gl/GLHeaders.h"
#include "platform/gl/GLProc.h"

namespace orvia {

namespace {

struct UnpackEntries
{
    PFNGLGENBUFFERSPROC gen = GetGLProcAs<PFNGLGENBUFFERSPROC>("glGenBuffers");
    PFNGLBINDBUFFERPROC bind = GetGLProcAs<PFNGLBINDBUFFERPROC>("glBindBuffer");
    PFNGLBUFFERDATAPROC data = GetGLProcAs<PFNGLBUFFERDATAPROC>("glBufferData");
    PFNGLDELETEBUFFERSPROC remove = GetGLProcAs<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
    PFNGLMAPBUFFERPROC map = GetGLProcAs<PFNGLMAPBUFFERPROC>("glMapBuffer");
    PFNGLUNMAPBUFFERPROC unmap = GetGLProcAs<PFNGLUNMAPBUFFERPROC>("glUnmapBuffer");
    bool Complete() const { return gen && bind && data && remove && map && unmap; }
};

const UnpackEntries& Entries()
{
    static const UnpackEntries entries;
    return entries;
}

} // namespace

CMoviePixelBuffer::~CMoviePixelBuffer()
{
    Release();
}

void CMoviePixelBuffer::Release()
{
    if (m_buffer != 0 && EglContext::Current())
        Entries().remove(1, &m_buffer);
    m_buffer = 0;
    m_memory.clear();
    m_size = 0;
}

bool CMoviePixelBuffer::Allocate(Kind kind, size_t bytes)
{
    Release();
    if (bytes == 0)
        return false;
    if (kind == Kind::Memory) {
        m_memory.assign(bytes, 0);
        m_size = bytes;
        return true;
    }
    if (!Entries().Complete() || !EglContext::Current())
        return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    Entries().gen(1, &m_buffer);
    Entries().bind(GL_PIXEL_UNPACK_BUFFER, m_buffer);
    Entries().data(GL_PIXEL_UNPACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    Unbind();
    if (m_buffer == 0 || glGetError() != GL_NO_ERROR) {
        Release();
        return false;
    }
    m_size = bytes;
    return true;
}

uint8_t* CMoviePixelBuffer::MapForWriting()
{
    if (m_buffer == 0)
        return nullptr;
    Entries().bind(GL_PIXEL_UNPACK_BUFFER, m_buffer);
    // New storage each frame: the copy does not wait for the transfer of the
    // frame before.
    Entries().data(GL_PIXEL_UNPACK_BUFFER, static_cast<GLsizeiptr>(m_size), nullptr, GL_STREAM_DRAW);
    auto* mapped = static_cast<uint8_t*>(Entries().map(GL_PIXEL_UNPACK_BUFFER, GL_WRITE_ONLY));
    if (!mapped)
        Unbind();
    return mapped;
}

bool CMoviePixelBuffer::Unmap()
{
    return m_buffer != 0 && Entries().unmap(GL_PIXEL_UNPACK_BUFFER) == GL_TRUE;
}

void CMoviePixelBuffer::Unbind()
{
    if (Entries().bind)
        Entries().bind(GL_PIXEL_UNPACK_BUFFER, 0);
}

bool CMoviePixelBuffer::Write(uint8_t* mapped, const void* source, size_t size) const
{
    if (!mapped || !source || size > m_size)
        return false;
    FastMemCopy(mapped, source, size);
    return true;
}

} // namespace orvia
