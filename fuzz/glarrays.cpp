// Fuzz target: the OpenGL proxy's array arguments as a script hands them:
// the bytes choose a member, its counts, pnames, picture size, format and
// type, and an array of some element kind and length, which goes through
// the proxy's dispatch table (on the neutral rendering interface, which
// draws nothing). No array may be read or written past its end, and a
// refused argument is one of the proxy's two errors.

#include "FuzzSupport.h"

#include "automation/appproxies/GLArrayArguments.h"
#include "automation/appproxies/WindowsGLProxy.h"
#include "document/ports/MacroEngine.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class RunningMacro : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return QString(); }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

constexpr std::array<VARTYPE, 8> kKinds{VT_R4, VT_R8, VT_I4, VT_UI1, VT_I1, VT_I2, VT_BSTR, VT_VARIANT};
constexpr std::array<uint32_t, 8> kPnames{GL_DIFFUSE, GL_SHININESS, GL_COLOR_INDEXES, GL_VIEWPORT,
                                          GL_MODELVIEW_MATRIX, GL_COMPRESSED_TEXTURE_FORMATS, 0x9999, 0};
constexpr std::array<uint32_t, 6> kFormats{GL_RGB, GL_RGBA, GL_BGRA, GL_LUMINANCE, GL_DEPTH_COMPONENT, 0x1234};
constexpr std::array<uint32_t, 5> kTypes{GL_UNSIGNED_BYTE, GL_FLOAT, GL_SHORT, GL_UNSIGNED_INT, 0x7777};
constexpr size_t kMostElements = 300;

Variant Element(VARTYPE kind, uint8_t byte)
{
    switch (kind) {
    case VT_R4: return Variant::FromR4(static_cast<float>(byte) / 7.0f);
    case VT_R8: return Variant::FromR8(static_cast<double>(byte) / 3.0);
    case VT_I4: return Variant::FromI4(static_cast<int32_t>(byte) - 128);
    case VT_UI1: return Variant::FromUI1(byte);
    case VT_I1: return Variant::FromI1(static_cast<int8_t>(byte));
    case VT_I2: return Variant::FromI2(static_cast<int16_t>(byte * 3));
    case VT_BSTR: return Variant::FromString(QString::number(byte));
    default: return (byte & 1) ? Variant::FromR8(byte) : Variant::FromString(QStringLiteral("x"));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ByteReader in({data, size});
    const uint8_t member = in.Byte() % 9;
    const VARTYPE kind = kKinds[in.Byte() % kKinds.size()];
    const int32_t count = static_cast<int32_t>(static_cast<int8_t>(in.Byte()));
    const uint32_t pname = kPnames[in.Byte() % kPnames.size()];
    const int32_t width = static_cast<int32_t>(static_cast<int8_t>(in.Byte()));
    const int32_t height = in.Byte() % 64;
    const uint32_t format = kFormats[in.Byte() % kFormats.size()];
    const uint32_t type = kTypes[in.Byte() % kTypes.size()];
    std::vector<Variant> elements;
    for (size_t i = 0; in.Left() > 0 && i < kMostElements; ++i)
        elements.push_back(Element(kind, in.Byte()));
    const Variant array = Variant::FromTypedArray(kind, std::move(elements));

    RunningMacro macro;
    InstallService<IMacroEngine>(&macro);
    auto* proxy = new CWindowsGLProxy(2);
    Variant out;
    Variant x, y, z;
    std::vector<Variant> arguments;
    const char* name = "";
    auto I = [](int64_t value) { return Variant::FromI4(static_cast<int32_t>(value)); };
    switch (member) {
    case 0: name = "Materialfv"; arguments = {I(GL_FRONT), I(pname), array}; break;
    case 1: name = "TexCoordf"; arguments = {array}; break;
    case 2: name = "DeleteTextures"; arguments = {I(count), array}; break;
    case 3: name = "UnProject"; arguments = {Variant::FromR8(1), Variant::FromR8(2), Variant::FromR8(0.5), array, array, array, Variant::FromByRef(&x), Variant::FromByRef(&y), Variant::FromByRef(&z)}; break;
    case 4: name = "TexImage2D"; arguments = {I(GL_TEXTURE_2D), I(0), I(GL_RGBA), I(width), I(height), I(0), I(format), I(type), array}; break;
    case 5: name = "ReadPixels"; arguments = {I(0), I(0), I(width), I(height), I(format), I(type), Variant::FromByRef(&out)}; break;
    case 6: name = "GetIntegerv"; arguments = {I(pname), I(count)}; break;
    case 7: name = "GetDoublev"; arguments = {I(pname), I(count)}; break;
    default: name = "GenTextures"; arguments = {I(count), Variant::FromByRef(&out)}; break;
    }
    Variant result;
    DispatchError error;
    const HRESULT hr = proxy->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result, &error);
    proxy->Release();
    InstallService<IMacroEngine>(nullptr);
    if (hr == DISP_E_EXCEPTION && error.code != eorvErrInvalidArgument && error.code != eorvErrNotEnoughValues)
        fuzz::Fail("%s raised %x", name, static_cast<unsigned>(error.code));
    if (hr != S_OK && hr != DISP_E_EXCEPTION)
        fuzz::Fail("%s answered %x", name, static_cast<unsigned>(hr));
    if (hr == S_OK && (member == 6 || member == 7) && result.Array().size() != static_cast<size_t>(count))
        fuzz::Fail("%s gave %zu values for %d", name, result.Array().size(), count);
    return 0;
}
