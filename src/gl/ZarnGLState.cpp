#include "gl/ZarnGL.h"

#include "gl/ContextData.h"
#include "gl/LocalMatrix.h"

#include <GL/glu.h>

#include <cstring>
#include <vector>

// The state CZarnGL keeps on the host: the matrix mirror of each context, the
// clip-plane copy, deferred texture deletion, the texture-error flag and the
// separate-blend emulation.

namespace {

using GlIndex = GlVTable::Index;

bool IsClipPlane(unsigned int plane)
{
    return plane >= GL_CLIP_PLANE0 && plane < GL_CLIP_PLANE0 + 6;
}

bool IsMatrixQuery(unsigned int pname)
{
    return pname == GL_MODELVIEW_MATRIX || pname == GL_PROJECTION_MATRIX || pname == GL_TEXTURE_MATRIX;
}

} // namespace

// ---- the matrix mirror ----

// A matrix operation: lock, trace, the renderer's entry `entryName` of
// `table`, timing line, then the same step on the thread's mirror (also when
// the entry is missing), unlock.
#define ORVIA_ZARN_MATRIX_BODY(table, entries, name, parameters, arguments, entryName)                   \
    void CZarnGL::name parameters                                                                        \
    {                                                                                                    \
        const CallLock lock(*this);                                                                      \
        CGL::name arguments;                                                                             \
        constexpr long index = orvia::EntryIndexOf<entries>("", #entryName);                             \
        static_assert(index >= 0, "the renderer's table has the entry");                                 \
        if (auto entry = reinterpret_cast<decltype(&::entryName)>(table[index]))                         \
            entry arguments;                                                                             \
        TimeLog(#name);                                                                                  \
        if (CLocalMatrix* mirror = CurrentMatrix())                                                      \
            mirror->name arguments;                                                                      \
    }

ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, MatrixMode, (unsigned int mode), (mode), glMatrixMode)
ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, PushMatrix, (), (), glPushMatrix)
ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, PopMatrix, (), (), glPopMatrix)
ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, LoadIdentity, (), (), glLoadIdentity)
ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, LoadMatrixd, (const double* m), (m), glLoadMatrixd)
ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, MultMatrixd, (const double* m), (m), glMultMatrixd)
ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, Scalef, (float x, float y, float z), (x, y, z), glScalef)
ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, Translatef, (float x, float y, float z), (x, y, z), glTranslatef)
ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, Rotatef, (float angle, float x, float y, float z), (angle, x, y, z),
                       glRotatef)
ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, Ortho,
                       (double left, double right, double bottom, double top, double zNear, double zFar),
                       (left, right, bottom, top, zNear, zFar), glOrtho)
ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, Frustum,
                       (double left, double right, double bottom, double top, double zNear, double zFar),
                       (left, right, bottom, top, zNear, zFar), glFrustum)
ORVIA_ZARN_MATRIX_BODY(m_glTable, GlEntries, Viewport, (int x, int y, int width, int height), (x, y, width, height),
                       glViewport)
ORVIA_ZARN_MATRIX_BODY(m_gluTable, GluEntries, Perspective, (double fovy, double aspect, double zNear, double zFar),
                       (fovy, aspect, zNear, zFar), gluPerspective)
ORVIA_ZARN_MATRIX_BODY(m_gluTable, GluEntries, LookAt,
                       (double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
                        double upX, double upY, double upZ),
                       (eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ), gluLookAt)

void CZarnGL::GetFloatv(unsigned int pname, float* params)
{
    const CallLock lock(*this);
    CGL::GetFloatv(pname, params);
    if (auto entry = GLEntry<decltype(&::glGetFloatv)>(GlIndex::glGetFloatv))
        entry(pname, params);
    TimeLog("GetFloatv");
    CLocalMatrix* mirror = CurrentMatrix();
    if (mirror && params && IsMatrixQuery(pname))
        mirror->GetFloatv(pname, params);
}

void CZarnGL::GetDoublev(unsigned int pname, double* params)
{
    const CallLock lock(*this);
    CGL::GetDoublev(pname, params);
    if (auto entry = GLEntry<decltype(&::glGetDoublev)>(GlIndex::glGetDoublev))
        entry(pname, params);
    TimeLog("GetDoublev");
    CLocalMatrix* mirror = CurrentMatrix();
    if (mirror && params && IsMatrixQuery(pname))
        mirror->GetDoublev(pname, params);
}

void CZarnGL::Origin(float* x, float* y, float* z)
{
    CGL::Origin(x, y, z);
    if (CLocalMatrix* mirror = CurrentMatrix())
        mirror->Origin(x, y, z);
    TimeLog("Origin");
}

// ---- clip planes ----

void CZarnGL::ClipPlane(unsigned int plane, const double* equation)
{
    const CallLock lock(*this);
    CGL::ClipPlane(plane, equation);
    if (auto entry = GLEntry<decltype(&::glClipPlane)>(GlIndex::glClipPlane)) {
        entry(plane, equation);
        if (IsClipPlane(plane) && equation)
            std::memcpy(m_clipPlanes[plane - GL_CLIP_PLANE0], equation, sizeof(m_clipPlanes[0]));
    }
    TimeLog("ClipPlane");
}

void CZarnGL::GetClipPlane(unsigned int plane, double* equation)
{
    CGL::GetClipPlane(plane, equation);
    if (IsClipPlane(plane) && equation)
        std::memcpy(equation, m_clipPlanes[plane - GL_CLIP_PLANE0], sizeof(m_clipPlanes[0]));
    TimeLog("GetClipPlane");
}

// ---- texture errors ----

void CZarnGL::CheckTextureError()
{
    if (GetError() == GL_OUT_OF_MEMORY)
        SetTextureError(true);
}

void CZarnGL::TexImage2D(unsigned int target, int level, int internalFormat, int width, int height, int border,
                         unsigned int format, unsigned int type, const void* pixels)
{
    const CallLock lock(*this);
    CGL::TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    if (auto entry = GLEntry<decltype(&::glTexImage2D)>(GlIndex::glTexImage2D))
        entry(target, level, internalFormat, width, height, border, format, type, pixels);
    TimeLog("TexImage2D");
    CheckTextureError();
}

void CZarnGL::BindTexture(unsigned int target, unsigned int texture)
{
    const CallLock lock(*this);
    CGL::BindTexture(target, texture);
    if (auto entry = GLEntry<decltype(&::glBindTexture)>(GlIndex::glBindTexture))
        entry(target, texture);
    TimeLog("BindTexture");
    CheckTextureError();
}

void CZarnGL::SetTextureError(bool error)
{
    if (CContextData* data = CurrentData())
        data->TextureError(error);
}

bool CZarnGL::GetTextureError()
{
    CContextData* data = CurrentData();
    if (!data)
        return false;
    const bool error = data->TextureError();
    data->TextureError(false);
    return error;
}

// ---- deferred texture deletion ----

void CZarnGL::DeleteTextures(int n, const unsigned int* textures)
{
    const CallLock lock(*this);
    CContextData* data = CurrentData();
    std::vector<unsigned int>* queue = data && data->DeferredDeletion() ? data->TexDelList() : nullptr;
    if (queue) {
        if (Tracing())
            WriteLog(true, "DeleteTextures (%d, %llX) DEFERRED\n", n, TracePointer(textures));
        for (int i = 0; textures && i < n; ++i)
            queue->push_back(textures[i]);
    } else {
        CGL::DeleteTextures(n, textures);
        if (auto entry = GLEntry<decltype(&::glDeleteTextures)>(GlIndex::glDeleteTextures))
            entry(n, textures);
    }
    TimeLog("DeleteTextures");
}

void CZarnGL::DeferDeleteTextures(bool defer)
{
    const CallLock lock(*this);
    CGL::DeferDeleteTextures(defer);
    if (CContextData* data = CurrentData()) {
        data->DeferredDeletion(defer);
        std::vector<unsigned int>* queue = defer ? nullptr : data->TexDelList();
        if (queue) {
            // Taken out first: each deletion below goes through the lock and
            // trace of its own call.
            std::vector<unsigned int> names;
            names.swap(*queue);
            for (unsigned int name : names)
                DeleteTextures(1, &name);
        }
    }
    TimeLog("DeferDeleteTextures");
}

// ---- separate blending ----

void CZarnGL::BlendFuncSeparate(unsigned int srcRGB, unsigned int dstRGB, unsigned int srcAlpha,
                                unsigned int dstAlpha)
{
    if (srcRGB == srcAlpha && dstRGB == dstAlpha) {
        ColorMask(1, 1, 1, 1);
        BlendFunc(srcRGB, dstRGB);
    }
    if (srcRGB == GL_ZERO && dstRGB == GL_ONE) {
        ColorMask(0, 0, 0, 1);
        BlendFunc(srcAlpha, dstAlpha);
    } else if (srcAlpha == GL_ZERO && dstAlpha == GL_ONE) {
        ColorMask(1, 1, 1, 0);
        BlendFunc(srcRGB, dstRGB);
    }
    ColorMask(1, 1, 1, 1);
    BlendFunc(srcRGB, dstRGB);
}
