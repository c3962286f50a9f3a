// The OpenGL proxy's members: one CGL call each, array arguments and
// results sized by the call.

#include "automation/appproxies/WindowsGLProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/GLArrayArguments.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/log/Logger.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvia::automation {

namespace {

// The readers of a pixel region that hand out 3 or 4 bytes a pixel.
constexpr int32_t kRgbBytes = 3;
constexpr int32_t kRgbaBytes = 4;
// Project and UnProject: a 4 x 4 matrix and a viewport (x, y, width, height).
constexpr size_t kMatrixValues = 16;
constexpr size_t kViewportValues = 4;
constexpr size_t kMostTexCoords = 4;

QString GLArgText(const Variant& value)
{
    return QString::fromStdString(VariantToLogString(value));
}

// Stores `value` into the caller's by-reference argument, when it is one.
void StoreThrough(const Variant& reference, const Variant& value)
{
    if (Variant* target = reference.IsByRef() ? reference.ByRef() : nullptr)
        *target = value;
}

template <class T>
Variant TypedArray(VARTYPE kind, const std::vector<T>& values, size_t count)
{
    std::vector<Variant> elements;
    elements.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        switch (kind) {
        case VT_I4: elements.push_back(Variant::FromI4(static_cast<int32_t>(values[i]))); break;
        case VT_I1: elements.push_back(Variant::FromI1(static_cast<int8_t>(values[i]))); break;
        default: elements.push_back(Variant::FromR8(static_cast<double>(values[i]))); break;
        }
    }
    return Variant::FromTypedArray(kind, std::move(elements));
}

void CheckCount(int32_t count, int32_t most)
{
    if (count < 0 || count > most)
        CGLArrayArguments::InvalidArgument();
}

} // namespace

CWindowsGLProxy::CWindowsGLProxy(int32_t contextType) : m_gl(GL(contextType))
{
}

void CWindowsGLProxy::Begin(int32_t mode)
{
    RunMember(this, "CWindowsGLProxy::Begin", EntryLine("CWindowsGLProxy::Begin", this, QString::asprintf(",%d", mode)),
              [&] { m_gl->Begin(static_cast<unsigned>(mode)); });
}

void CWindowsGLProxy::End()
{
    RunMember(this, "CWindowsGLProxy::End", EntryLine("CWindowsGLProxy::End", this), [&] { m_gl->End(); });
}

void CWindowsGLProxy::Flush()
{
    RunMember(this, "CWindowsGLProxy::Flush", EntryLine("CWindowsGLProxy::Flush", this), [&] { m_gl->Flush(); });
}

void CWindowsGLProxy::Finish()
{
    RunMember(this, "CWindowsGLProxy::Finish", EntryLine("CWindowsGLProxy::Finish", this), [&] { m_gl->Finish(); });
}

void CWindowsGLProxy::Vertex2i(int32_t x, int32_t y)
{
    RunMember(this, "CWindowsGLProxy::Vertex2i",
              EntryLine("CWindowsGLProxy::Vertex2i", this, QString::asprintf(",%d,%d", x, y)),
              [&] { m_gl->Vertex2i(x, y); });
}

void CWindowsGLProxy::Color3f(float red, float green, float blue)
{
    RunMember(this, "CWindowsGLProxy::Color3f",
              EntryLine("CWindowsGLProxy::Color3f", this, QString::asprintf(",%g,%g,%g", red, green, blue)),
              [&] { m_gl->Color3f(red, green, blue); });
}

void CWindowsGLProxy::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t format,
                                 int32_t type, const Variant& pixels)
{
    RunMember(this, "CWindowsGLProxy::ReadPixels",
              EntryLine("CWindowsGLProxy::ReadPixels", this,
                        QString::asprintf(",%d,%d,%d,%d,%X,%X,pPixels:%p", x, y, width, height, format, type,
                                          static_cast<const void*>(pixels.ByRef()))),
              [&] {
                  const auto glFormat = static_cast<uint32_t>(format);
                  const auto glType = static_cast<uint32_t>(type);
                  // OpenGL writes rows padded to the pack alignment; the buffer
                  // holds all of them, and the result takes the packed rows.
                  const size_t written = CGLArrayArguments::PictureBytes(width, height, glFormat, glType,
                                                                         Alignment(GL_PACK_ALIGNMENT));
                  std::vector<uint8_t> buffer(written);
                  if (written > 0)
                      m_gl->ReadPixels(x, y, width, height, glFormat, glType, buffer.data());
                  const size_t row = CGLArrayArguments::RowBytes(width, glFormat, glType);
                  const size_t stride = height > 1 ? (written - row) / static_cast<size_t>(height - 1) : row;
                  size_t pixelBytes = row / std::max<size_t>(1, static_cast<size_t>(width));
                  if (glType == GL_UNSIGNED_BYTE || glType == GL_BYTE)
                      pixelBytes = glFormat == GL_RGBA || glFormat == GL_BGRA ? kRgbaBytes
                                                                              : std::max<size_t>(pixelBytes, kRgbBytes);
                  const size_t resultRow = pixelBytes * static_cast<size_t>(width);
                  std::vector<uint8_t> packed(resultRow * static_cast<size_t>(height), 0);
                  for (int32_t r = 0; row > 0 && r < height; ++r)
                      std::memcpy(packed.data() + static_cast<size_t>(r) * resultRow,
                                  buffer.data() + static_cast<size_t>(r) * stride, std::min(row, resultRow));
                  StoreThrough(pixels, TypedArray(VT_I1, packed, packed.size()));
              });
}

void CWindowsGLProxy::Clear(int32_t mask)
{
    RunMember(this, "CWindowsGLProxy::Clear", EntryLine("CWindowsGLProxy::Clear", this, QString::asprintf(",%X", mask)),
              [&] { m_gl->Clear(static_cast<unsigned>(mask)); });
}

void CWindowsGLProxy::Enable(int32_t cap)
{
    RunMember(this, "CWindowsGLProxy::Enable", EntryLine("CWindowsGLProxy::Enable", this, QString::asprintf(",%X", cap)),
              [&] { m_gl->Enable(static_cast<unsigned>(cap), nullptr); });
}

void CWindowsGLProxy::Disable(int32_t cap)
{
    RunMember(this, "CWindowsGLProxy::Disable",
              EntryLine("CWindowsGLProxy::Disable", this, QString::asprintf(",%X", cap)),
              [&] { m_gl->Disable(static_cast<unsigned>(cap), nullptr); });
}

bool CWindowsGLProxy::IsEnabled(int32_t cap)
{
    return RunMember(this, "CWindowsGLProxy::IsEnabled",
                     EntryLine("CWindowsGLProxy::IsEnabled", this, QString::asprintf(",%X", cap)),
                     [&] { return m_gl->IsEnabled(static_cast<unsigned>(cap)) != 0; });
}

void CWindowsGLProxy::ShadeModel(int32_t mode)
{
    RunMember(this, "CWindowsGLProxy::ShadeModel",
              EntryLine("CWindowsGLProxy::ShadeModel", this, QString::asprintf(",%X", mode)),
              [&] { m_gl->ShadeModel(static_cast<unsigned>(mode)); });
}

void CWindowsGLProxy::Color4f(float red, float green, float blue, float alpha)
{
    RunMember(this, "CWindowsGLProxy::Color4f",
              EntryLine("CWindowsGLProxy::Color4f", this, QString::asprintf(",%g,%g,%g,%g", red, green, blue, alpha)),
              [&] { m_gl->Color4f(red, green, blue, alpha); });
}

void CWindowsGLProxy::Materialfv(int32_t face, int32_t pname, const Variant& params)
{
    RunMember(this, "CWindowsGLProxy::Materialfv",
              EntryLine("CWindowsGLProxy::Materialfv", this,
                        QString::asprintf(",%X,%X,", face, pname) + GLArgText(params)),
              [&] {
                  const size_t count = CGLArrayArguments::MaterialValues(static_cast<uint32_t>(pname));
                  if (count == 0)
                      CGLArrayArguments::InvalidArgument();
                  const std::vector<float> values = CGLArrayArguments::Floats(params, count);
                  m_gl->Materialfv(static_cast<unsigned>(face), static_cast<unsigned>(pname), values.data());
              });
}

void CWindowsGLProxy::Materialf(int32_t face, int32_t pname, float param)
{
    // Logged, and nothing else: the single-value material call has no effect here.
    RunMember(this, "CWindowsGLProxy::Materialf",
              EntryLine("CWindowsGLProxy::Materialf", this, QString::asprintf(",%X,%X,%g", face, pname, param)),
              [] {});
}

int32_t CWindowsGLProxy::GenLists(int32_t count)
{
    return RunMember(this, "CWindowsGLProxy::GenLists",
                     EntryLine("CWindowsGLProxy::GenLists", this, QString::asprintf(",%d", count)),
                     [&] { return static_cast<int32_t>(m_gl->GenLists(count)); });
}

void CWindowsGLProxy::NewList(int32_t list, int32_t mode)
{
    RunMember(this, "CWindowsGLProxy::NewList",
              EntryLine("CWindowsGLProxy::NewList", this, QString::asprintf(",%d,%X", list, mode)),
              [&] { m_gl->NewList(static_cast<unsigned>(list), static_cast<unsigned>(mode)); });
}

void CWindowsGLProxy::EndList()
{
    RunMember(this, "CWindowsGLProxy::EndList", EntryLine("CWindowsGLProxy::EndList", this), [&] { m_gl->EndList(); });
}

void CWindowsGLProxy::CallList(int32_t list)
{
    RunMember(this, "CWindowsGLProxy::CallList",
              EntryLine("CWindowsGLProxy::CallList", this, QString::asprintf(",%d", list)),
              [&] { m_gl->CallList(static_cast<unsigned>(list)); });
}

void CWindowsGLProxy::Translatef(double x, double y, double z)
{
    RunMember(this, "CWindowsGLProxy::Translatef",
              EntryLine("CWindowsGLProxy::Translatef", this, QString::asprintf(",%g,%g,%g", x, y, z)),
              [&] { m_gl->Translatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)); });
}

void CWindowsGLProxy::Scalef(double x, double y, double z)
{
    RunMember(this, "CWindowsGLProxy::Scalef",
              EntryLine("CWindowsGLProxy::Scalef", this, QString::asprintf(",%g,%g,%g", x, y, z)),
              [&] { m_gl->Scalef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)); });
}

void CWindowsGLProxy::Vertex3f(float x, float y, float z)
{
    RunMember(this, "CWindowsGLProxy::Vertex3f",
              EntryLine("CWindowsGLProxy::Vertex3f", this, QString::asprintf(",%g,%g,%g", x, y, z)),
              [&] { m_gl->Vertex3f(x, y, z); });
}

void CWindowsGLProxy::Normal3f(float nx, float ny, float nz)
{
    RunMember(this, "CWindowsGLProxy::Normal3f",
              EntryLine("CWindowsGLProxy::Normal3f", this, QString::asprintf(",%g,%g,%g", nx, ny, nz)), [&] {
                  const float normal[3] = {nx, ny, nz};
                  m_gl->Normal3fv(normal);
              });
}

void CWindowsGLProxy::BlendFunc(int32_t source, int32_t destination)
{
    RunMember(this, "CWindowsGLProxy::BlendFunc",
              EntryLine("CWindowsGLProxy::BlendFunc", this, QString::asprintf(",%X,%X", source, destination)),
              [&] { m_gl->BlendFunc(static_cast<unsigned>(source), static_cast<unsigned>(destination)); });
}

void CWindowsGLProxy::DepthMask(int32_t flag)
{
    RunMember(this, "CWindowsGLProxy::DepthMask",
              EntryLine("CWindowsGLProxy::DepthMask", this, QString::asprintf(",%d", flag)),
              [&] { m_gl->DepthMask(static_cast<unsigned char>(flag & 0xFF)); });
}

void CWindowsGLProxy::DepthFunc(int32_t func)
{
    RunMember(this, "CWindowsGLProxy::DepthFunc",
              EntryLine("CWindowsGLProxy::DepthFunc", this, QString::asprintf(",%X", func)),
              [&] { m_gl->DepthFunc(static_cast<unsigned>(func)); });
}

int32_t CWindowsGLProxy::StateValues(uint32_t pname)
{
    // The lists whose length is another state value.
    uint32_t countName = 0;
    if (pname == GL_COMPRESSED_TEXTURE_FORMATS)
        countName = GL_NUM_COMPRESSED_TEXTURE_FORMATS;
    else if (pname == GL_PROGRAM_BINARY_FORMATS)
        countName = GL_NUM_PROGRAM_BINARY_FORMATS;
    else if (pname == GL_SHADER_BINARY_FORMATS)
        countName = GL_NUM_SHADER_BINARY_FORMATS;
    if (countName == 0)
        return CGLArrayArguments::kMostStateValues;
    int32_t count[CGLArrayArguments::kMostStateValues] = {};
    m_gl->GetIntegerv(countName, count);
    return std::clamp(count[0], 0, CGLArrayArguments::kMaxParamCount) + CGLArrayArguments::kMostStateValues;
}

int32_t CWindowsGLProxy::Alignment(uint32_t pname)
{
    int32_t values[CGLArrayArguments::kMostStateValues] = {4};
    m_gl->GetIntegerv(pname, values);
    return values[0];
}

Variant CWindowsGLProxy::GetIntegerv(int32_t pname, int32_t paramCount)
{
    return RunMember(this, "CWindowsGLProxy::GetIntegerv",
                     EntryLine("CWindowsGLProxy::GetIntegerv", this, QString::asprintf(",%X,%d", pname, paramCount)),
                     [&] {
                         CheckCount(paramCount, CGLArrayArguments::kMaxParamCount);
                         const auto name = static_cast<uint32_t>(pname);
                         std::vector<int32_t> values(static_cast<size_t>(std::max(paramCount, StateValues(name))));
                         m_gl->GetIntegerv(name, values.data());
                         return TypedArray(VT_I4, values, static_cast<size_t>(paramCount));
                     });
}

Variant CWindowsGLProxy::GetBooleanv(int32_t pname, int32_t paramCount)
{
    return RunMember(this, "CWindowsGLProxy::GetBooleanv",
                     EntryLine("CWindowsGLProxy::GetBooleanv", this, QString::asprintf(",%X,%d", pname, paramCount)),
                     [&] {
                         CheckCount(paramCount, CGLArrayArguments::kMaxParamCount);
                         const auto name = static_cast<uint32_t>(pname);
                         std::vector<uint8_t> values(static_cast<size_t>(std::max(paramCount, StateValues(name))));
                         m_gl->GetBooleanv(name, values.data());
                         return TypedArray(VT_I1, values, static_cast<size_t>(paramCount));
                     });
}

Variant CWindowsGLProxy::GetDoublev(int32_t pname, int32_t paramCount)
{
    return RunMember(this, "CWindowsGLProxy::GetDoublev",
                     EntryLine("CWindowsGLProxy::GetDoublev", this, QString::asprintf(",%X,%d", pname, paramCount)),
                     [&] {
                         CheckCount(paramCount, CGLArrayArguments::kMaxParamCount);
                         const auto name = static_cast<uint32_t>(pname);
                         std::vector<double> values(static_cast<size_t>(std::max(paramCount, StateValues(name))));
                         m_gl->GetDoublev(name, values.data());
                         return TypedArray(VT_R8, values, static_cast<size_t>(paramCount));
                     });
}

int32_t CWindowsGLProxy::UnProject(double winX, double winY, double winZ, const Variant& model,
                                   const Variant& projection, const Variant& viewport, const Variant& objX,
                                   const Variant& objY, const Variant& objZ)
{
    return RunMember(this, "CWindowsGLProxy::UnProject",
                     EntryLine("CWindowsGLProxy::UnProject", this, QString::asprintf(",%g,%g,%g", winX, winY, winZ)),
                     [&] {
                         const std::vector<double> m = CGLArrayArguments::Doubles(model, kMatrixValues);
                         const std::vector<double> p = CGLArrayArguments::Doubles(projection, kMatrixValues);
                         const std::vector<int32_t> v = CGLArrayArguments::Integers(viewport, kViewportValues);
                         double x = 0.0, y = 0.0, z = 0.0;
                         const int32_t result = m_gl->UnProject(winX, winY, winZ, m.data(), p.data(), v.data(), &x,
                                                                &y, &z);
                         StoreThrough(objX, Variant::FromR8(x));
                         StoreThrough(objY, Variant::FromR8(y));
                         StoreThrough(objZ, Variant::FromR8(z));
                         return result;
                     });
}

int32_t CWindowsGLProxy::Project(double objX, double objY, double objZ, const Variant& model,
                                 const Variant& projection, const Variant& viewport, const Variant& winX,
                                 const Variant& winY, const Variant& winZ)
{
    return RunMember(this, "CWindowsGLProxy::Project",
                     EntryLine("CWindowsGLProxy::Project", this, QString::asprintf(",%g,%g,%g", objX, objY, objZ)),
                     [&] {
                         const std::vector<double> m = CGLArrayArguments::Doubles(model, kMatrixValues);
                         const std::vector<double> p = CGLArrayArguments::Doubles(projection, kMatrixValues);
                         const std::vector<int32_t> v = CGLArrayArguments::Integers(viewport, kViewportValues);
                         double x = 0.0, y = 0.0, z = 0.0;
                         const int32_t result = m_gl->Project(objX, objY, objZ, m.data(), p.data(), v.data(), &x,
                                                              &y, &z);
                         StoreThrough(winX, Variant::FromR8(x));
                         StoreThrough(winY, Variant::FromR8(y));
                         StoreThrough(winZ, Variant::FromR8(z));
                         return result;
                     });
}

void CWindowsGLProxy::GenTextures(int32_t count, const Variant& textures)
{
    RunMember(this, "CWindowsGLProxy::GenTextures",
              EntryLine("CWindowsGLProxy::GenTextures", this,
                        QString::asprintf(",%d,pTextures:%p", count, static_cast<const void*>(textures.ByRef()))),
              [&] {
                  CheckCount(count, CGLArrayArguments::kMaxParamCount);
                  std::vector<uint32_t> names(static_cast<size_t>(count));
                  if (count > 0)
                      m_gl->GenTextures(count, names.data());
                  StoreThrough(textures, TypedArray(VT_I4, names, names.size()));
              });
}

bool CWindowsGLProxy::IsTexture(int32_t texture)
{
    return RunMember(this, "CWindowsGLProxy::IsTexture",
                     EntryLine("CWindowsGLProxy::IsTexture", this, QString::asprintf(",%d", texture)),
                     [&] { return m_gl->IsTexture(static_cast<unsigned>(texture)) != 0; });
}

void CWindowsGLProxy::BindTexture(int32_t target, int32_t texture)
{
    RunMember(this, "CWindowsGLProxy::BindTexture",
              EntryLine("CWindowsGLProxy::BindTexture", this, QString::asprintf(",%X,%d", target, texture)),
              [&] { m_gl->BindTexture(static_cast<unsigned>(target), static_cast<unsigned>(texture)); });
}

void CWindowsGLProxy::DeleteTextures(int32_t count, const Variant& textures)
{
    RunMember(this, "CWindowsGLProxy::DeleteTextures",
              EntryLine("CWindowsGLProxy::DeleteTextures", this, QString::asprintf(",%d,", count) + GLArgText(textures)),
              [&] {
                  CheckCount(count, CGLArrayArguments::kMaxParamCount);
                  const std::vector<int32_t> names = CGLArrayArguments::Integers(textures, static_cast<size_t>(count));
                  std::vector<uint32_t> glNames(names.begin(), names.end());
                  if (count > 0)
                      m_gl->DeleteTextures(count, glNames.data());
              });
}

void CWindowsGLProxy::TexCoordf(const Variant& coords)
{
    RunMember(this, "CWindowsGLProxy::TexCoordf", EntryLine("CWindowsGLProxy::TexCoordf", this, QStringLiteral(",") + GLArgText(coords)),
              [&] {
                  Variant array;
                  if (Failed(coords.CopyDeref(&array)) || !array.IsArray())
                      CGLArrayArguments::InvalidArgument();
                  const size_t given = std::min(array.Array().size(), kMostTexCoords);
                  const std::vector<float> values = CGLArrayArguments::Floats(array, std::max<size_t>(given, 1));
                  float stuv[kMostTexCoords] = {0.0f, 0.0f, 0.0f, 1.0f};
                  std::copy(values.begin(), values.end(), stuv);
                  m_gl->TexCoordf(stuv[0], stuv[1], stuv[2], stuv[3]);
              });
}

void CWindowsGLProxy::TexImage2D(int32_t target, int32_t level, int32_t components, int32_t width, int32_t height,
                                 int32_t border, int32_t format, int32_t type, const Variant& pixels)
{
    RunMember(this, "CWindowsGLProxy::TexImage2D",
              EntryLine("CWindowsGLProxy::TexImage2D", this,
                        QString::asprintf(",%X,%d,%d,%d,%d,%d,%X,%X", target, level, components, width, height, border,
                                          format, type)),
              [&] {
                  const size_t needed = CGLArrayArguments::PictureBytes(
                      width, height, static_cast<uint32_t>(format), static_cast<uint32_t>(type),
                      Alignment(GL_UNPACK_ALIGNMENT));
                  const std::vector<uint8_t> bytes = CGLArrayArguments::Bytes(pixels);
                  if (bytes.size() < needed)
                      CGLArrayArguments::NotEnoughValues();
                  m_gl->TexImage2D(static_cast<unsigned>(target), level, components, width, height, border,
                                   static_cast<unsigned>(format), static_cast<unsigned>(type),
                                   needed > 0 ? bytes.data() : nullptr);
              });
}

void CWindowsGLProxy::TexEnvi(int32_t target, int32_t pname, int32_t value)
{
    RunMember(this, "CWindowsGLProxy::TexEnvi",
              EntryLine("CWindowsGLProxy::TexEnvi", this, QString::asprintf(",%X,%X,%d", target, pname, value)),
              [&] { m_gl->TexEnvi(static_cast<unsigned>(target), static_cast<unsigned>(pname), value); });
}

void CWindowsGLProxy::TexParameteri(int32_t target, int32_t pname, int32_t value)
{
    RunMember(this, "CWindowsGLProxy::TexParameteri",
              EntryLine("CWindowsGLProxy::TexParameteri", this, QString::asprintf(",%X,%X,%d", target, pname, value)),
              [&] { m_gl->TexParameteri(static_cast<unsigned>(target), static_cast<unsigned>(pname), value); });
}

int32_t CWindowsGLProxy::GetError()
{
    return RunMember(this, "CWindowsGLProxy::GetError", EntryLine("CWindowsGLProxy::GetError", this),
                     [&] { return static_cast<int32_t>(m_gl->GetError()); });
}

bool CWindowsGLProxy::GetIsZarn()
{
    return RunMember(this, "CWindowsGLProxy::GetIsZarn", EntryLine("CWindowsGLProxy::GetIsZarn", this),
                     [&] { return m_hardware; });
}

} // namespace orvia::automation
