#include "gl/DualGL.h"

#include "gl/GLSelect.h"

namespace {

// The static object, built with the other globals of the program when this
// file is linked in, and otherwise on the first Instance() call.
CDualGL& StaticDualGL()
{
    static CDualGL dual;
    return dual;
}

// Registers the objects with GL() at start-up.
const bool g_registered = (CDualGL::Register(), true);

} // namespace

CDualGL& CDualGL::Instance()
{
    return StaticDualGL();
}

CDualGL& CDualGL::Register()
{
    CDualGL& dual = Instance();
    orvia::RegisterGLObjects(dual.ZarnGL(), dual.WinGL(), &dual, dual.PBufGL(), dual.DVIGL());
    return dual;
}

// ---- forwarded operations: host driver first, then the renderer hardware,
// whose result is returned ----

void CDualGL::GetClipPlane(unsigned int plane, double* equation)
{
    m_zarnGL.GetClipPlane(plane, equation);
}

void CDualGL::Enable(unsigned int cap, void* context)
{
    m_winGL.Enable(cap, context);
    m_zarnGL.Enable(cap, context);
}

void CDualGL::Disable(unsigned int cap, void* context)
{
    m_winGL.Disable(cap, context);
    m_zarnGL.Disable(cap, context);
}

void CDualGL::PushAttrib(unsigned int mask)
{
    m_winGL.PushAttrib(mask);
    m_zarnGL.PushAttrib(mask);
}

void CDualGL::PopAttrib()
{
    m_winGL.PopAttrib();
    m_zarnGL.PopAttrib();
}

void CDualGL::GetIntegerv(unsigned int pname, int* params)
{
    m_winGL.GetIntegerv(pname, params);
    m_zarnGL.GetIntegerv(pname, params);
}

void CDualGL::GetBooleanv(unsigned int pname, unsigned char* params)
{
    m_winGL.GetBooleanv(pname, params);
    m_zarnGL.GetBooleanv(pname, params);
}

void CDualGL::GetFloatv(unsigned int pname, float* params)
{
    m_winGL.GetFloatv(pname, params);
    m_zarnGL.GetFloatv(pname, params);
}

void CDualGL::GetDoublev(unsigned int pname, double* params)
{
    m_winGL.GetDoublev(pname, params);
    m_zarnGL.GetDoublev(pname, params);
}

void CDualGL::Hint(unsigned int target, unsigned int mode)
{
    m_winGL.Hint(target, mode);
    m_zarnGL.Hint(target, mode);
}

unsigned char CDualGL::IsEnabled(unsigned int cap)
{
    m_winGL.IsEnabled(cap);
    return m_zarnGL.IsEnabled(cap);
}

void CDualGL::LoadName(unsigned int name)
{
    m_winGL.LoadName(name);
    m_zarnGL.LoadName(name);
}

unsigned int CDualGL::GetError()
{
    m_winGL.GetError();
    return m_zarnGL.GetError();
}

void CDualGL::FeedbackBuffer(int size, unsigned int type, float* buffer)
{
    m_winGL.FeedbackBuffer(size, type, buffer);
    m_zarnGL.FeedbackBuffer(size, type, buffer);
}

int CDualGL::RenderMode(unsigned int mode)
{
    m_winGL.RenderMode(mode);
    return m_zarnGL.RenderMode(mode);
}

void CDualGL::InitNames()
{
    m_winGL.InitNames();
    m_zarnGL.InitNames();
}

void CDualGL::PushName(unsigned int name)
{
    m_winGL.PushName(name);
    m_zarnGL.PushName(name);
}

void CDualGL::PopName()
{
    m_winGL.PopName();
    m_zarnGL.PopName();
}

void CDualGL::SelectBuffer(int size, unsigned int* buffer)
{
    m_winGL.SelectBuffer(size, buffer);
    m_zarnGL.SelectBuffer(size, buffer);
}

void CDualGL::Scalef(float x, float y, float z)
{
    m_winGL.Scalef(x, y, z);
    m_zarnGL.Scalef(x, y, z);
}

void CDualGL::Translatef(float x, float y, float z)
{
    m_winGL.Translatef(x, y, z);
    m_zarnGL.Translatef(x, y, z);
}

void CDualGL::Rotatef(float angle, float x, float y, float z)
{
    m_winGL.Rotatef(angle, x, y, z);
    m_zarnGL.Rotatef(angle, x, y, z);
}

void CDualGL::Origin(float* x, float* y, float* z)
{
    m_winGL.Origin(x, y, z);
    m_zarnGL.Origin(x, y, z);
}

int CDualGL::Begin(unsigned int mode)
{
    m_winGL.Begin(mode);
    return m_zarnGL.Begin(mode);
}

void CDualGL::End()
{
    m_winGL.End();
    m_zarnGL.End();
}

void CDualGL::Flush()
{
    m_winGL.Flush();
    m_zarnGL.Flush();
}

void CDualGL::Finish()
{
    m_winGL.Finish();
    m_zarnGL.Finish();
}

void CDualGL::BlendFunc(unsigned int sfactor, unsigned int dfactor)
{
    m_winGL.BlendFunc(sfactor, dfactor);
    m_zarnGL.BlendFunc(sfactor, dfactor);
}

void CDualGL::BlendEquation(unsigned int mode)
{
    m_winGL.BlendEquation(mode);
    m_zarnGL.BlendEquation(mode);
}

void CDualGL::BlendFuncSeparate(unsigned int srcRGB, unsigned int dstRGB, unsigned int srcAlpha,
                                unsigned int dstAlpha)
{
    m_winGL.BlendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha);
    m_zarnGL.BlendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha);
}

void CDualGL::Clear(unsigned int mask)
{
    m_winGL.Clear(mask);
    m_zarnGL.Clear(mask);
}

void CDualGL::ClearColor(float red, float green, float blue, float alpha)
{
    m_winGL.ClearColor(red, green, blue, alpha);
    m_zarnGL.ClearColor(red, green, blue, alpha);
}

void CDualGL::ClearDepth(double depth)
{
    m_winGL.ClearDepth(depth);
    m_zarnGL.ClearDepth(depth);
}

void CDualGL::Color4f(float red, float green, float blue, float alpha)
{
    m_winGL.Color4f(red, green, blue, alpha);
    m_zarnGL.Color4f(red, green, blue, alpha);
}

void CDualGL::Color4fv(const float* v)
{
    m_winGL.Color4fv(v);
    m_zarnGL.Color4fv(v);
}

void CDualGL::Vertex2f(float x, float y)
{
    m_winGL.Vertex2f(x, y);
    m_zarnGL.Vertex2f(x, y);
}

void CDualGL::Vertex3f(float x, float y, float z)
{
    m_winGL.Vertex3f(x, y, z);
    m_zarnGL.Vertex3f(x, y, z);
}

void CDualGL::Color3f(float red, float green, float blue)
{
    m_winGL.Color3f(red, green, blue);
    m_zarnGL.Color3f(red, green, blue);
}

void CDualGL::FrontFace(unsigned int mode)
{
    m_winGL.FrontFace(mode);
    m_zarnGL.FrontFace(mode);
}

void CDualGL::Color3fv(const float* v)
{
    m_winGL.Color3fv(v);
    m_zarnGL.Color3fv(v);
}

void CDualGL::Vertex3fv(const float* v)
{
    m_winGL.Vertex3fv(v);
    m_zarnGL.Vertex3fv(v);
}

void CDualGL::Vertex4fv(const float* v)
{
    m_winGL.Vertex4fv(v);
    m_zarnGL.Vertex4fv(v);
}

void CDualGL::Normal3fv(const float* v)
{
    m_winGL.Normal3fv(v);
    m_zarnGL.Normal3fv(v);
}

void CDualGL::LineStipple(int factor, unsigned short pattern)
{
    m_winGL.LineStipple(factor, pattern);
    m_zarnGL.LineStipple(factor, pattern);
}

void CDualGL::Vertex2fv(const float* v)
{
    m_winGL.Vertex2fv(v);
    m_zarnGL.Vertex2fv(v);
}

void CDualGL::PolygonMode(unsigned int face, unsigned int mode)
{
    m_winGL.PolygonMode(face, mode);
    m_zarnGL.PolygonMode(face, mode);
}

void CDualGL::ShadeModel(unsigned int mode)
{
    m_winGL.ShadeModel(mode);
    m_zarnGL.ShadeModel(mode);
}

void CDualGL::LineWidth(float width)
{
    m_winGL.LineWidth(width);
    m_zarnGL.LineWidth(width);
}

void CDualGL::PointSize(float size)
{
    m_winGL.PointSize(size);
    m_zarnGL.PointSize(size);
}

void CDualGL::Vertex2i(int x, int y)
{
    m_winGL.Vertex2i(x, y);
    m_zarnGL.Vertex2i(x, y);
}

void CDualGL::Recti(int x1, int y1, int x2, int y2)
{
    m_winGL.Recti(x1, y1, x2, y2);
    m_zarnGL.Recti(x1, y1, x2, y2);
}

void CDualGL::ClipPlane(unsigned int plane, const double* equation)
{
    m_winGL.ClipPlane(plane, equation);
    m_zarnGL.ClipPlane(plane, equation);
}

void CDualGL::AlphaFunc(unsigned int func, float ref)
{
    m_winGL.AlphaFunc(func, ref);
    m_zarnGL.AlphaFunc(func, ref);
}

void CDualGL::DepthFunc(unsigned int func)
{
    m_winGL.DepthFunc(func);
    m_zarnGL.DepthFunc(func);
}

void CDualGL::CullFace(unsigned int mode)
{
    m_winGL.CullFace(mode);
    m_zarnGL.CullFace(mode);
}

void CDualGL::ColorMask(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
    m_winGL.ColorMask(red, green, blue, alpha);
    m_zarnGL.ColorMask(red, green, blue, alpha);
}

void CDualGL::PolygonStipple(const unsigned char* mask)
{
    m_winGL.PolygonStipple(mask);
    m_zarnGL.PolygonStipple(mask);
}

void CDualGL::Map2f(unsigned int target, float u1, float u2, int ustride, int uorder, float v1, float v2,
                    int vstride, int vorder, const float* points)
{
    m_winGL.Map2f(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
    m_zarnGL.Map2f(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

void CDualGL::MapGrid2f(int un, float u1, float u2, int vn, float v1, float v2)
{
    m_winGL.MapGrid2f(un, u1, u2, vn, v1, v2);
    m_zarnGL.MapGrid2f(un, u1, u2, vn, v1, v2);
}

void CDualGL::EvalMesh2(unsigned int mode, int i1, int i2, int j1, int j2)
{
    m_winGL.EvalMesh2(mode, i1, i2, j1, j2);
    m_zarnGL.EvalMesh2(mode, i1, i2, j1, j2);
}

void CDualGL::CallList(unsigned int list)
{
    m_winGL.CallList(list);
    m_zarnGL.CallList(list);
}

unsigned char CDualGL::IsList(unsigned int list)
{
    m_winGL.IsList(list);
    return m_zarnGL.IsList(list);
}

unsigned int CDualGL::GenLists(int range)
{
    m_winGL.GenLists(range);
    return m_zarnGL.GenLists(range);
}

void CDualGL::NewList(unsigned int list, unsigned int mode)
{
    m_winGL.NewList(list, mode);
    m_zarnGL.NewList(list, mode);
}

void CDualGL::EndList()
{
    m_winGL.EndList();
    m_zarnGL.EndList();
}

void CDualGL::DeleteLists(unsigned int list, int range)
{
    m_winGL.DeleteLists(list, range);
    m_zarnGL.DeleteLists(list, range);
}

void CDualGL::ListBase(unsigned int base)
{
    m_winGL.ListBase(base);
    m_zarnGL.ListBase(base);
}

void CDualGL::CallLists(int n, unsigned int type, const void* lists)
{
    m_winGL.CallLists(n, type, lists);
    m_zarnGL.CallLists(n, type, lists);
}

void CDualGL::ReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type,
                         void* pixels)
{
    m_winGL.ReadPixels(x, y, width, height, format, type, pixels);
    m_zarnGL.ReadPixels(x, y, width, height, format, type, pixels);
}

void CDualGL::DrawPixels(int width, int height, unsigned int format, unsigned int type, const void* pixels)
{
    m_winGL.DrawPixels(width, height, format, type, pixels);
    m_zarnGL.DrawPixels(width, height, format, type, pixels);
}

void CDualGL::PixelZoom(float xfactor, float yfactor)
{
    m_winGL.PixelZoom(xfactor, yfactor);
    m_zarnGL.PixelZoom(xfactor, yfactor);
}

void CDualGL::RasterPos2f(float x, float y)
{
    m_winGL.RasterPos2f(x, y);
    m_zarnGL.RasterPos2f(x, y);
}

void CDualGL::LoadIdentity()
{
    m_winGL.LoadIdentity();
    m_zarnGL.LoadIdentity();
}

void CDualGL::MatrixMode(unsigned int mode)
{
    m_winGL.MatrixMode(mode);
    m_zarnGL.MatrixMode(mode);
}

void CDualGL::PushMatrix()
{
    m_winGL.PushMatrix();
    m_zarnGL.PushMatrix();
}

void CDualGL::PopMatrix()
{
    m_winGL.PopMatrix();
    m_zarnGL.PopMatrix();
}

void CDualGL::LoadMatrixd(const double* m)
{
    m_winGL.LoadMatrixd(m);
    m_zarnGL.LoadMatrixd(m);
}

void CDualGL::MultMatrixd(const double* m)
{
    m_winGL.MultMatrixd(m);
    m_zarnGL.MultMatrixd(m);
}

void CDualGL::Ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    m_winGL.Ortho(left, right, bottom, top, zNear, zFar);
    m_zarnGL.Ortho(left, right, bottom, top, zNear, zFar);
}

void CDualGL::Frustum(double left, double right, double bottom, double top, double zNear, double zFar)
{
    m_winGL.Frustum(left, right, bottom, top, zNear, zFar);
    m_zarnGL.Frustum(left, right, bottom, top, zNear, zFar);
}

void CDualGL::Scissor(int x, int y, int width, int height)
{
    m_winGL.Scissor(x, y, width, height);
    m_zarnGL.Scissor(x, y, width, height);
}

void CDualGL::Viewport(int x, int y, int width, int height)
{
    m_winGL.Viewport(x, y, width, height);
    m_zarnGL.Viewport(x, y, width, height);
}

void CDualGL::DepthMask(unsigned char flag)
{
    m_winGL.DepthMask(flag);
    m_zarnGL.DepthMask(flag);
}

void CDualGL::PixelStorei(unsigned int pname, int param)
{
    m_winGL.PixelStorei(pname, param);
    m_zarnGL.PixelStorei(pname, param);
}

void CDualGL::TexCoord2f(float s, float t)
{
    m_winGL.TexCoord2f(s, t);
    m_zarnGL.TexCoord2f(s, t);
}

void CDualGL::TexCoord3f(float s, float t, float r)
{
    m_winGL.TexCoord3f(s, t, r);
    m_zarnGL.TexCoord3f(s, t, r);
}

void CDualGL::TexEnvi(unsigned int target, unsigned int pname, int param)
{
    m_winGL.TexEnvi(target, pname, param);
    m_zarnGL.TexEnvi(target, pname, param);
}

void CDualGL::TexImage2D(unsigned int target, int level, int internalFormat, int width, int height,
                         int border, unsigned int format, unsigned int type, const void* pixels)
{
    m_winGL.TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    m_zarnGL.TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

void CDualGL::TexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int width, int height,
                            unsigned int format, unsigned int type, const void* pixels)
{
    m_winGL.TexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
    m_zarnGL.TexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

void CDualGL::TexParameteri(unsigned int target, unsigned int pname, int param)
{
    m_winGL.TexParameteri(target, pname, param);
    m_zarnGL.TexParameteri(target, pname, param);
}

void CDualGL::TexCoord2fv(const float* v)
{
    m_winGL.TexCoord2fv(v);
    m_zarnGL.TexCoord2fv(v);
}

void CDualGL::TexGeni(unsigned int coord, unsigned int pname, int param)
{
    m_winGL.TexGeni(coord, pname, param);
    m_zarnGL.TexGeni(coord, pname, param);
}

void CDualGL::TexGenfv(unsigned int coord, unsigned int pname, const float* params)
{
    m_winGL.TexGenfv(coord, pname, params);
    m_zarnGL.TexGenfv(coord, pname, params);
}

void CDualGL::GetTexParameteriv(unsigned int target, unsigned int pname, int* params)
{
    m_winGL.GetTexParameteriv(target, pname, params);
    m_zarnGL.GetTexParameteriv(target, pname, params);
}

void CDualGL::GetTexParameterfv(unsigned int target, unsigned int pname, float* params)
{
    m_winGL.GetTexParameterfv(target, pname, params);
    m_zarnGL.GetTexParameterfv(target, pname, params);
}

void CDualGL::GetTexLevelParameterfv(unsigned int target, int level, unsigned int pname, float* params)
{
    m_winGL.GetTexLevelParameterfv(target, level, pname, params);
    m_zarnGL.GetTexLevelParameterfv(target, level, pname, params);
}

void CDualGL::GetTexLevelParameteriv(unsigned int target, int level, unsigned int pname, int* params)
{
    m_winGL.GetTexLevelParameteriv(target, level, pname, params);
    m_zarnGL.GetTexLevelParameteriv(target, level, pname, params);
}

void CDualGL::GenTextures(int n, unsigned int* textures)
{
    m_winGL.GenTextures(n, textures);
    m_zarnGL.GenTextures(n, textures);
}

unsigned char CDualGL::IsTexture(unsigned int texture)
{
    m_winGL.IsTexture(texture);
    return m_zarnGL.IsTexture(texture);
}

void CDualGL::BindTexture(unsigned int target, unsigned int texture)
{
    m_winGL.BindTexture(target, texture);
    m_zarnGL.BindTexture(target, texture);
}

void CDualGL::DeleteTextures(int n, const unsigned int* textures)
{
    m_winGL.DeleteTextures(n, textures);
    m_zarnGL.DeleteTextures(n, textures);
}

void CDualGL::GetTexImage(unsigned int target, int level, unsigned int format, unsigned int type,
                          void* pixels)
{
    m_winGL.GetTexImage(target, level, format, type, pixels);
    m_zarnGL.GetTexImage(target, level, format, type, pixels);
}

void CDualGL::Lightf(unsigned int light, unsigned int pname, float param)
{
    m_winGL.Lightf(light, pname, param);
    m_zarnGL.Lightf(light, pname, param);
}

void CDualGL::Lightfv(unsigned int light, unsigned int pname, const float* params)
{
    m_winGL.Lightfv(light, pname, params);
    m_zarnGL.Lightfv(light, pname, params);
}

void CDualGL::LightModelfv(unsigned int pname, const float* params)
{
    m_winGL.LightModelfv(pname, params);
    m_zarnGL.LightModelfv(pname, params);
}

void CDualGL::LightModeli(unsigned int pname, int param)
{
    m_winGL.LightModeli(pname, param);
    m_zarnGL.LightModeli(pname, param);
}

void CDualGL::ColorMaterial(unsigned int face, unsigned int mode)
{
    m_winGL.ColorMaterial(face, mode);
    m_zarnGL.ColorMaterial(face, mode);
}

void CDualGL::Materialfv(unsigned int face, unsigned int pname, const float* params)
{
    m_winGL.Materialfv(face, pname, params);
    m_zarnGL.Materialfv(face, pname, params);
}

void CDualGL::GetMaterialfv(unsigned int face, unsigned int pname, float* params)
{
    m_winGL.GetMaterialfv(face, pname, params);
    m_zarnGL.GetMaterialfv(face, pname, params);
}

void CDualGL::Materialf(unsigned int face, unsigned int pname, float param)
{
    m_winGL.Materialf(face, pname, param);
    m_zarnGL.Materialf(face, pname, param);
}

void CDualGL::StencilFunc(unsigned int func, int ref, unsigned int mask)
{
    m_winGL.StencilFunc(func, ref, mask);
    m_zarnGL.StencilFunc(func, ref, mask);
}

void CDualGL::StencilOp(unsigned int fail, unsigned int zfail, unsigned int zpass)
{
    m_winGL.StencilOp(fail, zfail, zpass);
    m_zarnGL.StencilOp(fail, zfail, zpass);
}

void CDualGL::StencilMask(unsigned int mask)
{
    m_winGL.StencilMask(mask);
    m_zarnGL.StencilMask(mask);
}

void CDualGL::ClearStencil(int s)
{
    m_winGL.ClearStencil(s);
    m_zarnGL.ClearStencil(s);
}

void CDualGL::VertexPointer(int size, unsigned int type, int stride, void* pointer)
{
    m_winGL.VertexPointer(size, type, stride, pointer);
    m_zarnGL.VertexPointer(size, type, stride, pointer);
}

void CDualGL::NormalPointer(unsigned int type, int stride, void* pointer)
{
    m_winGL.NormalPointer(type, stride, pointer);
    m_zarnGL.NormalPointer(type, stride, pointer);
}

void CDualGL::ColorPointer(int size, unsigned int type, int stride, void* pointer)
{
    m_winGL.ColorPointer(size, type, stride, pointer);
    m_zarnGL.ColorPointer(size, type, stride, pointer);
}

void CDualGL::SecondaryColorPointer(int size, unsigned int type, int stride, void* pointer)
{
    m_winGL.SecondaryColorPointer(size, type, stride, pointer);
    m_zarnGL.SecondaryColorPointer(size, type, stride, pointer);
}

void CDualGL::FogCoordPointer(unsigned int type, int stride, void* pointer)
{
    m_winGL.FogCoordPointer(type, stride, pointer);
    m_zarnGL.FogCoordPointer(type, stride, pointer);
}

void CDualGL::TexCoordPointer(int size, unsigned int type, int stride, void* pointer)
{
    m_winGL.TexCoordPointer(size, type, stride, pointer);
    m_zarnGL.TexCoordPointer(size, type, stride, pointer);
}

void CDualGL::EdgeFlagPointer(int stride, void* pointer)
{
    m_winGL.EdgeFlagPointer(stride, pointer);
    m_zarnGL.EdgeFlagPointer(stride, pointer);
}

void CDualGL::EdgeFlag(unsigned char flag)
{
    m_winGL.EdgeFlag(flag);
    m_zarnGL.EdgeFlag(flag);
}

void CDualGL::TexCoordf(float s, float t, float r, float q)
{
    m_winGL.TexCoordf(s, t, r, q);
    m_zarnGL.TexCoordf(s, t, r, q);
}

void CDualGL::MultiTexCoordf(unsigned int target, float s, float t, float r, float q)
{
    m_winGL.MultiTexCoordf(target, s, t, r, q);
    m_zarnGL.MultiTexCoordf(target, s, t, r, q);
}

void CDualGL::SecondaryColorf(float red, float green, float blue)
{
    m_winGL.SecondaryColorf(red, green, blue);
    m_zarnGL.SecondaryColorf(red, green, blue);
}

void CDualGL::Vertexf(float x, float y, float z, float w)
{
    m_winGL.Vertexf(x, y, z, w);
    m_zarnGL.Vertexf(x, y, z, w);
}

void CDualGL::Normalf(float nx, float ny, float nz)
{
    m_winGL.Normalf(nx, ny, nz);
    m_zarnGL.Normalf(nx, ny, nz);
}

void CDualGL::EnableClientState(unsigned int array)
{
    m_winGL.EnableClientState(array);
    m_zarnGL.EnableClientState(array);
}

void CDualGL::DisableClientState(unsigned int array)
{
    m_winGL.DisableClientState(array);
    m_zarnGL.DisableClientState(array);
}

void CDualGL::ClientActiveTexture(unsigned int texture)
{
    m_winGL.ClientActiveTexture(texture);
    m_zarnGL.ClientActiveTexture(texture);
}

void CDualGL::ArrayElement(int i)
{
    m_winGL.ArrayElement(i);
    m_zarnGL.ArrayElement(i);
}

void CDualGL::DrawArrays(unsigned int mode, int first, int count)
{
    m_winGL.DrawArrays(mode, first, count);
    m_zarnGL.DrawArrays(mode, first, count);
}

void CDualGL::MultiDrawArrays(unsigned int mode, int* first, int* count, int primcount)
{
    m_winGL.MultiDrawArrays(mode, first, count, primcount);
    m_zarnGL.MultiDrawArrays(mode, first, count, primcount);
}

void CDualGL::DrawElements(unsigned int mode, int count, unsigned int type, int* indices)
{
    m_winGL.DrawElements(mode, count, type, indices);
    m_zarnGL.DrawElements(mode, count, type, indices);
}

void CDualGL::MultiDrawElements(unsigned int mode, int* count, unsigned int type, int** indices,
                                int primcount)
{
    m_winGL.MultiDrawElements(mode, count, type, indices, primcount);
    m_zarnGL.MultiDrawElements(mode, count, type, indices, primcount);
}

void CDualGL::Build2DMipmaps(unsigned int target, int components, int width, int height, unsigned int format,
                             unsigned int type, const void* data)
{
    m_winGL.Build2DMipmaps(target, components, width, height, format, type, data);
    m_zarnGL.Build2DMipmaps(target, components, width, height, format, type, data);
}

void CDualGL::Perspective(double fovy, double aspect, double zNear, double zFar)
{
    m_winGL.Perspective(fovy, aspect, zNear, zFar);
    m_zarnGL.Perspective(fovy, aspect, zNear, zFar);
}

void CDualGL::LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
                     double upX, double upY, double upZ)
{
    m_winGL.LookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    m_zarnGL.LookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
}

void CDualGL::PickMatrix(double x, double y, double width, double height, int* viewport)
{
    m_winGL.PickMatrix(x, y, width, height, viewport);
    m_zarnGL.PickMatrix(x, y, width, height, viewport);
}

int CDualGL::Project(double objX, double objY, double objZ, const double* model, const double* proj,
                     const int* viewport, double* winX, double* winY, double* winZ)
{
    m_winGL.Project(objX, objY, objZ, model, proj, viewport, winX, winY, winZ);
    return m_zarnGL.Project(objX, objY, objZ, model, proj, viewport, winX, winY, winZ);
}

int CDualGL::UnProject(double winX, double winY, double winZ, const double* model, const double* proj,
                       const int* viewport, double* objX, double* objY, double* objZ)
{
    m_winGL.UnProject(winX, winY, winZ, model, proj, viewport, objX, objY, objZ);
    return m_zarnGL.UnProject(winX, winY, winZ, model, proj, viewport, objX, objY, objZ);
}

int CDualGL::ScaleImage(unsigned int format, int widthIn, int heightIn, unsigned int typeIn,
                        const void* dataIn, int widthOut, int heightOut, unsigned int typeOut, void* dataOut)
{
    m_winGL.ScaleImage(format, widthIn, heightIn, typeIn, dataIn, widthOut, heightOut, typeOut, dataOut);
    return m_zarnGL.ScaleImage(format, widthIn, heightIn, typeIn, dataIn, widthOut, heightOut, typeOut,
                               dataOut);
}
