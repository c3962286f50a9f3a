// Fuzz target: the parameters a script gives a file-save object of the
// canvas's animation export: the bytes make a run of GetParam and SetParam
// calls with names (the object's own, other cases of them, unknown ones) and
// values of every kind (texts, numbers, booleans, nothing), then Save. The
// object has no canvas view, so it never exports. No call may crash or hang
// or answer other than S_OK; a file name the object takes is answered with
// the extension of the format it then has.

#include "FuzzSupport.h"

#include "automation/appproxies/FileSaveProxy.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

using namespace orvia;
using namespace orvia::automation;

constexpr std::array<const char*, 25> kNames{
    "StartFrame",   "EndFrame",          "ImageWidth",       "ImageHeight",        "Matte",
    "SaveAlpha",    "InvertAlpha",       "FieldRender",      "InvertFields",       "ClipToSafeTitle",
    "ShapeVideo",   "SupportedFileTypes", "SupportedCodecs", "SupportedQuality",   "CurrentFileType",
    "CurrentCodec", "CurrentQuality",    "Filename",         "FollowActivationEvents", "FrameRate",
    "Compression",  "FBO",               "filename",         "",                   "NoSuchParameter",
};
constexpr size_t kMostCalls = 24;

QString TextOf(orvia::fuzz::ByteReader& in)
{
    const auto bytes = in.Take(in.Byte() % 40);
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

Variant ValueOf(orvia::fuzz::ByteReader& in)
{
    switch (in.Byte() % 6) {
    case 0: return Variant::FromString(TextOf(in));
    case 1: return Variant::FromI4(static_cast<int32_t>(in.Byte() | (in.Byte() << 8) | (in.Byte() << 16) | (uint32_t(in.Byte()) << 24)));
    case 2: return Variant::FromBool(in.Byte() & 1);
    case 3: return Variant::FromR8(static_cast<double>(static_cast<int8_t>(in.Byte())) / 3.0);
    case 4: return Variant::FromString(QString::fromLatin1(kNames[in.Byte() % kNames.size()]) + QStringLiteral(".mov"));
    default: return Variant();
    }
}

HRESULT Call(CDispatchObject* object, const char* member, std::vector<Variant> arguments, Variant* result)
{
    return object->InvokeByName(QString::fromLatin1(member), DISPATCH_METHOD, std::move(arguments), result);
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
    auto* fileSave = new CFileSaveProxy(nullptr, (in.Byte() & 1) != 0);
    for (size_t call = 0; call < kMostCalls && in.Left() > 0; ++call) {
        const char* name = kNames[in.Byte() % kNames.size()];
        const bool set = (in.Byte() & 1) != 0;
        Variant result;
        const Variant value = set ? ValueOf(in) : Variant();
        HRESULT hr = set ? Call(fileSave, "SetParam", {Variant::FromString(QString::fromLatin1(name)), value}, &result)
                         : Call(fileSave, "GetParam", {Variant::FromString(QString::fromLatin1(name))}, &result);
        if (hr != S_OK)
            fuzz::Fail("%s of \"%s\" answered %x", set ? "SetParam" : "GetParam", name, static_cast<unsigned>(hr));
        if (!set || QString::fromLatin1(name).compare(QStringLiteral("Filename"), Qt::CaseInsensitive) != 0
            || result != Variant::FromBool(true))
            continue;
        Variant type;
        Variant answered;
        Call(fileSave, "GetParam", {Variant::FromString(QStringLiteral("CurrentFileType"))}, &type);
        Call(fileSave, "GetParam", {Variant::FromString(QStringLiteral("Filename"))}, &answered);
        if (!answered.String().endsWith(QLatin1Char('.') + type.String()))
            fuzz::Fail("a taken file name is answered without its format's extension");
    }
    Variant saved;
    if (Call(fileSave, "Save", {}, &saved) != S_OK || saved != Variant::FromBool(false))
        fuzz::Fail("a file-save object without a view saved");
    fileSave->Release();
    return 0;
}
