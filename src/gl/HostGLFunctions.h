#pragma once

// HostGLFunctions: the one table of host OpenGL and GLU entry points through
// which the host-driver classes (CHostGL and its subclasses) reach the driver.
//
// EGL entry points do not depend on the context, so one table serves every
// context of the process: the per-context tables that callers keep are views
// of this one. The OpenGL entries come from orvia::GetGLProc; the GLU entries
// from the GLU library (found in the process when it is linked, otherwise
// opened once as "libGLU.so.1").
//
// The table is filled once, by the first CHostGL constructed (or the first
// Load()); every forwarding operation then calls through it without a check.
// An entry that cannot be found is logged once at load and answers with a
// stand-in that does nothing and returns 0, so a missing library can never
// turn a drawing call into a crash.

#include <GL/gl.h>
#include <GL/glu.h>

namespace orvia {

// The OpenGL 1.1 entries, named without their "gl" prefix.
#define ORVIA_HOSTGL_GL_ENTRIES(X) \
    X(PushAttrib) X(PopAttrib) X(GetIntegerv) X(GetBooleanv) X(GetFloatv) X(GetDoublev) X(Hint) \
    X(IsEnabled) X(LoadName) X(GetError) X(GetString) X(FeedbackBuffer) X(RenderMode) \
    X(InitNames) X(PushName) X(PopName) X(SelectBuffer) X(Scalef) X(Translatef) X(Rotatef) \
    X(Flush) X(Finish) X(BlendFunc) X(Clear) X(ClearColor) X(ClearDepth) X(Color4f) X(Color4fv) \
    X(Vertex2f) X(Vertex3f) X(Color3f) X(FrontFace) X(Color3fv) X(Vertex3fv) X(Vertex4fv) \
    X(Normal3fv) X(LineStipple) X(Vertex2fv) X(PolygonMode) X(ShadeModel) X(LineWidth) \
    X(PointSize) X(Vertex2i) X(Recti) X(ClipPlane) X(GetClipPlane) X(AlphaFunc) X(DepthFunc) \
    X(CullFace) X(ColorMask) X(PolygonStipple) X(Map2f) X(MapGrid2f) X(EvalMesh2) X(IsList) \
    X(GenLists) X(NewList) X(EndList) X(DeleteLists) X(ListBase) X(ReadPixels) X(DrawPixels) \
    X(PixelZoom) X(RasterPos2f) X(LoadIdentity) X(MatrixMode) X(PushMatrix) X(PopMatrix) \
    X(LoadMatrixd) X(MultMatrixd) X(Ortho) X(Frustum) X(Scissor) X(Viewport) X(DepthMask) \
    X(PixelStorei) X(TexCoord2f) X(TexCoord3f) X(TexEnvi) X(TexImage2D) X(TexSubImage2D) \
    X(TexParameteri) X(TexCoord2fv) X(TexGeni) X(TexGenfv) X(GetTexParameteriv) \
    X(GetTexParameterfv) X(GetTexLevelParameterfv) X(GetTexLevelParameteriv) X(GenTextures) \
    X(IsTexture) X(BindTexture) X(DeleteTextures) X(GetTexImage) X(Lightf) X(Lightfv) \
    X(LightModelfv) X(LightModeli) X(ColorMaterial) X(Materialfv) X(GetMaterialfv) X(Materialf) \
    X(StencilFunc) X(StencilOp) X(StencilMask) X(ClearStencil) X(Enable) X(Disable) X(Begin) \
    X(End) X(CallList) X(CallLists) X(DrawBuffer) X(VertexPointer) X(NormalPointer) \
    X(ColorPointer) X(TexCoordPointer) X(EdgeFlagPointer) X(EdgeFlag) X(EnableClientState) \
    X(DisableClientState) X(ArrayElement) X(DrawArrays) X(DrawElements) X(TexCoord4f) \
    X(Vertex4f) X(Normal3f)

// The GLU entries, named without their "glu" prefix.
#define ORVIA_HOSTGL_GLU_ENTRIES(X) \
    X(Build2DMipmaps) X(Perspective) X(LookAt) X(PickMatrix) X(Project) X(UnProject) \
    X(ScaleImage)

struct HostGLFunctions
{
#define ORVIA_HOSTGL_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
#define ORVIA_HOSTGL_GLU_MEMBER(name) decltype(&::glu##name) name = nullptr;
    ORVIA_HOSTGL_GL_ENTRIES(ORVIA_HOSTGL_GL_MEMBER)
    ORVIA_HOSTGL_GLU_ENTRIES(ORVIA_HOSTGL_GLU_MEMBER)
#undef ORVIA_HOSTGL_GL_MEMBER
#undef ORVIA_HOSTGL_GLU_MEMBER

    // Fills g_hostGL on the first call (thread-safe) and returns it.
    static const HostGLFunctions& Load();
    // Entries that were not found at load and answer with the stand-in.
    static int MissingCount();
};

// The table. Read it only after Load() (every CHostGL constructor calls it).
extern HostGLFunctions g_hostGL;

} // namespace orvia
