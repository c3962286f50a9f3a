#pragma once

// CZarnGL: the CGL of the maker's renderer hardware (context type 1; GL(1)
// returns the one instance, a member of the static CDualGL).
//
// The renderer-hardware driver and its board are not on this machine. Until
// that driver is written, CZarnGL answers as the CGL base class does: every
// drawing, state and context operation writes its trace line and returns the
// neutral result (false, 0, null) without touching any OpenGL, so GL(1) and
// the renderer half of GL(3) are safe to call and draw nothing. IsZarn() is
// true. From CHostGL it keeps the context map, the command-list and in-Begin
// operations, HasExtension and GetFunction; it has no native contexts of its
// own (CurrentContext() is null), so those answer as without a current
// context. MakeCurrent never changes the thread's current context type.

#include "gl/HostGL.h"

class CZarnGL : public CHostGL
{
public:
    CZarnGL() = default;
    ~CZarnGL() override = default;

    /*   6 */ bool IsZarn() override;
    /*   1 */ const char* Version() override;
    /*  10 */ void DrawBuffer(unsigned int mode, void* context) override;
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
    /* 110 */ const unsigned char* GetString(unsigned int name) override;
    /* 111 */ void FeedbackBuffer(int size, unsigned int type, float* buffer) override;
    /* 112 */ int RenderMode(unsigned int mode) override;
    /* 113 */ void InitNames() override;
    /* 114 */ void PushName(unsigned int name) override;
    /* 115 */ void PopName() override;
    /* 116 */ void SelectBuffer(int size, unsigned int* buffer) override;
    /* 117 */ void Scalef(float x, float y, float z) override;
    /* 118 */ void Translatef(float x, float y, float z) override;
    /* 119 */ void Rotatef(float angle, float x, float y, float z) override;
    /* 125 */ int Begin(unsigned int mode) override;
    /* 126 */ void End() override;
    /* 127 */ void Flush() override;
    /* 128 */ void Finish() override;
    /* 130 */ void BlendFunc(unsigned int sfactor, unsigned int dfactor) override;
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

    /* 261 */ void* CurrentContext() override;
};
