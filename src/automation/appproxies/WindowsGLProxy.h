#pragma once

// CWindowsGLProxy: OpenGL for scripts, macros and plug-ins. Every member is
// one OpenGL or GLU call through the CGL the proxy was bound to when it was
// made (GL(context type) of the making thread), on whatever context is
// current on the calling thread: it is meant for callbacks in which the
// application has made a context current, such as a plug-in's drawing
// event. Without a current context the calls do nothing, as OpenGL defines.
//
// Array arguments are read as the element kind and count the call needs
// (16 doubles a matrix, 4 integers a viewport, the material's values for
// its pname, the picture's bytes for its size, format and type); results
// are new arrays sized by the call. A short array raises
// eorvErrNotEnoughValues, one that holds no numbers eorvErrInvalidArgument,
// and nothing is ever written past a buffer. OpenGL errors are left for
// GetError.

#include "platform/dispatch/DispatchObject.h"

#include <cstdint>

class CGL;

namespace orvia::automation {

class CWindowsGLProxy : public CDispatchObject
{
public:
    // The CGL of context type `contextType` (-1 the thread's current type,
    // 1 the renderer hardware, 2 the host driver).
    explicit CWindowsGLProxy(int32_t contextType);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CWindowsGLProxy"; }

    void Begin(int32_t mode);
    void End();
    void Flush();
    void Finish();
    void Vertex2i(int32_t x, int32_t y);
    void Color3f(float red, float green, float blue);
    // The region's pixels as bytes, tightly packed rows bottom first, into
    // *pixels (4 bytes a pixel for GL_RGBA and GL_BGRA, else 3, for
    // GL_UNSIGNED_BYTE; the packed size of other types).
    void ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t format, int32_t type,
                    const Variant& pixels);
    void Clear(int32_t mask);
    void Enable(int32_t cap);
    void Disable(int32_t cap);
    bool IsEnabled(int32_t cap);
    void ShadeModel(int32_t mode);
    void Color4f(float red, float green, float blue, float alpha);
    void Materialfv(int32_t face, int32_t pname, const Variant& params);
    void Materialf(int32_t face, int32_t pname, float param);
    int32_t GenLists(int32_t count);
    void NewList(int32_t list, int32_t mode);
    void EndList();
    void CallList(int32_t list);
    void Translatef(double x, double y, double z);
    void Scalef(double x, double y, double z);
    void Vertex3f(float x, float y, float z);
    void Normal3f(float nx, float ny, float nz);
    void BlendFunc(int32_t source, int32_t destination);
    void DepthMask(int32_t flag);
    void DepthFunc(int32_t func);
    // `paramCount` values of the state `pname` (OpenGL writes into a buffer
    // that holds every value of the pname, whatever the count asked).
    Variant GetIntegerv(int32_t pname, int32_t paramCount);
    Variant GetBooleanv(int32_t pname, int32_t paramCount);
    Variant GetDoublev(int32_t pname, int32_t paramCount);
    int32_t UnProject(double winX, double winY, double winZ, const Variant& model, const Variant& projection,
                      const Variant& viewport, const Variant& objX, const Variant& objY, const Variant& objZ);
    int32_t Project(double objX, double objY, double objZ, const Variant& model, const Variant& projection,
                    const Variant& viewport, const Variant& winX, const Variant& winY, const Variant& winZ);
    void GenTextures(int32_t count, const Variant& textures);
    bool IsTexture(int32_t texture);
    void BindTexture(int32_t target, int32_t texture);
    void DeleteTextures(int32_t count, const Variant& textures);
    // s, t, r and q from 1 to 4 values; a missing t or r is 0, a missing q 1.
    void TexCoordf(const Variant& coords);
    void TexImage2D(int32_t target, int32_t level, int32_t components, int32_t width, int32_t height,
                    int32_t border, int32_t format, int32_t type, const Variant& pixels);
    void TexEnvi(int32_t target, int32_t pname, int32_t value);
    void TexParameteri(int32_t target, int32_t pname, int32_t value);
    int32_t GetError();
    // The hardware flag: false for every proxy.
    bool GetIsZarn();

private:
    // The values OpenGL writes for the state `pname`.
    int32_t StateValues(uint32_t pname);
    // The rows OpenGL packs or unpacks are aligned to this (GL_PACK_ALIGNMENT
    // or GL_UNPACK_ALIGNMENT of the current context; 4 without one).
    int32_t Alignment(uint32_t pname);

    CGL* m_gl;
    bool m_hardware = false;
};

} // namespace orvia::automation
