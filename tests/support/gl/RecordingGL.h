#pragma once

// RecordingGL: a CGL for tests that notes every call it receives.
//
// Each overridden operation first calls the base operation (so the trace
// line is written and, while CommandList() hands out a list, the call is
// recorded, exactly as in the driver classes), then appends one line to
// Calls(): the operation's name and its arguments in parentheses, e.g.
// "Vertex3f(1, 2, 0.5)", "Begin(0x7)", "Color4fv([1, 0, 0, 1])". Enumerants
// and other unsigned words are printed as 0x%X, signed integers as %d, floats
// and doubles as %g, float and double arrays (the *fv calls, ClipPlane,
// LoadMatrixd, MultMatrixd) as their values at the time of the call, other
// pointers as "ptr" or "null".
//
// It keeps the little state that drawing code reads back:
//   - CommandList(list) attaches a list and CommandList() hands it out while
//     recording is on (SetRecording; on by default), like a class that
//     records; with recording off CommandList() returns null as the host
//     drivers do;
//   - BlendFunc(s, d) stores the factors, GetIntegerv answers GL_BLEND_SRC,
//     GL_BLEND_DST and GL_VIEWPORT from them (0 for anything else);
//   - Enable/Disable/IsEnabled keep the set of enabled capabilities;
//   - GetError hands out the errors queued with QueueError, then 0;
//   - GenLists and GenTextures hand out increasing names from 1;
//   - GetTimeCode(context, word*) answers SetCurrentTimeCode's word and
//     GetFrameRate SetFrameRate's rate (29.97 by default);
//   - MakeCurrent answers SetMakeCurrentResult (true by default) and, on
//     success, sets the thread's current context type to the type given to
//     SetContextType (none by default), as the host-driver classes do.
// Calls from several threads are noted under a lock.

#include "gl/CGL.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orvia::test {

// An unsigned word as a recorded call line prints it ("0x%X"), for building
// the expected lines.
std::string Hex(unsigned int value);

class RecordingGL : public CGL
{
public:
    RecordingGL() = default;
    ~RecordingGL() override = default;

    // The calls noted so far, oldest first; ClearCalls forgets them.
    std::vector<std::string> Calls() const;
    void ClearCalls();

    void SetRecording(bool on) { m_recording = on; }
    void QueueError(unsigned int error);
    void SetCurrentTimeCode(uint32_t word) { m_timeCode = word; }
    void SetFrameRate(float rate) { m_frameRate = rate; }
    void SetMakeCurrentResult(bool result) { m_makeCurrentResult = result; }
    // 0: MakeCurrent leaves the thread's context type alone.
    void SetContextType(int32_t type) { m_contextType = type; }
    // The list last attached through CommandList(list).
    CGLCmdList* AttachedList() const { return m_list; }

    // ---- overrides ----
    using CGL::BlendFunc;
    using CGL::CommandList;
    using CGL::GetTimeCode;

    void CommandList(CGLCmdList* list) override;
    CGLCmdList* CommandList() override;
    bool MakeCurrent(void* context, void* device) override;
    void* GetCurrentContext() override;
    bool GetTimeCode(void* context, uint32_t* code) override;
    float GetFrameRate() override;
    void BlendFunc(unsigned int sfactor, unsigned int dfactor) override;
    void Enable(unsigned int cap, void* context) override;
    void Disable(unsigned int cap, void* context) override;
    unsigned char IsEnabled(unsigned int cap) override;
    void PushAttrib(unsigned int mask) override;
    void PopAttrib() override;
    void GetIntegerv(unsigned int pname, int* params) override;
    unsigned int GetError() override;
    void Hint(unsigned int target, unsigned int mode) override;
    void LoadName(unsigned int name) override;
    void InitNames() override;
    void PushName(unsigned int name) override;
    void PopName() override;
    int RenderMode(unsigned int mode) override;
    void SelectBuffer(int size, unsigned int* buffer) override;
    void Scalef(float x, float y, float z) override;
    void Translatef(float x, float y, float z) override;
    void Rotatef(float angle, float x, float y, float z) override;
    int Begin(unsigned int mode) override;
    void End() override;
    void Flush() override;
    void Finish() override;
    void BlendEquation(unsigned int mode) override;
    void BlendFuncSeparate(unsigned int srcRGB, unsigned int dstRGB, unsigned int srcAlpha, unsigned int dstAlpha) override;
    void Clear(unsigned int mask) override;
    void ClearColor(float red, float green, float blue, float alpha) override;
    void ClearDepth(double depth) override;
    void Color4f(float red, float green, float blue, float alpha) override;
    void Color4fv(const float* v) override;
    void Vertex2f(float x, float y) override;
    void Vertex3f(float x, float y, float z) override;
    void Color3f(float red, float green, float blue) override;
    void FrontFace(unsigned int mode) override;
    void Color3fv(const float* v) override;
    void Vertex3fv(const float* v) override;
    void Vertex4fv(const float* v) override;
    void Normal3fv(const float* v) override;
    void LineStipple(int factor, unsigned short pattern) override;
    void Vertex2fv(const float* v) override;
    void PolygonMode(unsigned int face, unsigned int mode) override;
    void ShadeModel(unsigned int mode) override;
    void LineWidth(float width) override;
    void PointSize(float size) override;
    void Vertex2i(int x, int y) override;
    void Recti(int x1, int y1, int x2, int y2) override;
    void ClipPlane(unsigned int plane, const double* equation) override;
    void AlphaFunc(unsigned int func, float ref) override;
    void DepthFunc(unsigned int func) override;
    void CullFace(unsigned int mode) override;
    void ColorMask(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) override;
    void CallList(unsigned int list) override;
    unsigned char IsList(unsigned int list) override;
    unsigned int GenLists(int range) override;
    void NewList(unsigned int list, unsigned int mode) override;
    void EndList() override;
    void DeleteLists(unsigned int list, int range) override;
    void ListBase(unsigned int base) override;
    void CallLists(int n, unsigned int type, const void* lists) override;
    void ReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type, void* pixels) override;
    void DrawPixels(int width, int height, unsigned int format, unsigned int type, const void* pixels) override;
    void PixelZoom(float xfactor, float yfactor) override;
    void RasterPos2f(float x, float y) override;
    void LoadIdentity() override;
    void MatrixMode(unsigned int mode) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void LoadMatrixd(const double* m) override;
    void MultMatrixd(const double* m) override;
    void Ortho(double left, double right, double bottom, double top, double zNear, double zFar) override;
    void Frustum(double left, double right, double bottom, double top, double zNear, double zFar) override;
    void Scissor(int x, int y, int width, int height) override;
    void Viewport(int x, int y, int width, int height) override;
    void DepthMask(unsigned char flag) override;
    void PixelStorei(unsigned int pname, int param) override;
    void TexCoord2f(float s, float t) override;
    void TexCoord3f(float s, float t, float r) override;
    void TexEnvi(unsigned int target, unsigned int pname, int param) override;
    void TexImage2D(unsigned int target, int level, int internalFormat, int width, int height, int border, unsigned int format, unsigned int type, const void* pixels) override;
    void TexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int width, int height, unsigned int format, unsigned int type, const void* pixels) override;
    void TexParameteri(unsigned int target, unsigned int pname, int param) override;
    void TexCoord2fv(const float* v) override;
    void TexGeni(unsigned int coord, unsigned int pname, int param) override;
    void GenTextures(int n, unsigned int* textures) override;
    unsigned char IsTexture(unsigned int texture) override;
    void BindTexture(unsigned int target, unsigned int texture) override;
    void DeleteTextures(int n, const unsigned int* textures) override;
    void Lightf(unsigned int light, unsigned int pname, float param) override;
    void Lightfv(unsigned int light, unsigned int pname, const float* params) override;
    void LightModelfv(unsigned int pname, const float* params) override;
    void LightModeli(unsigned int pname, int param) override;
    void ColorMaterial(unsigned int face, unsigned int mode) override;
    void Materialfv(unsigned int face, unsigned int pname, const float* params) override;
    void Materialf(unsigned int face, unsigned int pname, float param) override;
    void StencilFunc(unsigned int func, int ref, unsigned int mask) override;
    void StencilOp(unsigned int fail, unsigned int zfail, unsigned int zpass) override;
    void StencilMask(unsigned int mask) override;
    void ClearStencil(int s) override;
    void TexCoordf(float s, float t, float r, float q) override;
    void MultiTexCoordf(unsigned int target, float s, float t, float r, float q) override;
    void SecondaryColorf(float red, float green, float blue) override;
    void Vertexf(float x, float y, float z, float w) override;
    void Normalf(float nx, float ny, float nz) override;
    void Build2DMipmaps(unsigned int target, int components, int width, int height, unsigned int format, unsigned int type, const void* data) override;
    void Perspective(double fovy, double aspect, double zNear, double zFar) override;
    void LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ, double upX, double upY, double upZ) override;
    void PickMatrix(double x, double y, double width, double height, int* viewport) override;
    // These two only note the call: the base operations would reach the
    // driver of a context that a test has made current.
    void ActiveTexture(unsigned int texture) override;
    void PolygonOffset(float factor, float units) override;

    // A float or double array as the call lines print it.
    struct FloatValues
    {
        const float* values;
        int count;
    };
    struct DoubleValues
    {
        const double* values;
        int count;
    };
    static FloatValues Values(const float* values, int count) { return {values, count}; }
    static DoubleValues Values(const double* values, int count) { return {values, count}; }

    // Notes one call line: the name and the arguments formatted as above.
    template <typename... Args>
    void Call(const char* name, const Args&... args)
    {
        std::string line = name;
        line += '(';
        int index = 0;
        ((AppendArgument(line, index++, args)), ...);
        line += ')';
        Note(std::move(line));
    }

private:
    static void AppendArgument(std::string& line, int index, unsigned int value);
    static void AppendArgument(std::string& line, int index, int value);
    static void AppendArgument(std::string& line, int index, bool value);
    static void AppendArgument(std::string& line, int index, unsigned char value);
    static void AppendArgument(std::string& line, int index, unsigned short value);
    static void AppendArgument(std::string& line, int index, float value);
    static void AppendArgument(std::string& line, int index, double value);
    static void AppendArgument(std::string& line, int index, FloatValues value);
    static void AppendArgument(std::string& line, int index, DoubleValues value);
    static void AppendArgument(std::string& line, int index, const void* value);
    void Note(std::string line);

    mutable std::mutex m_lock; // guards m_calls, m_errors, m_enabled and the name counters
    std::vector<std::string> m_calls;
    std::deque<unsigned int> m_errors;
    std::set<unsigned int> m_enabled;
    unsigned int m_nextList = 1;
    unsigned int m_nextTexture = 1;

    CGLCmdList* m_list = nullptr;
    bool m_recording = true;
    unsigned int m_blendSource = 1; // GL_ONE
    unsigned int m_blendDestination = 0; // GL_ZERO
    int m_viewport[4] = {0, 0, 0, 0};
    uint32_t m_timeCode = 0;
    float m_frameRate = 29.97f;
    bool m_makeCurrentResult = true;
    int32_t m_contextType = 0;
    void* m_currentContext = nullptr;
};

} // namespace orvia::test
