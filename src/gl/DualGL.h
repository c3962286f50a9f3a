#pragma once

// CDualGL: the CGL that draws on the host driver and on the renderer hardware
// at once (context type 3), and the container of every renderer object: the
// one static CDualGL holds, constructed in this order and destroyed in the
// reverse order, a CWinGL (GL(2)), a CZarnGL (GL(1)), a CPBufGL (GL(4)) and a
// CDVIGL (GL(5)); GL(3) returns the CDualGL itself.
//
// Each forwarded operation calls the operation of the same slot on the host
// driver, then on the renderer hardware, with the same arguments, and returns
// the renderer hardware's result; output arrays keep what the renderer wrote
// last. So GenTextures and GenLists hand out the renderer's names, and later
// calls with those names go to both. The CDualGL writes no trace line of its
// own for them; each member traces and times itself. GetClipPlane asks only
// the renderer hardware.
//
// Forwarded besides the plain drawing and state calls: the
// depth, alpha, cull, colour-mask, stipple, evaluator, frustum, stencil and
// blend-equation state, the texture-level and texture-image queries, the
// client-array calls and the modelview origin, so that both halves draw the
// same picture. Not forwarded (base behaviour on the CDualGL itself: its own
// trace line and neutral result): the context, swap, extension, version and
// command-list operations, the video, time-code and renderer operations, the
// font calls, and the buffer-object calls, whose names and mapped pointers
// from two drivers cannot be combined into one answer.
//
// A caller of GL(3) needs a current context on both the host driver and the
// renderer hardware for both halves to draw. No lock is taken here.

#include "gl/CGL.h"
#include "gl/DVIGL.h"
#include "gl/PBufGL.h"
#include "gl/WinGL.h"
#include "gl/ZarnGL.h"

class CDualGL : public CGL
{
public:
    CDualGL() = default;
    ~CDualGL() override = default;

    // The members.
    CWinGL* WinGL() { return &m_winGL; }
    CZarnGL* ZarnGL() { return &m_zarnGL; }
    CPBufGL* PBufGL() { return &m_pbufGL; }
    CDVIGL* DVIGL() { return &m_dviGL; }

    // The static object: constructed with the other globals of the program
    // (or on the first call, whichever comes first) and destroyed at exit.
    static CDualGL& Instance();
    // Registers the static object and its four members as the five objects
    // that GL() hands out (gl/GLSelect.h) and returns it. Done at start-up;
    // calling it again is harmless.
    static CDualGL& Register();

    using CGL::BlendFunc;

    /*  97 */ void Enable(unsigned int cap, void* context) override;
    /*  98 */ void Disable(unsigned int cap, void* context) override;
    /*  99 */ void PushAttrib(unsigned int mask) override;
    /* 100 */ void PopAttrib() override;
    /* 101 */ void GetIntegerv(unsigned int pname, int* params) override;
    /* 102 */ void GetBooleanv(unsigned int pname, unsigned char* params) override;
    /* 103 */ void GetFloatv(unsigned int pname, float* params) override;
    /* 104 */ void GetDoublev(unsigned int pname, double* params) override;
    /* 105 */ void Hint(unsigned int target, unsigned int mode) override;
    /* 106 */ unsigned char IsEnabled(unsigned int cap) override;
    /* 107 */ void LoadName(unsigned int name) override;
    /* 108 */ unsigned int GetError() override;
    /* 111 */ void FeedbackBuffer(int size, unsigned int type, float* buffer) override;
    /* 112 */ int RenderMode(unsigned int mode) override;
    /* 113 */ void InitNames() override;
    /* 114 */ void PushName(unsigned int name) override;
    /* 115 */ void PopName() override;
    /* 116 */ void SelectBuffer(int size, unsigned int* buffer) override;
    /* 117 */ void Scalef(float x, float y, float z) override;
    /* 118 */ void Translatef(float x, float y, float z) override;
    /* 119 */ void Rotatef(float angle, float x, float y, float z) override;
    /* 124 */ void Origin(float* x, float* y, float* z) override;
    /* 125 */ int Begin(unsigned int mode) override;
    /* 126 */ void End() override;
    /* 127 */ void Flush() override;
    /* 128 */ void Finish() override;
    /* 130 */ void BlendFunc(unsigned int sfactor, unsigned int dfactor) override;
    /* 131 */ void BlendEquation(unsigned int mode) override;
    /* 132 */ void BlendFuncSeparate(unsigned int srcRGB, unsigned int dstRGB, unsigned int srcAlpha,
                                     unsigned int dstAlpha) override;
    /* 133 */ void Clear(unsigned int mask) override;
    /* 134 */ void ClearColor(float red, float green, float blue, float alpha) override;
    /* 135 */ void ClearDepth(double depth) override;
    /* 136 */ void Color4f(float red, float green, float blue, float alpha) override;
    /* 137 */ void Color4fv(const float* v) override;
    /* 138 */ void Vertex2f(float x, float y) override;
    /* 139 */ void Vertex3f(float x, float y, float z) override;
    /* 140 */ void Color3f(float red, float green, float blue) override;
    /* 141 */ void FrontFace(unsigned int mode) override;
    /* 142 */ void Color3fv(const float* v) override;
    /* 143 */ void Vertex3fv(const float* v) override;
    /* 144 */ void Vertex4fv(const float* v) override;
    /* 145 */ void Normal3fv(const float* v) override;
    /* 146 */ void LineStipple(int factor, unsigned short pattern) override;
    /* 147 */ void Vertex2fv(const float* v) override;
    /* 148 */ void PolygonMode(unsigned int face, unsigned int mode) override;
    /* 149 */ void ShadeModel(unsigned int mode) override;
    /* 150 */ void LineWidth(float width) override;
    /* 151 */ void PointSize(float size) override;
    /* 152 */ void Vertex2i(int x, int y) override;
    /* 153 */ void Recti(int x1, int y1, int x2, int y2) override;
    /* 154 */ void ClipPlane(unsigned int plane, const double* equation) override;
    /* 155 */ void GetClipPlane(unsigned int plane, double* equation) override;
    /* 156 */ void AlphaFunc(unsigned int func, float ref) override;
    /* 157 */ void DepthFunc(unsigned int func) override;
    /* 158 */ void CullFace(unsigned int mode) override;
    /* 159 */ void ColorMask(unsigned char red, unsigned char green, unsigned char blue,
                             unsigned char alpha) override;
    /* 160 */ void PolygonStipple(const unsigned char* mask) override;
    /* 161 */ void Map2f(unsigned int target, float u1, float u2, int ustride, int uorder, float v1, float v2,
                         int vstride, int vorder, const float* points) override;
    /* 162 */ void MapGrid2f(int un, float u1, float u2, int vn, float v1, float v2) override;
    /* 163 */ void EvalMesh2(unsigned int mode, int i1, int i2, int j1, int j2) override;
    /* 164 */ void CallList(unsigned int list) override;
    /* 165 */ unsigned char IsList(unsigned int list) override;
    /* 166 */ unsigned int GenLists(int range) override;
    /* 167 */ void NewList(unsigned int list, unsigned int mode) override;
    /* 168 */ void EndList() override;
    /* 169 */ void DeleteLists(unsigned int list, int range) override;
    /* 170 */ void ListBase(unsigned int base) override;
    /* 171 */ void CallLists(int n, unsigned int type, const void* lists) override;
    /* 173 */ void ReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type,
                              void* pixels) override;
    /* 174 */ void DrawPixels(int width, int height, unsigned int format, unsigned int type,
                              const void* pixels) override;
    /* 175 */ void PixelZoom(float xfactor, float yfactor) override;
    /* 176 */ void RasterPos2f(float x, float y) override;
    /* 177 */ void LoadIdentity() override;
    /* 178 */ void MatrixMode(unsigned int mode) override;
    /* 179 */ void PushMatrix() override;
    /* 180 */ void PopMatrix() override;
    /* 181 */ void LoadMatrixd(const double* m) override;
    /* 182 */ void MultMatrixd(const double* m) override;
    /* 183 */ void Ortho(double left, double right, double bottom, double top, double zNear,
                         double zFar) override;
    /* 184 */ void Frustum(double left, double right, double bottom, double top, double zNear,
                           double zFar) override;
    /* 185 */ void Scissor(int x, int y, int width, int height) override;
    /* 186 */ void Viewport(int x, int y, int width, int height) override;
    /* 187 */ void DepthMask(unsigned char flag) override;
    /* 188 */ void PixelStorei(unsigned int pname, int param) override;
    /* 189 */ void TexCoord2f(float s, float t) override;
    /* 190 */ void TexCoord3f(float s, float t, float r) override;
    /* 191 */ void TexEnvi(unsigned int target, unsigned int pname, int param) override;
    /* 192 */ void TexImage2D(unsigned int target, int level, int internalFormat, int width, int height,
                              int border, unsigned int format, unsigned int type,
                              const void* pixels) override;
    /* 193 */ void TexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int width,
                                 int height, unsigned int format, unsigned int type,
                                 const void* pixels) override;
    /* 194 */ void TexParameteri(unsigned int target, unsigned int pname, int param) override;
    /* 195 */ void TexCoord2fv(const float* v) override;
    /* 196 */ void TexGeni(unsigned int coord, unsigned int pname, int param) override;
    /* 197 */ void TexGenfv(unsigned int coord, unsigned int pname, const float* params) override;
    /* 198 */ void GetTexParameteriv(unsigned int target, unsigned int pname, int* params) override;
    /* 199 */ void GetTexParameterfv(unsigned int target, unsigned int pname, float* params) override;
    /* 200 */ void GetTexLevelParameterfv(unsigned int target, int level, unsigned int pname,
                                          float* params) override;
    /* 201 */ void GetTexLevelParameteriv(unsigned int target, int level, unsigned int pname,
                                          int* params) override;
    /* 204 */ void GenTextures(int n, unsigned int* textures) override;
    /* 205 */ unsigned char IsTexture(unsigned int texture) override;
    /* 206 */ void BindTexture(unsigned int target, unsigned int texture) override;
    /* 207 */ void DeleteTextures(int n, const unsigned int* textures) override;
    /* 208 */ void GetTexImage(unsigned int target, int level, unsigned int format, unsigned int type,
                               void* pixels) override;
    /* 209 */ void Lightf(unsigned int light, unsigned int pname, float param) override;
    /* 210 */ void Lightfv(unsigned int light, unsigned int pname, const float* params) override;
    /* 211 */ void LightModelfv(unsigned int pname, const float* params) override;
    /* 212 */ void LightModeli(unsigned int pname, int param) override;
    /* 213 */ void ColorMaterial(unsigned int face, unsigned int mode) override;
    /* 214 */ void Materialfv(unsigned int face, unsigned int pname, const float* params) override;
    /* 215 */ void GetMaterialfv(unsigned int face, unsigned int pname, float* params) override;
    /* 216 */ void Materialf(unsigned int face, unsigned int pname, float param) override;
    /* 217 */ void StencilFunc(unsigned int func, int ref, unsigned int mask) override;
    /* 218 */ void StencilOp(unsigned int fail, unsigned int zfail, unsigned int zpass) override;
    /* 219 */ void StencilMask(unsigned int mask) override;
    /* 220 */ void ClearStencil(int s) override;
    /* 223 */ void VertexPointer(int size, unsigned int type, int stride, void* pointer) override;
    /* 224 */ void NormalPointer(unsigned int type, int stride, void* pointer) override;
    /* 225 */ void ColorPointer(int size, unsigned int type, int stride, void* pointer) override;
    /* 226 */ void SecondaryColorPointer(int size, unsigned int type, int stride, void* pointer) override;
    /* 227 */ void FogCoordPointer(unsigned int type, int stride, void* pointer) override;
    /* 228 */ void TexCoordPointer(int size, unsigned int type, int stride, void* pointer) override;
    /* 229 */ void EdgeFlagPointer(int stride, void* pointer) override;
    /* 230 */ void EdgeFlag(unsigned char flag) override;
    /* 231 */ void TexCoordf(float s, float t, float r, float q) override;
    /* 232 */ void MultiTexCoordf(unsigned int target, float s, float t, float r, float q) override;
    /* 234 */ void SecondaryColorf(float red, float green, float blue) override;
    /* 235 */ void Vertexf(float x, float y, float z, float w) override;
    /* 236 */ void Normalf(float nx, float ny, float nz) override;
    /* 237 */ void EnableClientState(unsigned int array) override;
    /* 238 */ void DisableClientState(unsigned int array) override;
    /* 239 */ void ClientActiveTexture(unsigned int texture) override;
    /* 240 */ void ArrayElement(int i) override;
    /* 241 */ void DrawArrays(unsigned int mode, int first, int count) override;
    /* 242 */ void MultiDrawArrays(unsigned int mode, int* first, int* count, int primcount) override;
    /* 243 */ void DrawElements(unsigned int mode, int count, unsigned int type, int* indices) override;
    /* 244 */ void MultiDrawElements(unsigned int mode, int* count, unsigned int type, int** indices,
                                     int primcount) override;
    /* 251 */ void Build2DMipmaps(unsigned int target, int components, int width, int height,
                                  unsigned int format, unsigned int type, const void* data) override;
    /* 252 */ void Perspective(double fovy, double aspect, double zNear, double zFar) override;
    /* 253 */ void LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
                          double centerZ, double upX, double upY, double upZ) override;
    /* 254 */ void PickMatrix(double x, double y, double width, double height, int* viewport) override;
    /* 255 */ int Project(double objX, double objY, double objZ, const double* model, const double* proj,
                          const int* viewport, double* winX, double* winY, double* winZ) override;
    /* 256 */ int UnProject(double winX, double winY, double winZ, const double* model, const double* proj,
                            const int* viewport, double* objX, double* objY, double* objZ) override;
    /* 257 */ int ScaleImage(unsigned int format, int widthIn, int heightIn, unsigned int typeIn,
                             const void* dataIn, int widthOut, int heightOut, unsigned int typeOut,
                             void* dataOut) override;

private:
    CWinGL m_winGL;
    CZarnGL m_zarnGL;
    CPBufGL m_pbufGL;
    CDVIGL m_dviGL;
};
