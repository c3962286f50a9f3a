#include "gl/ZarnGL.h"

// The renderer-hardware driver is not on this machine: every operation below
// answers as the CGL base class does (trace line, neutral result) and touches
// no OpenGL.

bool CZarnGL::IsZarn()
{
    return true;
}

void* CZarnGL::CurrentContext()
{
    return nullptr;
}

const char* CZarnGL::Version()
{
    return CGL::Version();
}

void CZarnGL::DrawBuffer(unsigned int mode, void* context)
{
    CGL::DrawBuffer(mode, context);
}

void CZarnGL::Enable(unsigned int cap, void* context)
{
    CGL::Enable(cap, context);
}

void CZarnGL::Disable(unsigned int cap, void* context)
{
    CGL::Disable(cap, context);
}

void CZarnGL::PushAttrib(unsigned int mask)
{
    CGL::PushAttrib(mask);
}

void CZarnGL::PopAttrib()
{
    CGL::PopAttrib();
}

void CZarnGL::GetIntegerv(unsigned int pname, int* params)
{
    CGL::GetIntegerv(pname, params);
}

void CZarnGL::GetBooleanv(unsigned int pname, unsigned char* params)
{
    CGL::GetBooleanv(pname, params);
}

void CZarnGL::GetFloatv(unsigned int pname, float* params)
{
    CGL::GetFloatv(pname, params);
}

void CZarnGL::GetDoublev(unsigned int pname, double* params)
{
    CGL::GetDoublev(pname, params);
}

void CZarnGL::Hint(unsigned int target, unsigned int mode)
{
    CGL::Hint(target, mode);
}

unsigned char CZarnGL::IsEnabled(unsigned int cap)
{
    return CGL::IsEnabled(cap);
}

void CZarnGL::LoadName(unsigned int name)
{
    CGL::LoadName(name);
}

unsigned int CZarnGL::GetError()
{
    return CGL::GetError();
}

const unsigned char* CZarnGL::GetString(unsigned int name)
{
    return CGL::GetString(name);
}

void CZarnGL::FeedbackBuffer(int size, unsigned int type, float* buffer)
{
    CGL::FeedbackBuffer(size, type, buffer);
}

int CZarnGL::RenderMode(unsigned int mode)
{
    return CGL::RenderMode(mode);
}

void CZarnGL::InitNames()
{
    CGL::InitNames();
}

void CZarnGL::PushName(unsigned int name)
{
    CGL::PushName(name);
}

void CZarnGL::PopName()
{
    CGL::PopName();
}

void CZarnGL::SelectBuffer(int size, unsigned int* buffer)
{
    CGL::SelectBuffer(size, buffer);
}

void CZarnGL::Scalef(float x, float y, float z)
{
    CGL::Scalef(x, y, z);
}

void CZarnGL::Translatef(float x, float y, float z)
{
    CGL::Translatef(x, y, z);
}

void CZarnGL::Rotatef(float angle, float x, float y, float z)
{
    CGL::Rotatef(angle, x, y, z);
}

int CZarnGL::Begin(unsigned int mode)
{
    return CGL::Begin(mode);
}

void CZarnGL::End()
{
    CGL::End();
}

void CZarnGL::Flush()
{
    CGL::Flush();
}

void CZarnGL::Finish()
{
    CGL::Finish();
}

void CZarnGL::BlendFunc(unsigned int sfactor, unsigned int dfactor)
{
    CGL::BlendFunc(sfactor, dfactor);
}

void CZarnGL::Clear(unsigned int mask)
{
    CGL::Clear(mask);
}

void CZarnGL::ClearColor(float red, float green, float blue, float alpha)
{
    CGL::ClearColor(red, green, blue, alpha);
}

void CZarnGL::ClearDepth(double depth)
{
    CGL::ClearDepth(depth);
}

void CZarnGL::Color4f(float red, float green, float blue, float alpha)
{
    CGL::Color4f(red, green, blue, alpha);
}

void CZarnGL::Color4fv(const float* v)
{
    CGL::Color4fv(v);
}

void CZarnGL::Vertex2f(float x, float y)
{
    CGL::Vertex2f(x, y);
}

void CZarnGL::Vertex3f(float x, float y, float z)
{
    CGL::Vertex3f(x, y, z);
}

void CZarnGL::Color3f(float red, float green, float blue)
{
    CGL::Color3f(red, green, blue);
}

void CZarnGL::FrontFace(unsigned int mode)
{
    CGL::FrontFace(mode);
}

void CZarnGL::Color3fv(const float* v)
{
    CGL::Color3fv(v);
}

void CZarnGL::Vertex3fv(const float* v)
{
    CGL::Vertex3fv(v);
}

void CZarnGL::Vertex4fv(const float* v)
{
    CGL::Vertex4fv(v);
}

void CZarnGL::Normal3fv(const float* v)
{
    CGL::Normal3fv(v);
}

void CZarnGL::LineStipple(int factor, unsigned short pattern)
{
    CGL::LineStipple(factor, pattern);
}

void CZarnGL::Vertex2fv(const float* v)
{
    CGL::Vertex2fv(v);
}

void CZarnGL::PolygonMode(unsigned int face, unsigned int mode)
{
    CGL::PolygonMode(face, mode);
}

void CZarnGL::ShadeModel(unsigned int mode)
{
    CGL::ShadeModel(mode);
}

void CZarnGL::LineWidth(float width)
{
    CGL::LineWidth(width);
}

void CZarnGL::PointSize(float size)
{
    CGL::PointSize(size);
}

void CZarnGL::Vertex2i(int x, int y)
{
    CGL::Vertex2i(x, y);
}

void CZarnGL::Recti(int x1, int y1, int x2, int y2)
{
    CGL::Recti(x1, y1, x2, y2);
}

void CZarnGL::ClipPlane(unsigned int plane, const double* equation)
{
    CGL::ClipPlane(plane, equation);
}

void CZarnGL::GetClipPlane(unsigned int plane, double* equation)
{
    CGL::GetClipPlane(plane, equation);
}

void CZarnGL::AlphaFunc(unsigned int func, float ref)
{
    CGL::AlphaFunc(func, ref);
}

void CZarnGL::DepthFunc(unsigned int func)
{
    CGL::DepthFunc(func);
}

void CZarnGL::CullFace(unsigned int mode)
{
    CGL::CullFace(mode);
}

void CZarnGL::ColorMask(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
    CGL::ColorMask(red, green, blue, alpha);
}

void CZarnGL::PolygonStipple(const unsigned char* mask)
{
    CGL::PolygonStipple(mask);
}

void CZarnGL::Map2f(unsigned int target, float u1, float u2, int ustride, int uorder, float v1, float v2,
                    int vstride, int vorder, const float* points)
{
    CGL::Map2f(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

void CZarnGL::MapGrid2f(int un, float u1, float u2, int vn, float v1, float v2)
{
    CGL::MapGrid2f(un, u1, u2, vn, v1, v2);
}

void CZarnGL::EvalMesh2(unsigned int mode, int i1, int i2, int j1, int j2)
{
    CGL::EvalMesh2(mode, i1, i2, j1, j2);
}

void CZarnGL::CallList(unsigned int list)
{
    CGL::CallList(list);
}

unsigned char CZarnGL::IsList(unsigned int list)
{
    return CGL::IsList(list);
}

unsigned int CZarnGL::GenLists(int range)
{
    return CGL::GenLists(range);
}

void CZarnGL::NewList(unsigned int list, unsigned int mode)
{
    CGL::NewList(list, mode);
}

void CZarnGL::EndList()
{
    CGL::EndList();
}

void CZarnGL::DeleteLists(unsigned int list, int range)
{
    CGL::DeleteLists(list, range);
}

void CZarnGL::ListBase(unsigned int base)
{
    CGL::ListBase(base);
}

void CZarnGL::CallLists(int n, unsigned int type, const void* lists)
{
    CGL::CallLists(n, type, lists);
}

void CZarnGL::ReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type,
                         void* pixels)
{
    CGL::ReadPixels(x, y, width, height, format, type, pixels);
}

void CZarnGL::DrawPixels(int width, int height, unsigned int format, unsigned int type, const void* pixels)
{
    CGL::DrawPixels(width, height, format, type, pixels);
}

void CZarnGL::PixelZoom(float xfactor, float yfactor)
{
    CGL::PixelZoom(xfactor, yfactor);
}

void CZarnGL::RasterPos2f(float x, float y)
{
    CGL::RasterPos2f(x, y);
}

void CZarnGL::LoadIdentity()
{
    CGL::LoadIdentity();
}

void CZarnGL::MatrixMode(unsigned int mode)
{
    CGL::MatrixMode(mode);
}

void CZarnGL::PushMatrix()
{
    CGL::PushMatrix();
}

void CZarnGL::PopMatrix()
{
    CGL::PopMatrix();
}

void CZarnGL::LoadMatrixd(const double* m)
{
    CGL::LoadMatrixd(m);
}

void CZarnGL::MultMatrixd(const double* m)
{
    CGL::MultMatrixd(m);
}

void CZarnGL::Ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    CGL::Ortho(left, right, bottom, top, zNear, zFar);
}

void CZarnGL::Frustum(double left, double right, double bottom, double top, double zNear, double zFar)
{
    CGL::Frustum(left, right, bottom, top, zNear, zFar);
}

void CZarnGL::Scissor(int x, int y, int width, int height)
{
    CGL::Scissor(x, y, width, height);
}

void CZarnGL::Viewport(int x, int y, int width, int height)
{
    CGL::Viewport(x, y, width, height);
}

void CZarnGL::DepthMask(unsigned char flag)
{
    CGL::DepthMask(flag);
}

void CZarnGL::PixelStorei(unsigned int pname, int param)
{
    CGL::PixelStorei(pname, param);
}

void CZarnGL::TexCoord2f(float s, float t)
{
    CGL::TexCoord2f(s, t);
}

void CZarnGL::TexCoord3f(float s, float t, float r)
{
    CGL::TexCoord3f(s, t, r);
}

void CZarnGL::TexEnvi(unsigned int target, unsigned int pname, int param)
{
    CGL::TexEnvi(target, pname, param);
}

void CZarnGL::TexImage2D(unsigned int target, int level, int internalFormat, int width, int height,
                         int border, unsigned int format, unsigned int type, const void* pixels)
{
    CGL::TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

void CZarnGL::TexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int width, int height,
                            unsigned int format, unsigned int type, const void* pixels)
{
    CGL::TexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

void CZarnGL::TexParameteri(unsigned int target, unsigned int pname, int param)
{
    CGL::TexParameteri(target, pname, param);
}

void CZarnGL::TexCoord2fv(const float* v)
{
    CGL::TexCoord2fv(v);
}

void CZarnGL::TexGeni(unsigned int coord, unsigned int pname, int param)
{
    CGL::TexGeni(coord, pname, param);
}

void CZarnGL::TexGenfv(unsigned int coord, unsigned int pname, const float* params)
{
    CGL::TexGenfv(coord, pname, params);
}

void CZarnGL::GetTexParameteriv(unsigned int target, unsigned int pname, int* params)
{
    CGL::GetTexParameteriv(target, pname, params);
}

void CZarnGL::GetTexParameterfv(unsigned int target, unsigned int pname, float* params)
{
    CGL::GetTexParameterfv(target, pname, params);
}

void CZarnGL::GetTexLevelParameterfv(unsigned int target, int level, unsigned int pname, float* params)
{
    CGL::GetTexLevelParameterfv(target, level, pname, params);
}

void CZarnGL::GetTexLevelParameteriv(unsigned int target, int level, unsigned int pname, int* params)
{
    CGL::GetTexLevelParameteriv(target, level, pname, params);
}

void CZarnGL::GenTextures(int n, unsigned int* textures)
{
    CGL::GenTextures(n, textures);
}

unsigned char CZarnGL::IsTexture(unsigned int texture)
{
    return CGL::IsTexture(texture);
}

void CZarnGL::BindTexture(unsigned int target, unsigned int texture)
{
    CGL::BindTexture(target, texture);
}

void CZarnGL::DeleteTextures(int n, const unsigned int* textures)
{
    CGL::DeleteTextures(n, textures);
}

void CZarnGL::GetTexImage(unsigned int target, int level, unsigned int format, unsigned int type,
                          void* pixels)
{
    CGL::GetTexImage(target, level, format, type, pixels);
}

void CZarnGL::Lightf(unsigned int light, unsigned int pname, float param)
{
    CGL::Lightf(light, pname, param);
}

void CZarnGL::Lightfv(unsigned int light, unsigned int pname, const float* params)
{
    CGL::Lightfv(light, pname, params);
}

void CZarnGL::LightModelfv(unsigned int pname, const float* params)
{
    CGL::LightModelfv(pname, params);
}

void CZarnGL::LightModeli(unsigned int pname, int param)
{
    CGL::LightModeli(pname, param);
}

void CZarnGL::ColorMaterial(unsigned int face, unsigned int mode)
{
    CGL::ColorMaterial(face, mode);
}

void CZarnGL::Materialfv(unsigned int face, unsigned int pname, const float* params)
{
    CGL::Materialfv(face, pname, params);
}

void CZarnGL::GetMaterialfv(unsigned int face, unsigned int pname, float* params)
{
    CGL::GetMaterialfv(face, pname, params);
}

void CZarnGL::Materialf(unsigned int face, unsigned int pname, float param)
{
    CGL::Materialf(face, pname, param);
}

void CZarnGL::StencilFunc(unsigned int func, int ref, unsigned int mask)
{
    CGL::StencilFunc(func, ref, mask);
}

void CZarnGL::StencilOp(unsigned int fail, unsigned int zfail, unsigned int zpass)
{
    CGL::StencilOp(fail, zfail, zpass);
}

void CZarnGL::StencilMask(unsigned int mask)
{
    CGL::StencilMask(mask);
}

void CZarnGL::ClearStencil(int s)
{
    CGL::ClearStencil(s);
}

void CZarnGL::Build2DMipmaps(unsigned int target, int components, int width, int height, unsigned int format,
                             unsigned int type, const void* data)
{
    CGL::Build2DMipmaps(target, components, width, height, format, type, data);
}

void CZarnGL::Perspective(double fovy, double aspect, double zNear, double zFar)
{
    CGL::Perspective(fovy, aspect, zNear, zFar);
}

void CZarnGL::LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
                     double upX, double upY, double upZ)
{
    CGL::LookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
}

void CZarnGL::PickMatrix(double x, double y, double width, double height, int* viewport)
{
    CGL::PickMatrix(x, y, width, height, viewport);
}

int CZarnGL::Project(double objX, double objY, double objZ, const double* model, const double* proj,
                     const int* viewport, double* winX, double* winY, double* winZ)
{
    return CGL::Project(objX, objY, objZ, model, proj, viewport, winX, winY, winZ);
}

int CZarnGL::UnProject(double winX, double winY, double winZ, const double* model, const double* proj,
                       const int* viewport, double* objX, double* objY, double* objZ)
{
    return CGL::UnProject(winX, winY, winZ, model, proj, viewport, objX, objY, objZ);
}

int CZarnGL::ScaleImage(unsigned int format, int widthIn, int heightIn, unsigned int typeIn,
                        const void* dataIn, int widthOut, int heightOut, unsigned int typeOut, void* dataOut)
{
    return CGL::ScaleImage(format, widthIn, heightIn, typeIn, dataIn, widthOut, heightOut, typeOut, dataOut);
}
