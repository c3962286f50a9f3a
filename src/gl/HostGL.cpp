#include "gl/HostGL.h"

#include "gl/ContextData.h"
#include "gl/GLCmdList.h"
#include "gl/GLExtensionMap.h"
#include "gl/HostGLFunctions.h"

CHostGL::CHostGL()
{
    orvia::HostGLFunctions::Load();
    m_contextMap.GL(this);
}

CHostGL::~CHostGL() = default;

// ---- identity, command list and per-context state ----

const char* CHostGL::Version()
{
    return reinterpret_cast<const char*>(orvia::g_hostGL.GetString(GL_VERSION));
}

void CHostGL::CommandList(CGLCmdList* list)
{
    if (CContextData* data = ContextData())
        data->SetCommandList(list);
}

CGLCmdList* CHostGL::CommandList()
{
    return nullptr;
}

bool CHostGL::HasExtension(const char* name)
{
    CContextData* data = ContextData();
    CGLExtensionMap* extensions = data ? data->ExtensionMap() : nullptr;
    return extensions && extensions->HasExtension(name);
}

orvia::GLProc CHostGL::GetFunction(const char* name)
{
    CContextData* data = ContextData();
    CGLExtensionMap* extensions = data ? data->ExtensionMap() : nullptr;
    return extensions ? extensions->GetFunction(name) : nullptr;
}

CContextData* CHostGL::ContextData(void* context)
{
    return m_contextMap.ContextData(context);
}

CContextData* CHostGL::ContextData()
{
    return ContextData(CurrentContext());
}

void CHostGL::InBegin(bool on)
{
    if (CContextData* data = ContextData())
        data->InBegin(on);
}

bool CHostGL::InBegin()
{
    CContextData* data = ContextData();
    return data && data->InBegin();
}

// ---- operations with a context argument the host does not use ----

void CHostGL::DrawBuffer(unsigned int mode, void* context)
{
    CGL::DrawBuffer(mode, context);
    orvia::g_hostGL.DrawBuffer(mode);
    TimeLog("DrawBuffer");
}

void CHostGL::Enable(unsigned int cap, void* context)
{
    CGL::Enable(cap, context);
    orvia::g_hostGL.Enable(cap);
    TimeLog("Enable");
}

void CHostGL::Disable(unsigned int cap, void* context)
{
    CGL::Disable(cap, context);
    orvia::g_hostGL.Disable(cap);
    TimeLog("Disable");
}

// ---- primitives and display lists, with the command-list hooks ----

int CHostGL::Begin(unsigned int mode)
{
    if (CGLCmdList* list = CommandList())
        list->Clear();
    CGL::Begin(mode);
    orvia::g_hostGL.Begin(mode);
    TimeLog("Begin");
    InBegin(true);
    return GL_RENDER;
}

void CHostGL::End()
{
    CGL::End();
    orvia::g_hostGL.End();
    TimeLog("End");
    InBegin(false);
    if (CGLCmdList* list = CommandList())
        list->Execute(this);
}

void CHostGL::CallList(unsigned int list)
{
    CGLCmdList* commands = CommandList();
    const bool replay = commands && !InBegin();
    if (replay)
        commands->Clear();
    CGL::CallList(list);
    orvia::g_hostGL.CallList(list);
    if (replay)
        commands->Execute(this);
    TimeLog("CallList");
}

void CHostGL::CallLists(int n, unsigned int type, const void* lists)
{
    CGLCmdList* commands = CommandList();
    const bool replay = commands && !InBegin();
    if (replay)
        commands->Clear();
    CGL::CallLists(n, type, lists);
    orvia::g_hostGL.CallLists(n, type, lists);
    if (replay)
        commands->Execute(this);
    TimeLog("CallLists");
}

// ---- forwarded operations: base trace line, driver entry, time log ----

void CHostGL::PushAttrib(unsigned int mask)
{
    CGL::PushAttrib(mask);
    orvia::g_hostGL.PushAttrib(mask);
    TimeLog("PushAttrib");
}

void CHostGL::PopAttrib()
{
    CGL::PopAttrib();
    orvia::g_hostGL.PopAttrib();
    TimeLog("PopAttrib");
}

void CHostGL::GetIntegerv(unsigned int pname, int* params)
{
    CGL::GetIntegerv(pname, params);
    orvia::g_hostGL.GetIntegerv(pname, params);
    TimeLog("GetIntegerv");
}

void CHostGL::GetBooleanv(unsigned int pname, unsigned char* params)
{
    CGL::GetBooleanv(pname, params);
    orvia::g_hostGL.GetBooleanv(pname, params);
    TimeLog("GetBooleanv");
}

void CHostGL::GetFloatv(unsigned int pname, float* params)
{
    CGL::GetFloatv(pname, params);
    orvia::g_hostGL.GetFloatv(pname, params);
    TimeLog("GetFloatv");
}

void CHostGL::GetDoublev(unsigned int pname, double* params)
{
    CGL::GetDoublev(pname, params);
    orvia::g_hostGL.GetDoublev(pname, params);
    TimeLog("GetDoublev");
}

void CHostGL::Hint(unsigned int target, unsigned int mode)
{
    CGL::Hint(target, mode);
    orvia::g_hostGL.Hint(target, mode);
    TimeLog("Hint");
}

unsigned char CHostGL::IsEnabled(unsigned int cap)
{
    CGL::IsEnabled(cap);
    const auto result = orvia::g_hostGL.IsEnabled(cap);
    TimeLog("IsEnabled");
    return result;
}

void CHostGL::LoadName(unsigned int name)
{
    CGL::LoadName(name);
    orvia::g_hostGL.LoadName(name);
    TimeLog("LoadName");
}

unsigned int CHostGL::GetError()
{
    CGL::GetError();
    const auto result = orvia::g_hostGL.GetError();
    TimeLog("GetError");
    return result;
}

const unsigned char* CHostGL::GetString(unsigned int name)
{
    CGL::GetString(name);
    const auto result = orvia::g_hostGL.GetString(name);
    TimeLog("GetString");
    return result;
}

void CHostGL::FeedbackBuffer(int size, unsigned int type, float* buffer)
{
    CGL::FeedbackBuffer(size, type, buffer);
    orvia::g_hostGL.FeedbackBuffer(size, type, buffer);
    TimeLog("FeedbackBuffer");
}

int CHostGL::RenderMode(unsigned int mode)
{
    CGL::RenderMode(mode);
    const auto result = orvia::g_hostGL.RenderMode(mode);
    TimeLog("RenderMode");
    return result;
}

void CHostGL::InitNames()
{
    CGL::InitNames();
    orvia::g_hostGL.InitNames();
    TimeLog("InitNames");
}

void CHostGL::PushName(unsigned int name)
{
    CGL::PushName(name);
    orvia::g_hostGL.PushName(name);
    TimeLog("PushName");
}

void CHostGL::PopName()
{
    CGL::PopName();
    orvia::g_hostGL.PopName();
    TimeLog("PopName");
}

void CHostGL::SelectBuffer(int size, unsigned int* buffer)
{
    CGL::SelectBuffer(size, buffer);
    orvia::g_hostGL.SelectBuffer(size, buffer);
    TimeLog("SelectBuffer");
}

void CHostGL::Scalef(float x, float y, float z)
{
    CGL::Scalef(x, y, z);
    orvia::g_hostGL.Scalef(x, y, z);
    TimeLog("Scalef");
}

void CHostGL::Translatef(float x, float y, float z)
{
    CGL::Translatef(x, y, z);
    orvia::g_hostGL.Translatef(x, y, z);
    TimeLog("Translatef");
}

void CHostGL::Rotatef(float angle, float x, float y, float z)
{
    CGL::Rotatef(angle, x, y, z);
    orvia::g_hostGL.Rotatef(angle, x, y, z);
    TimeLog("Rotatef");
}

void CHostGL::Flush()
{
    CGL::Flush();
    orvia::g_hostGL.Flush();
    TimeLog("Flush");
}

void CHostGL::Finish()
{
    CGL::Finish();
    orvia::g_hostGL.Finish();
    TimeLog("Finish");
}

void CHostGL::BlendFunc(unsigned int sfactor, unsigned int dfactor)
{
    CGL::BlendFunc(sfactor, dfactor);
    orvia::g_hostGL.BlendFunc(sfactor, dfactor);
    TimeLog("BlendFunc");
}

void CHostGL::Clear(unsigned int mask)
{
    CGL::Clear(mask);
    orvia::g_hostGL.Clear(mask);
    TimeLog("Clear");
}

void CHostGL::ClearColor(float red, float green, float blue, float alpha)
{
    CGL::ClearColor(red, green, blue, alpha);
    orvia::g_hostGL.ClearColor(red, green, blue, alpha);
    TimeLog("ClearColor");
}

void CHostGL::ClearDepth(double depth)
{
    CGL::ClearDepth(depth);
    orvia::g_hostGL.ClearDepth(depth);
    TimeLog("ClearDepth");
}

void CHostGL::Color4f(float red, float green, float blue, float alpha)
{
    CGL::Color4f(red, green, blue, alpha);
    orvia::g_hostGL.Color4f(red, green, blue, alpha);
    TimeLog("Color4f");
}

void CHostGL::Color4fv(const float* v)
{
    CGL::Color4fv(v);
    orvia::g_hostGL.Color4fv(v);
    TimeLog("Color4fv");
}

void CHostGL::Vertex2f(float x, float y)
{
    CGL::Vertex2f(x, y);
    orvia::g_hostGL.Vertex2f(x, y);
    TimeLog("Vertex2f");
}

void CHostGL::Vertex3f(float x, float y, float z)
{
    CGL::Vertex3f(x, y, z);
    orvia::g_hostGL.Vertex3f(x, y, z);
    TimeLog("Vertex3f");
}

void CHostGL::Color3f(float red, float green, float blue)
{
    CGL::Color3f(red, green, blue);
    orvia::g_hostGL.Color3f(red, green, blue);
    TimeLog("Color3f");
}

void CHostGL::FrontFace(unsigned int mode)
{
    CGL::FrontFace(mode);
    orvia::g_hostGL.FrontFace(mode);
    TimeLog("FrontFace");
}

void CHostGL::Color3fv(const float* v)
{
    CGL::Color3fv(v);
    orvia::g_hostGL.Color3fv(v);
    TimeLog("Color3fv");
}

void CHostGL::Vertex3fv(const float* v)
{
    CGL::Vertex3fv(v);
    orvia::g_hostGL.Vertex3fv(v);
    TimeLog("Vertex3fv");
}

void CHostGL::Vertex4fv(const float* v)
{
    CGL::Vertex4fv(v);
    orvia::g_hostGL.Vertex4fv(v);
    TimeLog("Vertex4fv");
}

void CHostGL::Normal3fv(const float* v)
{
    CGL::Normal3fv(v);
    orvia::g_hostGL.Normal3fv(v);
    TimeLog("Normal3fv");
}

void CHostGL::LineStipple(int factor, unsigned short pattern)
{
    CGL::LineStipple(factor, pattern);
    orvia::g_hostGL.LineStipple(factor, pattern);
    TimeLog("LineStipple");
}

void CHostGL::Vertex2fv(const float* v)
{
    CGL::Vertex2fv(v);
    orvia::g_hostGL.Vertex2fv(v);
    TimeLog("Vertex2fv");
}

void CHostGL::PolygonMode(unsigned int face, unsigned int mode)
{
    CGL::PolygonMode(face, mode);
    orvia::g_hostGL.PolygonMode(face, mode);
    TimeLog("PolygonMode");
}

void CHostGL::ShadeModel(unsigned int mode)
{
    CGL::ShadeModel(mode);
    orvia::g_hostGL.ShadeModel(mode);
    TimeLog("ShadeModel");
}

void CHostGL::LineWidth(float width)
{
    CGL::LineWidth(width);
    orvia::g_hostGL.LineWidth(width);
    TimeLog("LineWidth");
}

void CHostGL::PointSize(float size)
{
    CGL::PointSize(size);
    orvia::g_hostGL.PointSize(size);
    TimeLog("PointSize");
}

void CHostGL::Vertex2i(int x, int y)
{
    CGL::Vertex2i(x, y);
    orvia::g_hostGL.Vertex2i(x, y);
    TimeLog("Vertex2i");
}

void CHostGL::Recti(int x1, int y1, int x2, int y2)
{
    CGL::Recti(x1, y1, x2, y2);
    orvia::g_hostGL.Recti(x1, y1, x2, y2);
    TimeLog("Recti");
}

void CHostGL::ClipPlane(unsigned int plane, const double* equation)
{
    CGL::ClipPlane(plane, equation);
    orvia::g_hostGL.ClipPlane(plane, equation);
    TimeLog("ClipPlane");
}

void CHostGL::GetClipPlane(unsigned int plane, double* equation)
{
    CGL::GetClipPlane(plane, equation);
    orvia::g_hostGL.GetClipPlane(plane, equation);
    TimeLog("GetClipPlane");
}

void CHostGL::AlphaFunc(unsigned int func, float ref)
{
    CGL::AlphaFunc(func, ref);
    orvia::g_hostGL.AlphaFunc(func, ref);
    TimeLog("AlphaFunc");
}

void CHostGL::DepthFunc(unsigned int func)
{
    CGL::DepthFunc(func);
    orvia::g_hostGL.DepthFunc(func);
    TimeLog("DepthFunc");
}

void CHostGL::CullFace(unsigned int mode)
{
    CGL::CullFace(mode);
    orvia::g_hostGL.CullFace(mode);
    TimeLog("CullFace");
}

void CHostGL::ColorMask(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
    CGL::ColorMask(red, green, blue, alpha);
    orvia::g_hostGL.ColorMask(red, green, blue, alpha);
    TimeLog("ColorMask");
}

void CHostGL::PolygonStipple(const unsigned char* mask)
{
    CGL::PolygonStipple(mask);
    orvia::g_hostGL.PolygonStipple(mask);
    TimeLog("PolygonStipple");
}

void CHostGL::Map2f(unsigned int target, float u1, float u2, int ustride, int uorder, float v1, float v2,
                    int vstride, int vorder, const float* points)
{
    CGL::Map2f(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
    orvia::g_hostGL.Map2f(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
    TimeLog("Map2f");
}

void CHostGL::MapGrid2f(int un, float u1, float u2, int vn, float v1, float v2)
{
    CGL::MapGrid2f(un, u1, u2, vn, v1, v2);
    orvia::g_hostGL.MapGrid2f(un, u1, u2, vn, v1, v2);
    TimeLog("MapGrid2f");
}

void CHostGL::EvalMesh2(unsigned int mode, int i1, int i2, int j1, int j2)
{
    CGL::EvalMesh2(mode, i1, i2, j1, j2);
    orvia::g_hostGL.EvalMesh2(mode, i1, i2, j1, j2);
    TimeLog("EvalMesh2");
}

unsigned char CHostGL::IsList(unsigned int list)
{
    CGL::IsList(list);
    const auto result = orvia::g_hostGL.IsList(list);
    TimeLog("IsList");
    return result;
}

unsigned int CHostGL::GenLists(int range)
{
    CGL::GenLists(range);
    const auto result = orvia::g_hostGL.GenLists(range);
    TimeLog("GenLists");
    return result;
}

void CHostGL::NewList(unsigned int list, unsigned int mode)
{
    CGL::NewList(list, mode);
    orvia::g_hostGL.NewList(list, mode);
    TimeLog("NewList");
}

void CHostGL::EndList()
{
    CGL::EndList();
    orvia::g_hostGL.EndList();
    TimeLog("EndList");
}

void CHostGL::DeleteLists(unsigned int list, int range)
{
    CGL::DeleteLists(list, range);
    orvia::g_hostGL.DeleteLists(list, range);
    TimeLog("DeleteLists");
}

void CHostGL::ListBase(unsigned int base)
{
    CGL::ListBase(base);
    orvia::g_hostGL.ListBase(base);
    TimeLog("ListBase");
}

void CHostGL::ReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type,
                         void* pixels)
{
    CGL::ReadPixels(x, y, width, height, format, type, pixels);
    orvia::g_hostGL.ReadPixels(x, y, width, height, format, type, pixels);
    TimeLog("ReadPixels");
}

void CHostGL::DrawPixels(int width, int height, unsigned int format, unsigned int type, const void* pixels)
{
    CGL::DrawPixels(width, height, format, type, pixels);
    orvia::g_hostGL.DrawPixels(width, height, format, type, pixels);
    TimeLog("DrawPixels");
}

void CHostGL::PixelZoom(float xfactor, float yfactor)
{
    CGL::PixelZoom(xfactor, yfactor);
    orvia::g_hostGL.PixelZoom(xfactor, yfactor);
    TimeLog("PixelZoom");
}

void CHostGL::RasterPos2f(float x, float y)
{
    CGL::RasterPos2f(x, y);
    orvia::g_hostGL.RasterPos2f(x, y);
    TimeLog("RasterPos2f");
}

void CHostGL::LoadIdentity()
{
    CGL::LoadIdentity();
    orvia::g_hostGL.LoadIdentity();
    TimeLog("LoadIdentity");
}

void CHostGL::MatrixMode(unsigned int mode)
{
    CGL::MatrixMode(mode);
    orvia::g_hostGL.MatrixMode(mode);
    TimeLog("MatrixMode");
}

void CHostGL::PushMatrix()
{
    CGL::PushMatrix();
    orvia::g_hostGL.PushMatrix();
    TimeLog("PushMatrix");
}

void CHostGL::PopMatrix()
{
    CGL::PopMatrix();
    orvia::g_hostGL.PopMatrix();
    TimeLog("PopMatrix");
}

void CHostGL::LoadMatrixd(const double* m)
{
    CGL::LoadMatrixd(m);
    orvia::g_hostGL.LoadMatrixd(m);
    TimeLog("LoadMatrixd");
}

void CHostGL::MultMatrixd(const double* m)
{
    CGL::MultMatrixd(m);
    orvia::g_hostGL.MultMatrixd(m);
    TimeLog("MultMatrixd");
}

void CHostGL::Ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    CGL::Ortho(left, right, bottom, top, zNear, zFar);
    orvia::g_hostGL.Ortho(left, right, bottom, top, zNear, zFar);
    TimeLog("Ortho");
}

void CHostGL::Frustum(double left, double right, double bottom, double top, double zNear, double zFar)
{
    CGL::Frustum(left, right, bottom, top, zNear, zFar);
    orvia::g_hostGL.Frustum(left, right, bottom, top, zNear, zFar);
    TimeLog("Frustum");
}

void CHostGL::Scissor(int x, int y, int width, int height)
{
    CGL::Scissor(x, y, width, height);
    orvia::g_hostGL.Scissor(x, y, width, height);
    TimeLog("Scissor");
}

void CHostGL::Viewport(int x, int y, int width, int height)
{
    CGL::Viewport(x, y, width, height);
    orvia::g_hostGL.Viewport(x, y, width, height);
    TimeLog("Viewport");
}

void CHostGL::DepthMask(unsigned char flag)
{
    CGL::DepthMask(flag);
    orvia::g_hostGL.DepthMask(flag);
    TimeLog("DepthMask");
}

void CHostGL::PixelStorei(unsigned int pname, int param)
{
    CGL::PixelStorei(pname, param);
    orvia::g_hostGL.PixelStorei(pname, param);
    TimeLog("PixelStorei");
}

void CHostGL::TexCoord2f(float s, float t)
{
    CGL::TexCoord2f(s, t);
    orvia::g_hostGL.TexCoord2f(s, t);
    TimeLog("TexCoord2f");
}

void CHostGL::TexCoord3f(float s, float t, float r)
{
    CGL::TexCoord3f(s, t, r);
    orvia::g_hostGL.TexCoord3f(s, t, r);
    TimeLog("TexCoord3f");
}

void CHostGL::TexEnvi(unsigned int target, unsigned int pname, int param)
{
    CGL::TexEnvi(target, pname, param);
    orvia::g_hostGL.TexEnvi(target, pname, param);
    TimeLog("TexEnvi");
}

void CHostGL::TexImage2D(unsigned int target, int level, int internalFormat, int width, int height,
                         int border, unsigned int format, unsigned int type, const void* pixels)
{
    CGL::TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    orvia::g_hostGL.TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    TimeLog("TexImage2D");
}

void CHostGL::TexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int width, int height,
                            unsigned int format, unsigned int type, const void* pixels)
{
    CGL::TexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
    orvia::g_hostGL.TexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
    TimeLog("TexSubImage2D");
}

void CHostGL::TexParameteri(unsigned int target, unsigned int pname, int param)
{
    CGL::TexParameteri(target, pname, param);
    orvia::g_hostGL.TexParameteri(target, pname, param);
    TimeLog("TexParameteri");
}

void CHostGL::TexCoord2fv(const float* v)
{
    CGL::TexCoord2fv(v);
    orvia::g_hostGL.TexCoord2fv(v);
    TimeLog("TexCoord2fv");
}

void CHostGL::TexGeni(unsigned int coord, unsigned int pname, int param)
{
    CGL::TexGeni(coord, pname, param);
    orvia::g_hostGL.TexGeni(coord, pname, param);
    TimeLog("TexGeni");
}

void CHostGL::TexGenfv(unsigned int coord, unsigned int pname, const float* params)
{
    CGL::TexGenfv(coord, pname, params);
    orvia::g_hostGL.TexGenfv(coord, pname, params);
    TimeLog("TexGenfv");
}

void CHostGL::GetTexParameteriv(unsigned int target, unsigned int pname, int* params)
{
    CGL::GetTexParameteriv(target, pname, params);
    orvia::g_hostGL.GetTexParameteriv(target, pname, params);
    TimeLog("GetTexParameteriv");
}

void CHostGL::GetTexParameterfv(unsigned int target, unsigned int pname, float* params)
{
    CGL::GetTexParameterfv(target, pname, params);
    orvia::g_hostGL.GetTexParameterfv(target, pname, params);
    TimeLog("GetTexParameterfv");
}

void CHostGL::GetTexLevelParameterfv(unsigned int target, int level, unsigned int pname, float* params)
{
    CGL::GetTexLevelParameterfv(target, level, pname, params);
    orvia::g_hostGL.GetTexLevelParameterfv(target, level, pname, params);
    TimeLog("GetTexLevelParameterfv");
}

void CHostGL::GetTexLevelParameteriv(unsigned int target, int level, unsigned int pname, int* params)
{
    CGL::GetTexLevelParameteriv(target, level, pname, params);
    orvia::g_hostGL.GetTexLevelParameteriv(target, level, pname, params);
    TimeLog("GetTexLevelParameteriv");
}

void CHostGL::GenTextures(int n, unsigned int* textures)
{
    CGL::GenTextures(n, textures);
    orvia::g_hostGL.GenTextures(n, textures);
    TimeLog("GenTextures");
}

unsigned char CHostGL::IsTexture(unsigned int texture)
{
    CGL::IsTexture(texture);
    const auto result = orvia::g_hostGL.IsTexture(texture);
    TimeLog("IsTexture");
    return result;
}

void CHostGL::BindTexture(unsigned int target, unsigned int texture)
{
    CGL::BindTexture(target, texture);
    orvia::g_hostGL.BindTexture(target, texture);
    TimeLog("BindTexture");
}

void CHostGL::DeleteTextures(int n, const unsigned int* textures)
{
    CGL::DeleteTextures(n, textures);
    orvia::g_hostGL.DeleteTextures(n, textures);
    TimeLog("DeleteTextures");
}

void CHostGL::GetTexImage(unsigned int target, int level, unsigned int format, unsigned int type,
                          void* pixels)
{
    CGL::GetTexImage(target, level, format, type, pixels);
    orvia::g_hostGL.GetTexImage(target, level, format, type, pixels);
    TimeLog("GetTexImage");
}

void CHostGL::Lightf(unsigned int light, unsigned int pname, float param)
{
    CGL::Lightf(light, pname, param);
    orvia::g_hostGL.Lightf(light, pname, param);
    TimeLog("Lightf");
}

void CHostGL::Lightfv(unsigned int light, unsigned int pname, const float* params)
{
    CGL::Lightfv(light, pname, params);
    orvia::g_hostGL.Lightfv(light, pname, params);
    TimeLog("Lightfv");
}

void CHostGL::LightModelfv(unsigned int pname, const float* params)
{
    CGL::LightModelfv(pname, params);
    orvia::g_hostGL.LightModelfv(pname, params);
    TimeLog("LightModelfv");
}

void CHostGL::LightModeli(unsigned int pname, int param)
{
    CGL::LightModeli(pname, param);
    orvia::g_hostGL.LightModeli(pname, param);
    TimeLog("LightModeli");
}

void CHostGL::ColorMaterial(unsigned int face, unsigned int mode)
{
    CGL::ColorMaterial(face, mode);
    orvia::g_hostGL.ColorMaterial(face, mode);
    TimeLog("ColorMaterial");
}

void CHostGL::Materialfv(unsigned int face, unsigned int pname, const float* params)
{
    CGL::Materialfv(face, pname, params);
    orvia::g_hostGL.Materialfv(face, pname, params);
    TimeLog("Materialfv");
}

void CHostGL::GetMaterialfv(unsigned int face, unsigned int pname, float* params)
{
    CGL::GetMaterialfv(face, pname, params);
    orvia::g_hostGL.GetMaterialfv(face, pname, params);
    TimeLog("GetMaterialfv");
}

void CHostGL::Materialf(unsigned int face, unsigned int pname, float param)
{
    CGL::Materialf(face, pname, param);
    orvia::g_hostGL.Materialf(face, pname, param);
    TimeLog("Materialf");
}

void CHostGL::StencilFunc(unsigned int func, int ref, unsigned int mask)
{
    CGL::StencilFunc(func, ref, mask);
    orvia::g_hostGL.StencilFunc(func, ref, mask);
    TimeLog("StencilFunc");
}

void CHostGL::StencilOp(unsigned int fail, unsigned int zfail, unsigned int zpass)
{
    CGL::StencilOp(fail, zfail, zpass);
    orvia::g_hostGL.StencilOp(fail, zfail, zpass);
    TimeLog("StencilOp");
}

void CHostGL::StencilMask(unsigned int mask)
{
    CGL::StencilMask(mask);
    orvia::g_hostGL.StencilMask(mask);
    TimeLog("StencilMask");
}

void CHostGL::ClearStencil(int s)
{
    CGL::ClearStencil(s);
    orvia::g_hostGL.ClearStencil(s);
    TimeLog("ClearStencil");
}

void CHostGL::Build2DMipmaps(unsigned int target, int components, int width, int height, unsigned int format,
                             unsigned int type, const void* data)
{
    CGL::Build2DMipmaps(target, components, width, height, format, type, data);
    orvia::g_hostGL.Build2DMipmaps(target, components, width, height, format, type, data);
    TimeLog("Build2DMipmaps");
}

void CHostGL::Perspective(double fovy, double aspect, double zNear, double zFar)
{
    CGL::Perspective(fovy, aspect, zNear, zFar);
    orvia::g_hostGL.Perspective(fovy, aspect, zNear, zFar);
    TimeLog("Perspective");
}

void CHostGL::LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
                     double upX, double upY, double upZ)
{
    CGL::LookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    orvia::g_hostGL.LookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    TimeLog("LookAt");
}

void CHostGL::PickMatrix(double x, double y, double width, double height, int* viewport)
{
    CGL::PickMatrix(x, y, width, height, viewport);
    orvia::g_hostGL.PickMatrix(x, y, width, height, viewport);
    TimeLog("PickMatrix");
}

int CHostGL::Project(double objX, double objY, double objZ, const double* model, const double* proj,
                     const int* viewport, double* winX, double* winY, double* winZ)
{
    CGL::Project(objX, objY, objZ, model, proj, viewport, winX, winY, winZ);
    const auto result = orvia::g_hostGL.Project(objX, objY, objZ, model, proj, viewport, winX, winY, winZ);
    TimeLog("Project");
    return result;
}

int CHostGL::UnProject(double winX, double winY, double winZ, const double* model, const double* proj,
                       const int* viewport, double* objX, double* objY, double* objZ)
{
    CGL::UnProject(winX, winY, winZ, model, proj, viewport, objX, objY, objZ);
    const auto result = orvia::g_hostGL.UnProject(winX, winY, winZ, model, proj, viewport, objX, objY, objZ);
    TimeLog("UnProject");
    return result;
}

int CHostGL::ScaleImage(unsigned int format, int widthIn, int heightIn, unsigned int typeIn,
                        const void* dataIn, int widthOut, int heightOut, unsigned int typeOut, void* dataOut)
{
    CGL::ScaleImage(format, widthIn, heightIn, typeIn, dataIn, widthOut, heightOut, typeOut, dataOut);
    const auto result = orvia::g_hostGL.ScaleImage(format, widthIn, heightIn, typeIn, dataIn, widthOut,
                                                   heightOut, typeOut, dataOut);
    TimeLog("ScaleImage");
    return result;
}
