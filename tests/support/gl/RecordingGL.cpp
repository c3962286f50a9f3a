#include "support/gl/RecordingGL.h"

#include "gl/GLSelect.h"

#include <GL/gl.h>

#include <cstdio>
#include <utility>

namespace orvia::test {

namespace {

void Separate(std::string& line, int index)
{
    if (index > 0)
        line += ", ";
}

void AppendFormatted(std::string& line, const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    line += text;
}

} // namespace

std::vector<std::string> RecordingGL::Calls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

void RecordingGL::ClearCalls()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.clear();
}

void RecordingGL::QueueError(unsigned int error)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_errors.push_back(error);
}

void RecordingGL::Note(std::string line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back(std::move(line));
}

std::string Hex(unsigned int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

void RecordingGL::AppendArgument(std::string& line, int index, unsigned int value)
{
    Separate(line, index);
    line += Hex(value);
}

void RecordingGL::AppendArgument(std::string& line, int index, int value)
{
    Separate(line, index);
    line += std::to_string(value);
}

void RecordingGL::AppendArgument(std::string& line, int index, bool value)
{
    Separate(line, index);
    line += value ? "true" : "false";
}

void RecordingGL::AppendArgument(std::string& line, int index, unsigned char value)
{
    Separate(line, index);
    line += std::to_string(value);
}

void RecordingGL::AppendArgument(std::string& line, int index, unsigned short value)
{
    Separate(line, index);
    line += std::to_string(value);
}

void RecordingGL::AppendArgument(std::string& line, int index, float value)
{
    Separate(line, index);
    AppendFormatted(line, "%g", value);
}

void RecordingGL::AppendArgument(std::string& line, int index, double value)
{
    Separate(line, index);
    AppendFormatted(line, "%g", value);
}

void RecordingGL::AppendArgument(std::string& line, int index, FloatValues value)
{
    Separate(line, index);
    if (!value.values) {
        line += "null";
        return;
    }
    line += '[';
    for (int i = 0; i < value.count; ++i)
        AppendArgument(line, i, value.values[i]);
    line += ']';
}

void RecordingGL::AppendArgument(std::string& line, int index, DoubleValues value)
{
    Separate(line, index);
    if (!value.values) {
        line += "null";
        return;
    }
    line += '[';
    for (int i = 0; i < value.count; ++i)
        AppendArgument(line, i, value.values[i]);
    line += ']';
}

void RecordingGL::AppendArgument(std::string& line, int index, const void* value)
{
    Separate(line, index);
    line += value ? "ptr" : "null";
}

// ---- operations with state ----

void RecordingGL::CommandList(CGLCmdList* list)
{
    CGL::CommandList(list);
    m_list = list;
    Call("CommandList", static_cast<const void*>(list));
}

CGLCmdList* RecordingGL::CommandList()
{
    return m_recording ? m_list : nullptr;
}

bool RecordingGL::MakeCurrent(void* context, void* device)
{
    CGL::MakeCurrent(context, device);
    Call("MakeCurrent", static_cast<const void*>(context), static_cast<const void*>(device));
    if (!m_makeCurrentResult)
        return false;
    m_currentContext = context;
    if (m_contextType != 0)
        orvia::SetCurrentContextType(m_contextType);
    return true;
}

void* RecordingGL::GetCurrentContext()
{
    CGL::GetCurrentContext();
    return m_currentContext;
}

bool RecordingGL::GetTimeCode(void* context, uint32_t* code)
{
    CGL::GetTimeCode(context, code);
    Call("GetTimeCode", static_cast<const void*>(context), static_cast<const void*>(code));
    if (code)
        *code = m_timeCode;
    return code != nullptr;
}

float RecordingGL::GetFrameRate()
{
    CGL::GetFrameRate();
    return m_frameRate;
}

void RecordingGL::BlendFunc(unsigned int sfactor, unsigned int dfactor)
{
    CGL::BlendFunc(sfactor, dfactor);
    m_blendSource = sfactor;
    m_blendDestination = dfactor;
    Call("BlendFunc", sfactor, dfactor);
}

void RecordingGL::Enable(unsigned int cap, void* context)
{
    CGL::Enable(cap, context);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_enabled.insert(cap);
    }
    Call("Enable", cap);
}

void RecordingGL::Disable(unsigned int cap, void* context)
{
    CGL::Disable(cap, context);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_enabled.erase(cap);
    }
    Call("Disable", cap);
}

unsigned char RecordingGL::IsEnabled(unsigned int cap)
{
    CGL::IsEnabled(cap);
    Call("IsEnabled", cap);
    std::lock_guard<std::mutex> guard(m_lock);
    return m_enabled.count(cap) ? GL_TRUE : GL_FALSE;
}

void RecordingGL::GetIntegerv(unsigned int pname, int* params)
{
    CGL::GetIntegerv(pname, params);
    Call("GetIntegerv", pname);
    if (!params)
        return;
    switch (pname) {
    case GL_BLEND_SRC:
        params[0] = static_cast<int>(m_blendSource);
        break;
    case GL_BLEND_DST:
        params[0] = static_cast<int>(m_blendDestination);
        break;
    case GL_VIEWPORT:
        for (int i = 0; i < 4; ++i)
            params[i] = m_viewport[i];
        break;
    default:
        params[0] = 0;
        break;
    }
}

unsigned int RecordingGL::GetError()
{
    CGL::GetError();
    Call("GetError");
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_errors.empty())
        return GL_NO_ERROR;
    const unsigned int error = m_errors.front();
    m_errors.pop_front();
    return error;
}

int RecordingGL::RenderMode(unsigned int mode)
{
    CGL::RenderMode(mode);
    Call("RenderMode", mode);
    return 0;
}

int RecordingGL::Begin(unsigned int mode)
{
    const int result = CGL::Begin(mode);
    Call("Begin", mode);
    return result;
}

unsigned char RecordingGL::IsList(unsigned int list)
{
    CGL::IsList(list);
    Call("IsList", list);
    std::lock_guard<std::mutex> guard(m_lock);
    return list != 0 && list < m_nextList ? GL_TRUE : GL_FALSE;
}

unsigned int RecordingGL::GenLists(int range)
{
    CGL::GenLists(range);
    Call("GenLists", range);
    if (range <= 0)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    const unsigned int first = m_nextList;
    m_nextList += static_cast<unsigned int>(range);
    return first;
}

void RecordingGL::GenTextures(int n, unsigned int* textures)
{
    CGL::GenTextures(n, textures);
    Call("GenTextures", n);
    std::lock_guard<std::mutex> guard(m_lock);
    for (int i = 0; textures && i < n; ++i)
        textures[i] = m_nextTexture++;
}

unsigned char RecordingGL::IsTexture(unsigned int texture)
{
    CGL::IsTexture(texture);
    Call("IsTexture", texture);
    std::lock_guard<std::mutex> guard(m_lock);
    return texture != 0 && texture < m_nextTexture ? GL_TRUE : GL_FALSE;
}

// ---- operations that are only noted ----

void RecordingGL::PushAttrib(unsigned int mask)
{
    CGL::PushAttrib(mask);
    Call("PushAttrib", mask);
}

void RecordingGL::PopAttrib()
{
    CGL::PopAttrib();
    Call("PopAttrib");
}

void RecordingGL::Hint(unsigned int target, unsigned int mode)
{
    CGL::Hint(target, mode);
    Call("Hint", target, mode);
}

void RecordingGL::LoadName(unsigned int name)
{
    CGL::LoadName(name);
    Call("LoadName", name);
}

void RecordingGL::InitNames()
{
    CGL::InitNames();
    Call("InitNames");
}

void RecordingGL::PushName(unsigned int name)
{
    CGL::PushName(name);
    Call("PushName", name);
}

void RecordingGL::PopName()
{
    CGL::PopName();
    Call("PopName");
}

void RecordingGL::SelectBuffer(int size, unsigned int* buffer)
{
    CGL::SelectBuffer(size, buffer);
    Call("SelectBuffer", size, buffer);
}

void RecordingGL::Scalef(float x, float y, float z)
{
    CGL::Scalef(x, y, z);
    Call("Scalef", x, y, z);
}

void RecordingGL::Translatef(float x, float y, float z)
{
    CGL::Translatef(x, y, z);
    Call("Translatef", x, y, z);
}

void RecordingGL::Rotatef(float angle, float x, float y, float z)
{
    CGL::Rotatef(angle, x, y, z);
    Call("Rotatef", angle, x, y, z);
}

void RecordingGL::End()
{
    CGL::End();
    Call("End");
}

void RecordingGL::Flush()
{
    CGL::Flush();
    Call("Flush");
}

void RecordingGL::Finish()
{
    CGL::Finish();
    Call("Finish");
}

void RecordingGL::BlendEquation(unsigned int mode)
{
    CGL::BlendEquation(mode);
    Call("BlendEquation", mode);
}

void RecordingGL::BlendFuncSeparate(unsigned int srcRGB, unsigned int dstRGB, unsigned int srcAlpha, unsigned int dstAlpha)
{
    CGL::BlendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha);
    Call("BlendFuncSeparate", srcRGB, dstRGB, srcAlpha, dstAlpha);
}

void RecordingGL::Clear(unsigned int mask)
{
    CGL::Clear(mask);
    Call("Clear", mask);
}

void RecordingGL::ClearColor(float red, float green, float blue, float alpha)
{
    CGL::ClearColor(red, green, blue, alpha);
    Call("ClearColor", red, green, blue, alpha);
}

void RecordingGL::ClearDepth(double depth)
{
    CGL::ClearDepth(depth);
    Call("ClearDepth", depth);
}

void RecordingGL::Color4f(float red, float green, float blue, float alpha)
{
    CGL::Color4f(red, green, blue, alpha);
    Call("Color4f", red, green, blue, alpha);
}

void RecordingGL::Color4fv(const float* v)
{
    CGL::Color4fv(v);
    Call("Color4fv", Values(v, 4));
}

void RecordingGL::Vertex2f(float x, float y)
{
    CGL::Vertex2f(x, y);
    Call("Vertex2f", x, y);
}

void RecordingGL::Vertex3f(float x, float y, float z)
{
    CGL::Vertex3f(x, y, z);
    Call("Vertex3f", x, y, z);
}

void RecordingGL::Color3f(float red, float green, float blue)
{
    CGL::Color3f(red, green, blue);
    Call("Color3f", red, green, blue);
}

void RecordingGL::FrontFace(unsigned int mode)
{
    CGL::FrontFace(mode);
    Call("FrontFace", mode);
}

void RecordingGL::Color3fv(const float* v)
{
    CGL::Color3fv(v);
    Call("Color3fv", Values(v, 3));
}

void RecordingGL::Vertex3fv(const float* v)
{
    CGL::Vertex3fv(v);
    Call("Vertex3fv", Values(v, 3));
}

void RecordingGL::Vertex4fv(const float* v)
{
    CGL::Vertex4fv(v);
    Call("Vertex4fv", Values(v, 4));
}

void RecordingGL::Normal3fv(const float* v)
{
    CGL::Normal3fv(v);
    Call("Normal3fv", Values(v, 3));
}

void RecordingGL::LineStipple(int factor, unsigned short pattern)
{
    CGL::LineStipple(factor, pattern);
    Call("LineStipple", factor, pattern);
}

void RecordingGL::Vertex2fv(const float* v)
{
    CGL::Vertex2fv(v);
    Call("Vertex2fv", Values(v, 2));
}

void RecordingGL::PolygonMode(unsigned int face, unsigned int mode)
{
    CGL::PolygonMode(face, mode);
    Call("PolygonMode", face, mode);
}

void RecordingGL::ShadeModel(unsigned int mode)
{
    CGL::ShadeModel(mode);
    Call("ShadeModel", mode);
}

void RecordingGL::LineWidth(float width)
{
    CGL::LineWidth(width);
    Call("LineWidth", width);
}

void RecordingGL::PointSize(float size)
{
    CGL::PointSize(size);
    Call("PointSize", size);
}

void RecordingGL::Vertex2i(int x, int y)
{
    CGL::Vertex2i(x, y);
    Call("Vertex2i", x, y);
}

void RecordingGL::Recti(int x1, int y1, int x2, int y2)
{
    CGL::Recti(x1, y1, x2, y2);
    Call("Recti", x1, y1, x2, y2);
}

void RecordingGL::ClipPlane(unsigned int plane, const double* equation)
{
    CGL::ClipPlane(plane, equation);
    Call("ClipPlane", plane, Values(equation, 4));
}

void RecordingGL::AlphaFunc(unsigned int func, float ref)
{
    CGL::AlphaFunc(func, ref);
    Call("AlphaFunc", func, ref);
}

void RecordingGL::DepthFunc(unsigned int func)
{
    CGL::DepthFunc(func);
    Call("DepthFunc", func);
}

void RecordingGL::CullFace(unsigned int mode)
{
    CGL::CullFace(mode);
    Call("CullFace", mode);
}

void RecordingGL::ColorMask(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
    CGL::ColorMask(red, green, blue, alpha);
    Call("ColorMask", red, green, blue, alpha);
}

void RecordingGL::CallList(unsigned int list)
{
    CGL::CallList(list);
    Call("CallList", list);
}

void RecordingGL::NewList(unsigned int list, unsigned int mode)
{
    CGL::NewList(list, mode);
    Call("NewList", list, mode);
}

void RecordingGL::EndList()
{
    CGL::EndList();
    Call("EndList");
}

void RecordingGL::DeleteLists(unsigned int list, int range)
{
    CGL::DeleteLists(list, range);
    Call("DeleteLists", list, range);
}

void RecordingGL::ListBase(unsigned int base)
{
    CGL::ListBase(base);
    Call("ListBase", base);
}

void RecordingGL::CallLists(int n, unsigned int type, const void* lists)
{
    CGL::CallLists(n, type, lists);
    Call("CallLists", n, type, lists);
}

void RecordingGL::ReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type, void* pixels)
{
    CGL::ReadPixels(x, y, width, height, format, type, pixels);
    Call("ReadPixels", x, y, width, height, format, type, pixels);
}

void RecordingGL::DrawPixels(int width, int height, unsigned int format, unsigned int type, const void* pixels)
{
    CGL::DrawPixels(width, height, format, type, pixels);
    Call("DrawPixels", width, height, format, type, pixels);
}

void RecordingGL::PixelZoom(float xfactor, float yfactor)
{
    CGL::PixelZoom(xfactor, yfactor);
    Call("PixelZoom", xfactor, yfactor);
}

void RecordingGL::RasterPos2f(float x, float y)
{
    CGL::RasterPos2f(x, y);
    Call("RasterPos2f", x, y);
}

void RecordingGL::LoadIdentity()
{
    CGL::LoadIdentity();
    Call("LoadIdentity");
}

void RecordingGL::MatrixMode(unsigned int mode)
{
    CGL::MatrixMode(mode);
    Call("MatrixMode", mode);
}

void RecordingGL::PushMatrix()
{
    CGL::PushMatrix();
    Call("PushMatrix");
}

void RecordingGL::PopMatrix()
{
    CGL::PopMatrix();
    Call("PopMatrix");
}

void RecordingGL::LoadMatrixd(const double* m)
{
    CGL::LoadMatrixd(m);
    Call("LoadMatrixd", Values(m, 16));
}

void RecordingGL::MultMatrixd(const double* m)
{
    CGL::MultMatrixd(m);
    Call("MultMatrixd", Values(m, 16));
}

void RecordingGL::Ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    CGL::Ortho(left, right, bottom, top, zNear, zFar);
    Call("Ortho", left, right, bottom, top, zNear, zFar);
}

void RecordingGL::Frustum(double left, double right, double bottom, double top, double zNear, double zFar)
{
    CGL::Frustum(left, right, bottom, top, zNear, zFar);
    Call("Frustum", left, right, bottom, top, zNear, zFar);
}

void RecordingGL::Scissor(int x, int y, int width, int height)
{
    CGL::Scissor(x, y, width, height);
    Call("Scissor", x, y, width, height);
}

void RecordingGL::Viewport(int x, int y, int width, int height)
{
    CGL::Viewport(x, y, width, height);
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    Call("Viewport", x, y, width, height);
}

void RecordingGL::DepthMask(unsigned char flag)
{
    CGL::DepthMask(flag);
    Call("DepthMask", flag);
}

void RecordingGL::PixelStorei(unsigned int pname, int param)
{
    CGL::PixelStorei(pname, param);
    Call("PixelStorei", pname, param);
}

void RecordingGL::TexCoord2f(float s, float t)
{
    CGL::TexCoord2f(s, t);
    Call("TexCoord2f", s, t);
}

void RecordingGL::TexCoord3f(float s, float t, float r)
{
    CGL::TexCoord3f(s, t, r);
    Call("TexCoord3f", s, t, r);
}

void RecordingGL::TexEnvi(unsigned int target, unsigned int pname, int param)
{
    CGL::TexEnvi(target, pname, param);
    Call("TexEnvi", target, pname, param);
}

void RecordingGL::TexImage2D(unsigned int target, int level, int internalFormat, int width, int height, int border, unsigned int format, unsigned int type, const void* pixels)
{
    CGL::TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    Call("TexImage2D", target, level, internalFormat, width, height, border, format, type, pixels);
}

void RecordingGL::TexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int width, int height, unsigned int format, unsigned int type, const void* pixels)
{
    CGL::TexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
    Call("TexSubImage2D", target, level, xoffset, yoffset, width, height, format, type, pixels);
}

void RecordingGL::TexParameteri(unsigned int target, unsigned int pname, int param)
{
    CGL::TexParameteri(target, pname, param);
    Call("TexParameteri", target, pname, param);
}

void RecordingGL::TexCoord2fv(const float* v)
{
    CGL::TexCoord2fv(v);
    Call("TexCoord2fv", Values(v, 2));
}

void RecordingGL::TexGeni(unsigned int coord, unsigned int pname, int param)
{
    CGL::TexGeni(coord, pname, param);
    Call("TexGeni", coord, pname, param);
}

void RecordingGL::BindTexture(unsigned int target, unsigned int texture)
{
    CGL::BindTexture(target, texture);
    Call("BindTexture", target, texture);
}

void RecordingGL::DeleteTextures(int n, const unsigned int* textures)
{
    CGL::DeleteTextures(n, textures);
    Call("DeleteTextures", n, textures);
}

void RecordingGL::Lightf(unsigned int light, unsigned int pname, float param)
{
    CGL::Lightf(light, pname, param);
    Call("Lightf", light, pname, param);
}

void RecordingGL::Lightfv(unsigned int light, unsigned int pname, const float* params)
{
    CGL::Lightfv(light, pname, params);
    Call("Lightfv", light, pname, Values(params, 4));
}

void RecordingGL::LightModelfv(unsigned int pname, const float* params)
{
    CGL::LightModelfv(pname, params);
    Call("LightModelfv", pname, Values(params, 4));
}

void RecordingGL::LightModeli(unsigned int pname, int param)
{
    CGL::LightModeli(pname, param);
    Call("LightModeli", pname, param);
}

void RecordingGL::ColorMaterial(unsigned int face, unsigned int mode)
{
    CGL::ColorMaterial(face, mode);
    Call("ColorMaterial", face, mode);
}

void RecordingGL::Materialfv(unsigned int face, unsigned int pname, const float* params)
{
    CGL::Materialfv(face, pname, params);
    Call("Materialfv", face, pname, Values(params, 4));
}

void RecordingGL::Materialf(unsigned int face, unsigned int pname, float param)
{
    CGL::Materialf(face, pname, param);
    Call("Materialf", face, pname, param);
}

void RecordingGL::StencilFunc(unsigned int func, int ref, unsigned int mask)
{
    CGL::StencilFunc(func, ref, mask);
    Call("StencilFunc", func, ref, mask);
}

void RecordingGL::StencilOp(unsigned int fail, unsigned int zfail, unsigned int zpass)
{
    CGL::StencilOp(fail, zfail, zpass);
    Call("StencilOp", fail, zfail, zpass);
}

void RecordingGL::StencilMask(unsigned int mask)
{
    CGL::StencilMask(mask);
    Call("StencilMask", mask);
}

void RecordingGL::ClearStencil(int s)
{
    CGL::ClearStencil(s);
    Call("ClearStencil", s);
}

void RecordingGL::TexCoordf(float s, float t, float r, float q)
{
    CGL::TexCoordf(s, t, r, q);
    Call("TexCoordf", s, t, r, q);
}

void RecordingGL::MultiTexCoordf(unsigned int target, float s, float t, float r, float q)
{
    CGL::MultiTexCoordf(target, s, t, r, q);
    Call("MultiTexCoordf", target, s, t, r, q);
}

void RecordingGL::SecondaryColorf(float red, float green, float blue)
{
    CGL::SecondaryColorf(red, green, blue);
    Call("SecondaryColorf", red, green, blue);
}

void RecordingGL::Vertexf(float x, float y, float z, float w)
{
    CGL::Vertexf(x, y, z, w);
    Call("Vertexf", x, y, z, w);
}

void RecordingGL::Normalf(float nx, float ny, float nz)
{
    CGL::Normalf(nx, ny, nz);
    Call("Normalf", nx, ny, nz);
}

void RecordingGL::Build2DMipmaps(unsigned int target, int components, int width, int height, unsigned int format, unsigned int type, const void* data)
{
    CGL::Build2DMipmaps(target, components, width, height, format, type, data);
    Call("Build2DMipmaps", target, components, width, height, format, type, data);
}

void RecordingGL::Perspective(double fovy, double aspect, double zNear, double zFar)
{
    CGL::Perspective(fovy, aspect, zNear, zFar);
    Call("Perspective", fovy, aspect, zNear, zFar);
}

void RecordingGL::LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ, double upX, double upY, double upZ)
{
    CGL::LookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    Call("LookAt", eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
}

void RecordingGL::PickMatrix(double x, double y, double width, double height, int* viewport)
{
    CGL::PickMatrix(x, y, width, height, viewport);
    Call("PickMatrix", x, y, width, height, viewport);
}

void RecordingGL::ActiveTexture(unsigned int texture)
{
    if (Tracing())
        WriteLog(true, "ActiveTexture (%X)\n", texture);
    Call("ActiveTexture", texture);
}

void RecordingGL::PolygonOffset(float factor, float units)
{
    if (Tracing())
        WriteLog(true, "PolygonOffset (%g, %g)\n", factor, units);
    Call("PolygonOffset", factor, units);
}

} // namespace orvia::test
