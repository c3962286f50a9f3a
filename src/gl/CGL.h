#pragma once

// CGL: the rendering interface. Every drawing call of the system and of the
// plug-ins goes through the CGL that GL() (gl/GLSelect.h) returns for the
// calling thread: OpenGL and GLU calls, context handling, font display lists,
// and the operations of the renderer hardware (video input/output, registers,
// time code, field animations).
//
// This class is the base of the family. Each operation here is the neutral
// behaviour that a subclass builds on:
//   - it writes the operation's trace line (see "Call trace" below) and
//     returns a neutral result (false, 0, null) without touching any GL;
//   - the immediate-mode drawing calls that can be recorded (Begin, End,
//     Vertex*, Color*, Normal3fv, TexCoord*, Materialf(v), CallList(s)) also
//     append a CGLCmd to the list that CommandList() returns, when it returns
//     one (gl/GLCmdList.h);
//   - a few operations are real here: the time-code conversions (slots 69 to
//     74), the rotations about one axis (120 to 123, through Rotatef), Colorf
//     (through Color4f), the blend-state read BlendFunc(unsigned*, unsigned*)
//     (through GetIntegerv) and ClearErrorStack (through GetError).
// The real work belongs to the subclasses: the host OpenGL driver classes
// (CHostGL and its CWinGL, CPBufGL, CDVIGL), the renderer-hardware class
// CZarnGL and CDualGL, which drives both. A subclass operation calls the base
// operation first (the trace line), then the real call, then TimeLog with the
// operation's name. After slot 257 come the two extension calls
// (ActiveTexture, PolygonOffset), real in this class; subclasses append
// their own virtual operations after those.
//
// The virtual operations keep a fixed slot order (the number before each
// declaration; slot 0 is the destructor): plug-ins are built against it, so
// never insert, remove or reorder one. Several operations are overloaded; a
// subclass that overrides one overload must bring the others into scope
// (using CGL::CommandList; and so on).
//
// Call trace. A CGL writes a plain-text trace of the calls made through it
// once a log stream is set (OpenLog, Log): one line per call, written before
// the call is carried out, and in time mode a second line after it with the
// seconds the real call took (TimeLog, on the member timer). While no log is
// open every operation costs one inline flag test. Lines of several threads
// that use the same object can interleave; the trace is a diagnostic aid.
// Pointer arguments that a trace line prints in hexadecimal are printed with
// all 64 bits.
//
// The objects are not copied. The five objects that GL() hands out live for
// the whole process.

#include "gl/GLTypes.h"
#include "platform/timer/PrecisionTimer.h"

#include <cstdint>
#include <cstdio>

class CGLCmdList;

namespace orvia {
struct PromptRequest;
}

class CGL
{
public:
    // Stream null, logging and time flags clear, texture memory 0; sets the
    // constructing thread's current context type to 2 (host driver).
    CGL();
    // Closes the log stream as Log(nullptr) does.
    /*   0 */ virtual ~CGL();

    CGL(const CGL&) = delete;
    CGL& operator=(const CGL&) = delete;

    // Identity and modes
    /*   1 */ virtual const char* Version();
    /*   2 */ virtual int Build();
    /*   3 */ virtual void Multipass(bool on);
    /*   4 */ virtual void CommandList(CGLCmdList* list);
    /*   5 */ virtual CGLCmdList* CommandList();
    /*   6 */ virtual bool IsZarn();
    /*   7 */ virtual bool Time();
    /*   8 */ virtual void Time(bool on);

    // Output and mixing
    /*   9 */ virtual bool SwapBuffers(void* device);
    /*  10 */ virtual void DrawBuffer(unsigned int mode, void* context);
    /*  11 */ virtual void WaitForField(unsigned int field, void* context);
    /*  12 */ virtual bool MixerControl(void* channel, int control, int mode, int value, int flags);
    /*  13 */ virtual bool ChannelControl(void* channel, int control, int mode, int value);
    /*  14 */ virtual bool AlternateSource(void* channel, int source, int enable);
    /*  15 */ virtual bool EnableWipeBuffer(void* channel, int buffer, int enable);

    // Contexts
    /*  16 */ virtual void* CreateContext(int count, void** devices);
    /*  17 */ virtual bool DeleteContext(void* context);
    /*  18 */ virtual bool MakeCurrent(void* context, void* device);
    /*  19 */ virtual void* GetCurrentContext();
    /*  20 */ virtual void* GetCurrentDevice();
    /*  21 */ virtual bool ShareLists(void* context1, void* context2);
    /*  22 */ virtual bool LockContext(void* context);
    /*  23 */ virtual bool UnlockContext(void* context);
    /*  24 */ virtual bool HasExtension(const char* name);

    // Renderer registers and VGE slots
    /*  25 */ virtual bool GetMultiVgeMode(void* context);
    /*  26 */ virtual bool SetMultiVgeMode(void* context, int mode);
    /*  27 */ virtual bool GetKarvRegister(void* context, uint32_t reg, uint32_t* value);
    /*  28 */ virtual bool SetKarvRegister(void* context, uint32_t reg, uint32_t value, int flag);
    /*  29 */ virtual void ScheduleKarvWrite(uint32_t schedule, int count, tagRegData* writes);
    /*  30 */ virtual int32_t GetVGESlot(void* context);
    /*  31 */ virtual bool HasVideoInput();
    /*  32 */ virtual int BitCount(void* device);
    /*  33 */ virtual bool AlphaSupported(void* device);

    // Video input and output
    /*  34 */ virtual bool VideoIOCSR(uint32_t* value);
    /*  35 */ virtual bool VideoIOCSR(uint32_t value, pelBitop op);
    /*  36 */ virtual bool VideoIOHDelay(uint32_t* value);
    /*  37 */ virtual bool VideoIOHDelay(uint32_t value, pelBitop op);
    /*  38 */ virtual bool VideoIOVDelay(uint32_t* value);
    /*  39 */ virtual bool VideoIOVDelay(uint32_t value, pelBitop op);
    /*  40 */ virtual int VideoIOKeyerEnable();
    /*  41 */ virtual bool VideoIOKeyerEnable(int enable);
    /*  42 */ virtual bool VideoIOShaperEnable();
    /*  43 */ virtual bool VideoIOShaperEnable(bool enable);
    /*  44 */ virtual int GetVideoType();
    /*  45 */ virtual float GetFrameRate();
    /*  46 */ virtual bool VideoStandard(int standard);
    /*  47 */ virtual bool VideoStandard(int* standard);
    /*  48 */ virtual bool ReferenceSelect(int source);
    /*  49 */ virtual bool ReferenceSelect(int* source);
    /*  50 */ virtual bool AnalogOutput(int mode);
    /*  51 */ virtual bool AnalogOutput(int* mode);
    /*  52 */ virtual bool AnalogSync(int mode);
    /*  53 */ virtual bool AnalogSync(int* mode);
    /*  54 */ virtual bool VideoOutput(int output, int value);
    /*  55 */ virtual bool VideoOutput(int output, int* value);
    /*  56 */ virtual bool SlotDelay(uint32_t slot, uint32_t delay);
    /*  57 */ virtual bool SlotDelay(uint32_t slot, uint32_t* delay);
    /*  58 */ virtual bool VideoIOTimecodeSync();
    /*  59 */ virtual bool VideoIOIsHD();
    /*  60 */ virtual bool VideoIOReset();
    /*  61 */ virtual bool VideoIOSaveRegistry();
    /*  62 */ virtual bool VideoIOIsSDRevC();
    /*  63 */ virtual bool VideoIOGetRegister(uint32_t reg, uint32_t* value);
    /*  64 */ virtual bool VideoIOSetRegister(uint32_t reg, uint32_t value);

    // Time code
    /*  65 */ virtual bool GetTimeCode(void* context, unsigned char* hours, unsigned char* minutes,
                                       unsigned char* seconds, unsigned char* frames);
    /*  66 */ virtual bool GetTimeCode(void* context, uint32_t* code);
    /*  67 */ virtual bool SetTimeCode(void* context, unsigned char hours, unsigned char minutes,
                                       unsigned char seconds, unsigned char frames);
    /*  68 */ virtual bool SetTimeCode(void* context, uint32_t code);
    // Real in the base class: conversions between packed BCD words
    // (CSmpteTimeCode) and frame counts or fields. Bias and FramesUntil use the
    // rate of GetFrameRate (FramesUntil reads the current code through slot
    // 66); the field forms count at 29.97.
    /*  69 */ virtual bool BiasTimeCode(uint32_t* code, int32_t frames);
    /*  70 */ virtual int32_t FramesUntilTimeCode(void* context, uint32_t target);
    /*  71 */ virtual bool ConvertToTimeCode(uint32_t frames, float rate, uint32_t* code);
    /*  72 */ virtual bool ConvertToTimeCode(unsigned char hours, unsigned char minutes,
                                             unsigned char seconds, unsigned char frames,
                                             uint32_t* code);
    /*  73 */ virtual bool ConvertFromTimeCode(uint32_t code, float rate, uint32_t* frames);
    /*  74 */ virtual bool ConvertFromTimeCode(uint32_t code, unsigned char* hours,
                                               unsigned char* minutes, unsigned char* seconds,
                                               unsigned char* frames);

    // Field animations and video textures
    /*  75 */ virtual void* CreateAnimation(void* context, uint32_t count);
    /*  76 */ virtual bool DeleteAnimation(void* context, void* animation);
    /*  77 */ virtual void DeleteAllAnimations(void* context);
    /*  78 */ virtual int AnimAddField(void* context, void* animation, unsigned int count,
                                       void* fields);
    /*  79 */ virtual int AnimAddField(void* context, void* animation, unsigned int count,
                                       unsigned int* ids, int value);
    /*  80 */ virtual int AnimAddFields(void* context, void* animation, unsigned int count,
                                        unsigned int* ids, void** data);
    // `name` is UTF-16; the trace prints it as UTF-8.
    /*  81 */ virtual bool AnimPlay(void* context, void* animation, void* record, char16_t* name);
    /*  82 */ virtual bool AnimFieldIncrement(void* context, void* animation, int increment);
    /*  83 */ virtual bool AnimAddEraseFrame(void* context, void* animation);
    /*  84 */ virtual void AnimDeleteFields(void* context, void* animation);
    /*  85 */ virtual void TexFreeMem();
    /*  86 */ virtual void DeferDeleteTextures(bool defer);
    /*  87 */ virtual void VidTexImage2DPEL(int target, int level, int format, int width,
                                            int height);
    /*  88 */ virtual int AnimAddVideoFields(void* context, void* animation, unsigned int count,
                                             unsigned int* ids, void** data, void* handle);
    /*  89 */ virtual bool VidTexStopStreamingPEL();
    /*  90 */ virtual void VidTexGetPixelsPEL(int buffer, unsigned char channel, void* pixels);

    // Properties and function tables
    /*  91 */ virtual float FrameRateMult();
    /*  92 */ virtual int32_t TexMemAllocated();
    /*  93 */ virtual bool Interlaced();
    /*  94 */ virtual bool SegmentFrame();
    /*  95 */ virtual void LoadFunctionTable();
    /*  96 */ virtual void UnloadFunctionTable();

    // OpenGL calls
    /*  97 */ virtual void Enable(unsigned int cap, void* context);
    /*  98 */ virtual void Disable(unsigned int cap, void* context);
    /*  99 */ virtual void PushAttrib(unsigned int mask);
    /* 100 */ virtual void PopAttrib();
    /* 101 */ virtual void GetIntegerv(unsigned int pname, int* params);
    /* 102 */ virtual void GetBooleanv(unsigned int pname, unsigned char* params);
    /* 103 */ virtual void GetFloatv(unsigned int pname, float* params);
    /* 104 */ virtual void GetDoublev(unsigned int pname, double* params);
    /* 105 */ virtual void Hint(unsigned int target, unsigned int mode);
    /* 106 */ virtual unsigned char IsEnabled(unsigned int cap);
    /* 107 */ virtual void LoadName(unsigned int name);
    /* 108 */ virtual unsigned int GetError();
    // Reads errors through GetError until it answers 0 or `limit` errors were
    // read (at least one read), tracing each; returns how many were read.
    /* 109 */ virtual int ClearErrorStack(int limit);
    /* 110 */ virtual const unsigned char* GetString(unsigned int name);
    /* 111 */ virtual void FeedbackBuffer(int size, unsigned int type, float* buffer);
    /* 112 */ virtual int RenderMode(unsigned int mode);
    /* 113 */ virtual void InitNames();
    /* 114 */ virtual void PushName(unsigned int name);
    /* 115 */ virtual void PopName();
    /* 116 */ virtual void SelectBuffer(int size, unsigned int* buffer);
    /* 117 */ virtual void Scalef(float x, float y, float z);
    /* 118 */ virtual void Translatef(float x, float y, float z);
    /* 119 */ virtual void Rotatef(float angle, float x, float y, float z);
    // Real in the base class: Rotatef about one axis through its slot;
    // XYZRotatef rotates about x, y, z in that order, skipping zero angles.
    /* 120 */ virtual void XRotatef(float angle);
    /* 121 */ virtual void YRotatef(float angle);
    /* 122 */ virtual void ZRotatef(float angle);
    /* 123 */ virtual void XYZRotatef(float x, float y, float z);
    /* 124 */ virtual void Origin(float* x, float* y, float* z);
    /* 125 */ virtual int Begin(unsigned int mode);
    /* 126 */ virtual void End();
    /* 127 */ virtual void Flush();
    /* 128 */ virtual void Finish();
    // Real in the base class: reads GL_BLEND_SRC and GL_BLEND_DST through
    // GetIntegerv.
    /* 129 */ virtual void BlendFunc(unsigned int* sfactor, unsigned int* dfactor);
    /* 130 */ virtual void BlendFunc(unsigned int sfactor, unsigned int dfactor);
    /* 131 */ virtual void BlendEquation(unsigned int mode);
    /* 132 */ virtual void BlendFuncSeparate(unsigned int srcRGB, unsigned int dstRGB,
                                             unsigned int srcAlpha, unsigned int dstAlpha);
    /* 133 */ virtual void Clear(unsigned int mask);
    /* 134 */ virtual void ClearColor(float red, float green, float blue, float alpha);
    /* 135 */ virtual void ClearDepth(double depth);
    /* 136 */ virtual void Color4f(float red, float green, float blue, float alpha);
    /* 137 */ virtual void Color4fv(const float* v);
    /* 138 */ virtual void Vertex2f(float x, float y);
    /* 139 */ virtual void Vertex3f(float x, float y, float z);
    /* 140 */ virtual void Color3f(float red, float green, float blue);
    /* 141 */ virtual void FrontFace(unsigned int mode);
    /* 142 */ virtual void Color3fv(const float* v);
    /* 143 */ virtual void Vertex3fv(const float* v);
    /* 144 */ virtual void Vertex4fv(const float* v);
    /* 145 */ virtual void Normal3fv(const float* v);
    /* 146 */ virtual void LineStipple(int factor, unsigned short pattern);
    /* 147 */ virtual void Vertex2fv(const float* v);
    /* 148 */ virtual void PolygonMode(unsigned int face, unsigned int mode);
    /* 149 */ virtual void ShadeModel(unsigned int mode);
    /* 150 */ virtual void LineWidth(float width);
    /* 151 */ virtual void PointSize(float size);
    /* 152 */ virtual void Vertex2i(int x, int y);
    /* 153 */ virtual void Recti(int x1, int y1, int x2, int y2);
    /* 154 */ virtual void ClipPlane(unsigned int plane, const double* equation);
    /* 155 */ virtual void GetClipPlane(unsigned int plane, double* equation);
    /* 156 */ virtual void AlphaFunc(unsigned int func, float ref);
    /* 157 */ virtual void DepthFunc(unsigned int func);
    /* 158 */ virtual void CullFace(unsigned int mode);
    /* 159 */ virtual void ColorMask(unsigned char red, unsigned char green, unsigned char blue,
                                     unsigned char alpha);
    /* 160 */ virtual void PolygonStipple(const unsigned char* mask);
    /* 161 */ virtual void Map2f(unsigned int target, float u1, float u2, int ustride, int uorder,
                                 float v1, float v2, int vstride, int vorder, const float* points);
    /* 162 */ virtual void MapGrid2f(int un, float u1, float u2, int vn, float v1, float v2);
    /* 163 */ virtual void EvalMesh2(unsigned int mode, int i1, int i2, int j1, int j2);
    /* 164 */ virtual void CallList(unsigned int list);
    /* 165 */ virtual unsigned char IsList(unsigned int list);
    /* 166 */ virtual unsigned int GenLists(int range);
    /* 167 */ virtual void NewList(unsigned int list, unsigned int mode);
    /* 168 */ virtual void EndList();
    /* 169 */ virtual void DeleteLists(unsigned int list, int range);
    /* 170 */ virtual void ListBase(unsigned int base);
    /* 171 */ virtual void CallLists(int n, unsigned int type, const void* lists);
    /* 172 */ virtual bool GetInList();
    /* 173 */ virtual void ReadPixels(int x, int y, int width, int height, unsigned int format,
                                      unsigned int type, void* pixels);
    /* 174 */ virtual void DrawPixels(int width, int height, unsigned int format, unsigned int type,
                                      const void* pixels);
    /* 175 */ virtual void PixelZoom(float xfactor, float yfactor);
    /* 176 */ virtual void RasterPos2f(float x, float y);
    /* 177 */ virtual void LoadIdentity();
    /* 178 */ virtual void MatrixMode(unsigned int mode);
    /* 179 */ virtual void PushMatrix();
    /* 180 */ virtual void PopMatrix();
    /* 181 */ virtual void LoadMatrixd(const double* m);
    /* 182 */ virtual void MultMatrixd(const double* m);
    /* 183 */ virtual void Ortho(double left, double right, double bottom, double top, double zNear,
                                 double zFar);
    /* 184 */ virtual void Frustum(double left, double right, double bottom, double top,
                                   double zNear, double zFar);
    /* 185 */ virtual void Scissor(int x, int y, int width, int height);
    /* 186 */ virtual void Viewport(int x, int y, int width, int height);
    /* 187 */ virtual void DepthMask(unsigned char flag);
    /* 188 */ virtual void PixelStorei(unsigned int pname, int param);
    /* 189 */ virtual void TexCoord2f(float s, float t);
    /* 190 */ virtual void TexCoord3f(float s, float t, float r);
    /* 191 */ virtual void TexEnvi(unsigned int target, unsigned int pname, int param);
    /* 192 */ virtual void TexImage2D(unsigned int target, int level, int internalFormat, int width,
                                      int height, int border, unsigned int format,
                                      unsigned int type, const void* pixels);
    /* 193 */ virtual void TexSubImage2D(unsigned int target, int level, int xoffset, int yoffset,
                                         int width, int height, unsigned int format,
                                         unsigned int type, const void* pixels);
    /* 194 */ virtual void TexParameteri(unsigned int target, unsigned int pname, int param);
    /* 195 */ virtual void TexCoord2fv(const float* v);
    /* 196 */ virtual void TexGeni(unsigned int coord, unsigned int pname, int param);
    /* 197 */ virtual void TexGenfv(unsigned int coord, unsigned int pname, const float* params);
    /* 198 */ virtual void GetTexParameteriv(unsigned int target, unsigned int pname, int* params);
    /* 199 */ virtual void GetTexParameterfv(unsigned int target, unsigned int pname,
                                             float* params);
    /* 200 */ virtual void GetTexLevelParameterfv(unsigned int target, int level,
                                                  unsigned int pname, float* params);
    /* 201 */ virtual void GetTexLevelParameteriv(unsigned int target, int level,
                                                  unsigned int pname, int* params);
    /* 202 */ virtual bool GetTextureError();
    /* 203 */ virtual void SetTextureError(bool error);
    /* 204 */ virtual void GenTextures(int n, unsigned int* textures);
    /* 205 */ virtual unsigned char IsTexture(unsigned int texture);
    /* 206 */ virtual void BindTexture(unsigned int target, unsigned int texture);
    /* 207 */ virtual void DeleteTextures(int n, const unsigned int* textures);
    /* 208 */ virtual void GetTexImage(unsigned int target, int level, unsigned int format,
                                       unsigned int type, void* pixels);
    /* 209 */ virtual void Lightf(unsigned int light, unsigned int pname, float param);
    /* 210 */ virtual void Lightfv(unsigned int light, unsigned int pname, const float* params);
    /* 211 */ virtual void LightModelfv(unsigned int pname, const float* params);
    /* 212 */ virtual void LightModeli(unsigned int pname, int param);
    /* 213 */ virtual void ColorMaterial(unsigned int face, unsigned int mode);
    /* 214 */ virtual void Materialfv(unsigned int face, unsigned int pname, const float* params);
    /* 215 */ virtual void GetMaterialfv(unsigned int face, unsigned int pname, float* params);
    /* 216 */ virtual void Materialf(unsigned int face, unsigned int pname, float param);
    /* 217 */ virtual void StencilFunc(unsigned int func, int ref, unsigned int mask);
    /* 218 */ virtual void StencilOp(unsigned int fail, unsigned int zfail, unsigned int zpass);
    /* 219 */ virtual void StencilMask(unsigned int mask);
    /* 220 */ virtual void ClearStencil(int s);
    /* 221 */ virtual bool UseFontBitmaps(void* device, uint32_t first, uint32_t count,
                                          uint32_t listBase);
    /* 222 */ virtual bool UseFontOutlines(void* device, uint32_t first, uint32_t count,
                                           uint32_t listBase, float deviation, float extrusion,
                                           int format, _GLYPHMETRICSFLOAT* metrics);
    /* 223 */ virtual void VertexPointer(int size, unsigned int type, int stride, void* pointer);
    /* 224 */ virtual void NormalPointer(unsigned int type, int stride, void* pointer);
    /* 225 */ virtual void ColorPointer(int size, unsigned int type, int stride, void* pointer);
    /* 226 */ virtual void SecondaryColorPointer(int size, unsigned int type, int stride,
                                                 void* pointer);
    /* 227 */ virtual void FogCoordPointer(unsigned int type, int stride, void* pointer);
    /* 228 */ virtual void TexCoordPointer(int size, unsigned int type, int stride, void* pointer);
    /* 229 */ virtual void EdgeFlagPointer(int stride, void* pointer);
    /* 230 */ virtual void EdgeFlag(unsigned char flag);
    /* 231 */ virtual void TexCoordf(float s, float t, float r, float q);
    /* 232 */ virtual void MultiTexCoordf(unsigned int target, float s, float t, float r, float q);
    // Real in the base class: Color4f through its slot.
    /* 233 */ virtual void Colorf(float red, float green, float blue, float alpha);
    /* 234 */ virtual void SecondaryColorf(float red, float green, float blue);
    /* 235 */ virtual void Vertexf(float x, float y, float z, float w);
    /* 236 */ virtual void Normalf(float nx, float ny, float nz);
    /* 237 */ virtual void EnableClientState(unsigned int array);
    /* 238 */ virtual void DisableClientState(unsigned int array);
    /* 239 */ virtual void ClientActiveTexture(unsigned int texture);
    /* 240 */ virtual void ArrayElement(int i);
    /* 241 */ virtual void DrawArrays(unsigned int mode, int first, int count);
    /* 242 */ virtual void MultiDrawArrays(unsigned int mode, int* first, int* count,
                                           int primcount);
    /* 243 */ virtual void DrawElements(unsigned int mode, int count, unsigned int type,
                                        int* indices);
    /* 244 */ virtual void MultiDrawElements(unsigned int mode, int* count, unsigned int type,
                                             int** indices, int primcount);
    /* 245 */ virtual void GenBuffers(int n, unsigned int* buffers);
    /* 246 */ virtual void DeleteBuffers(int n, const unsigned int* buffers);
    /* 247 */ virtual void BindBuffer(unsigned int target, unsigned int buffer);
    /* 248 */ virtual void BufferData(unsigned int target, int size, const void* data,
                                      unsigned int usage);
    /* 249 */ virtual void* MapBuffer(unsigned int target, unsigned int access);
    /* 250 */ virtual bool UnmapBuffer(unsigned int target);

    // GLU calls
    /* 251 */ virtual void Build2DMipmaps(unsigned int target, int components, int width,
                                          int height, unsigned int format, unsigned int type,
                                          const void* data);
    /* 252 */ virtual void Perspective(double fovy, double aspect, double zNear, double zFar);
    /* 253 */ virtual void LookAt(double eyeX, double eyeY, double eyeZ, double centerX,
                                  double centerY, double centerZ, double upX, double upY,
                                  double upZ);
    /* 254 */ virtual void PickMatrix(double x, double y, double width, double height,
                                      int* viewport);
    /* 255 */ virtual int Project(double objX, double objY, double objZ, const double* model,
                                  const double* proj, const int* viewport, double* winX,
                                  double* winY, double* winZ);
    /* 256 */ virtual int UnProject(double winX, double winY, double winZ, const double* model,
                                    const double* proj, const int* viewport, double* objX,
                                    double* objY, double* objZ);
    /* 257 */ virtual int ScaleImage(unsigned int format, int widthIn, int heightIn,
                                     unsigned int typeIn, const void* dataIn, int widthOut,
                                     int heightOut, unsigned int typeOut, void* dataOut);

    // Extension calls. The drawing code makes these two beside the numbered
    // slots; they come after the last slot so that no slot moves. Unlike the
    // slots they are real in the base class, and no driver class overrides
    // them: each writes its trace line, then calls the entry of the process
    // function table (gl/GLFunctionTable.h) when a context's table is loaded,
    // and nothing without one, then TimeLog.
    // glActiveTexture: the core entry, else the GL_ARB_multitexture one; a
    // context that offers neither ignores the call. Callers that depend on a
    // second unit test glewGetContext()->ActiveTexture first.
    virtual void ActiveTexture(unsigned int texture);
    // glPolygonOffset (OpenGL 1.1, so every context has it).
    virtual void PolygonOffset(float factor, float units);

    // ---- call trace ----

    // Sets the logging flag directly (Log() sets it too).
    void EnableLogging(bool on) { m_logging = on; }
    // Makes `stream` the log stream. The previous stream is closed unless it
    // is null, stderr or the same stream; logging is on exactly when the new
    // stream is not null.
    void Log(FILE* stream);
    FILE* Log() const { return m_log; }
    // Opens the trace file at `path` (asking whether to truncate it; an
    // unattended prompt appends) and writes the "LOG OPENED on ..." line; a
    // null path closes the trace. False, after an error prompt, when the file
    // cannot be opened.
    bool OpenLog(const char* path);
    // Writes one piece of a trace line, printf-style, when logging is on and a
    // stream is open. The piece that ends the line passes `flush`: the stream
    // is flushed and, in time mode, the member timer starts the interval that
    // TimeLog reports. False when nothing was written.
    bool WriteLog(bool flush, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // In time mode (Time() true) writes "<name> took ,<seconds>, seconds" for
    // the interval since the trace line and restarts the timer; else false.
    bool TimeLog(const char* name)
    {
        if (!m_time || !m_log)
            return false;
        return WriteTimeLine(name);
    }
    // Writes the name of an Enable/Disable capability ("GL_LIGHT3"), or its
    // value as "%x", without a line end.
    void StringizeState(unsigned int capability);
    CPrecisionTimer* Timer() { return &m_timer; }

    // OpenLog's questions go to the prompt service; a hook set here answers
    // them instead (tests). Null restores the service.
    using PromptHook = int32_t (*)(const orvia::PromptRequest& request);
    static void SetPromptHook(PromptHook hook);

    // True while trace lines are written: the one test every operation makes
    // before formatting anything.
    bool Tracing() const { return m_logging && m_log; }

    // A pointer as the trace prints it with "%llX": the whole 64-bit value.
    static unsigned long long TracePointer(const void* pointer)
    {
        return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer));
    }

protected:
    // Texture memory that a subclass accounts for (TexMemAllocated); the base
    // never changes it.
    int32_t m_texMemory = 0;

private:
    bool WriteTimeLine(const char* name);
    // "<operation> (v0, v1, ...)" with `count` values, the whole line.
    void WriteFloats(const char* operation, const float* values, int count);
    // "GL_TEXTURE_2D," or "%X," for the target piece of the texture calls.
    void WriteTexture2DTarget(unsigned int target);

    FILE* m_log = nullptr;
    bool m_logging = false;
    bool m_time = false;
    CPrecisionTimer m_timer;
};
