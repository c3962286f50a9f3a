// Fuzz target: the values automation callers hand to members: random variant
// trees (nested arrays, references, typed arrays, texts, numbers, objects)
// through the list conversions and the value conversions of the dispatch
// layer, and random D-Bus value trees (nested variants, basic values, object
// paths, text and byte lists, kinds the server does not take) through the
// server's reader and back. None may crash or hang; a typed array of several
// dimensions is the one shape the integer list refuses by raising.

#include "FuzzSupport.h"

#include "automation/appproxies/ValueConversions.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/server/DBusValues.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/Variant.h"

#include <QByteArray>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace {

using orvia::Variant;

constexpr int kMaxDepth = 12;
constexpr size_t kMaxElements = 64;

// Reference targets live here for the whole input.
std::deque<Variant>* g_targets = nullptr;

Variant ReadTree(orvia::fuzz::ByteReader& in, int depth);

Variant ReadScalar(orvia::fuzz::ByteReader& in, uint8_t kind)
{
    switch (kind % 12) {
    case 0: return Variant();
    case 1: return Variant::Null();
    case 2: return Variant::FromI2(static_cast<int16_t>(in.Byte() | (in.Byte() << 8)));
    case 3: return Variant::FromI4(static_cast<int32_t>(in.Byte() | (in.Byte() << 8) | (in.Byte() << 16) | (uint32_t(in.Byte()) << 24)));
    case 4: return Variant::FromR8((static_cast<int8_t>(in.Byte()) * 1e6) / (in.Byte() + 1));
    case 5: return Variant::FromBool(in.Byte() & 1);
    case 6: {
        const size_t length = in.Byte() % 24;
        const auto bytes = in.Take(length);
        return Variant::FromString(QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<qsizetype>(bytes.size())));
    }
    case 7: return Variant::Missing();
    case 8: return Variant::FromUI2(static_cast<uint16_t>(in.Byte() << 8));
    case 9: return Variant::FromR4(static_cast<float>(static_cast<int8_t>(in.Byte())) / 3.0f);
    case 10: return Variant::FromError(static_cast<int32_t>(in.Byte()));
    default: return Variant::FromUI8(static_cast<uint64_t>(in.Byte()) << 56);
    }
}

Variant ReadTree(orvia::fuzz::ByteReader& in, int depth)
{
    const uint8_t kind = in.Byte();
    if (depth >= kMaxDepth || in.Left() == 0)
        return ReadScalar(in, kind);
    switch (kind % 5) {
    case 0: {
        std::vector<Variant> elements(in.Byte() % kMaxElements);
        for (Variant& element : elements)
            element = ReadTree(in, depth + 1);
        return Variant::FromArray(std::move(elements));
    }
    case 1: {
        g_targets->push_back(ReadTree(in, depth + 1));
        return (kind & 0x10) ? Variant::FromTypedByRef(&g_targets->back()) : Variant::FromByRef(&g_targets->back());
    }
    case 2: {
        const uint8_t elementKind = in.Byte();
        std::vector<Variant> elements(in.Byte() % kMaxElements);
        for (Variant& element : elements)
            element = ReadScalar(in, elementKind);
        const orvia::VARTYPE type = elements.empty() ? orvia::VT_R8 : elements.front().Type();
        return Variant::FromTypedArray(type, std::move(elements), static_cast<uint16_t>(1 + (kind >> 7)));
    }
    default:
        return ReadScalar(in, kind);
    }
}

// A D-Bus value as QtDBus hands it to the server, nested up to past the
// reader's own depth limit.
QVariant ReadDBusTree(orvia::fuzz::ByteReader& in, int depth)
{
    const uint8_t kind = in.Byte();
    if (depth < 40 && in.Left() > 0 && kind % 9 == 0)
        return QVariant::fromValue(QDBusVariant(ReadDBusTree(in, depth + 1)));
    switch (kind % 9) {
    case 1: return QVariant(static_cast<int>(in.Byte()) - 128);
    case 2: {
        const auto bytes = in.Take(in.Byte() % 16);
        return QVariant(QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size())));
    }
    case 3: return QVariant::fromValue(QDBusObjectPath(in.Byte() & 1 ? QStringLiteral("/Orvia/Object/1")
                                                                     : QStringLiteral("/")));
    case 4: {
        QStringList texts;
        for (int i = in.Byte() % 8; i > 0; --i)
            texts << QString::number(in.Byte());
        return QVariant(texts);
    }
    case 5: return QVariant(QByteArray(in.Byte() % 32, 'x'));
    case 6: return QVariant(static_cast<double>(in.Byte()) / 7.0);
    case 7: return QVariant(QDate(2000, 1, 1));
    default: return QVariant(in.Byte() & 1);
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
    orvia::fuzz::ByteReader in({data, size});
    std::deque<Variant> targets;
    g_targets = &targets;
    const int32_t required = static_cast<int8_t>(in.Byte()) % 5;
    const Variant value = ReadTree(in, 0);

    std::vector<QString> texts;
    const orvia::HRESULT textResult = orvia::automation::VariantToStringArray(value, &texts, required);
    if (orvia::Succeeded(textResult) && required >= 0 && texts.size() > static_cast<size_t>(required))
        orvia::fuzz::Fail("%zu texts taken with a required count of %d", texts.size(), required);
    std::vector<int32_t> values;
    try {
        orvia::automation::VariantToIntArray(value, &values, required);
    } catch (const orvia::CDispatchException& raised) {
        if (raised.Code() != orvia::E_INVALIDARG)
            orvia::fuzz::Fail("the integer list raised %x", static_cast<unsigned>(raised.Code()));
    }
    for (const orvia::VARTYPE type : {orvia::VT_I2, orvia::VT_I4, orvia::VT_R8, orvia::VT_BOOL, orvia::VT_BSTR}) {
        Variant converted;
        value.ChangeType(type, &converted);
    }
    // A frame count (an effect's duration) from the same value at a rate
    // the bytes choose, 1 to 256.
    int32_t frames = 0;
    orvia::automation::VariantToFrames(&frames, value, static_cast<int32_t>(in.Byte()) + 1);
    // The same bytes as D-Bus values.
    orvia::fuzz::ByteReader dbusIn({data, size});
    orvia::automation::DBusValueReader reader([](const QString&) { return nullptr; });
    Variant read;
    if (orvia::Succeeded(reader.Read(ReadDBusTree(dbusIn, 0), &read)))
        orvia::automation::ToDBusValue(read, {});
    orvia::automation::ToDBusValue(value, {});
    g_targets = nullptr;
    return 0;
}
