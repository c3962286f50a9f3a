#include "automation/server/DBusValues.h"

#include "platform/dispatch/DispatchObject.h"

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>

#include <cmath>
#include <vector>

namespace orvia::automation {

namespace {

// The path a null object goes as.
const QString kNullObjectPath = QStringLiteral("/");

// A typed array's element kind by its D-Bus element signature; VT_VARIANT
// for av, VT_EMPTY for an element signature this layer does not take.
VARTYPE ElementKind(const QString& signature)
{
    if (signature == QLatin1String("av")) return VT_VARIANT;
    if (signature == QLatin1String("as")) return VT_BSTR;
    if (signature == QLatin1String("ai")) return VT_I4;
    if (signature == QLatin1String("ad")) return VT_R8;
    if (signature == QLatin1String("an")) return VT_I2;
    if (signature == QLatin1String("ay")) return VT_UI1;
    return VT_EMPTY;
}

QVariant Structure(uint16_t kind, const QVariant& value)
{
    QDBusArgument argument;
    argument.beginStructure();
    argument << kind << QDBusVariant(value);
    argument.endStructure();
    return QVariant::fromValue(argument);
}

} // namespace

bool DBusValueReader::Count()
{
    return ++m_elements <= kMaxDBusElements;
}

HRESULT DBusValueReader::Read(const QVariant& value, Variant* out)
{
    m_elements = 0;
    m_arrayBytes = 0;
    *out = Variant();
    return ReadAt(value, 0, out);
}

HRESULT DBusValueReader::ReadAt(const QVariant& value, int depth, Variant* out)
{
    if (depth > kMaxDBusDepth || !Count())
        return DISP_E_TYPEMISMATCH;
    const int type = value.userType();
    if (type == qMetaTypeId<QDBusVariant>())
        return ReadAt(value.value<QDBusVariant>().variant(), depth + 1, out);
    if (type == qMetaTypeId<QDBusArgument>())
        return ReadArgument(value, depth + 1, out);
    if (type == qMetaTypeId<QDBusObjectPath>()) {
        const QString path = value.value<QDBusObjectPath>().path();
        if (path == kNullObjectPath) {
            *out = Variant::FromDispatch(nullptr);
            return S_OK;
        }
        CDispatchObject* object = m_resolve ? m_resolve(path) : nullptr;
        if (!object)
            return DISP_E_UNKNOWNINTERFACE;
        *out = DispatchValue(object);
        return S_OK;
    }
    switch (type) {
    case QMetaType::Bool: *out = Variant::FromBool(value.toBool()); return S_OK;
    case QMetaType::Short: *out = Variant::FromI2(value.value<int16_t>()); return S_OK;
    case QMetaType::UShort: *out = Variant::FromUI2(value.value<uint16_t>()); return S_OK;
    case QMetaType::Int: *out = Variant::FromI4(value.toInt()); return S_OK;
    case QMetaType::UInt: *out = Variant::FromUI4(value.toUInt()); return S_OK;
    case QMetaType::LongLong: *out = Variant::FromI8(value.toLongLong()); return S_OK;
    case QMetaType::ULongLong: *out = Variant::FromUI8(value.toULongLong()); return S_OK;
    case QMetaType::Double: *out = Variant::FromR8(value.toDouble()); return S_OK;
    case QMetaType::UChar: *out = Variant::FromUI1(value.value<uint8_t>()); return S_OK;
    case QMetaType::QString: *out = Variant::FromString(value.toString()); return S_OK;
    case QMetaType::QStringList: {
        std::vector<Variant> elements;
        for (const QString& text : value.toStringList()) {
            if (!Count())
                return DISP_E_TYPEMISMATCH;
            elements.push_back(Variant::FromString(text));
        }
        *out = Variant::FromTypedArray(VT_BSTR, std::move(elements));
        return S_OK;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (m_arrayBytes + static_cast<size_t>(bytes.size()) > kMaxDBusArrayBytes)
            return DISP_E_TYPEMISMATCH;
        m_arrayBytes += static_cast<size_t>(bytes.size());
        std::vector<Variant> elements;
        elements.reserve(static_cast<size_t>(bytes.size()));
        for (const char byte : bytes)
            elements.push_back(Variant::FromUI1(static_cast<uint8_t>(byte)));
        *out = Variant::FromTypedArray(VT_UI1, std::move(elements));
        return S_OK;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT DBusValueReader::ReadArgument(const QVariant& holder, int depth, Variant* out)
{
    if (depth > kMaxDBusDepth)
        return DISP_E_TYPEMISMATCH;
    const QDBusArgument argument = holder.value<QDBusArgument>();
    const QString signature = argument.currentSignature();
    switch (argument.currentType()) {
    case QDBusArgument::ArrayType: {
        const VARTYPE kind = ElementKind(signature);
        if (kind == VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        std::vector<Variant> elements;
        argument.beginArray();
        while (!argument.atEnd()) {
            Variant element;
            const HRESULT hr = ReadAt(argument.asVariant(), depth + 1, &element);
            if (Failed(hr))
                return hr;
            elements.push_back(std::move(element));
        }
        argument.endArray();
        *out = kind == VT_VARIANT ? Variant::FromArray(std::move(elements))
                                  : Variant::FromTypedArray(kind, std::move(elements));
        return out->Type() == VT_ERROR ? DISP_E_TYPEMISMATCH : S_OK;
    }
    case QDBusArgument::StructureType: {
        if (signature != QLatin1String("(qv)"))
            return DISP_E_TYPEMISMATCH;
        uint16_t kind = 0;
        QDBusVariant value;
        argument.beginStructure();
        argument >> kind >> value;
        argument.endStructure();
        return ReadTyped(kind, value.variant(), depth + 1, out);
    }
    case QDBusArgument::VariantType: {
        QDBusVariant value;
        argument >> value;
        return ReadAt(value.variant(), depth + 1, out);
    }
    case QDBusArgument::BasicType:
        return ReadAt(argument.asVariant(), depth + 1, out);
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT DBusValueReader::ReadTyped(uint16_t kind, const QVariant& value, int depth, Variant* out)
{
    Variant inner;
    switch (kind) {
    case VT_EMPTY: *out = Variant(); return S_OK;
    case VT_NULL: *out = Variant::Null(); return S_OK;
    case VT_DISPATCH: *out = Variant::FromDispatch(nullptr); return S_OK;
    default: break;
    }
    const HRESULT hr = ReadAt(value, depth + 1, &inner);
    if (Failed(hr))
        return hr;
    switch (kind) {
    case VT_R4: {
        double real = 0.0;
        if (Failed(inner.ChangeTypeToR8(&real)))
            return DISP_E_TYPEMISMATCH;
        *out = Variant::FromR4(static_cast<float>(real));
        return S_OK;
    }
    case VT_ERROR: {
        int32_t code = 0;
        if (Failed(inner.ChangeTypeToI4(&code)))
            return DISP_E_TYPEMISMATCH;
        *out = Variant::FromError(code);
        return S_OK;
    }
    case VT_I1: {
        int32_t number = 0;
        if (Failed(inner.ChangeTypeToI4(&number)) || number < -128 || number > 127)
            return DISP_E_TYPEMISMATCH;
        *out = Variant::FromI1(static_cast<int8_t>(number));
        return S_OK;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

QVariant ToDBusValue(const Variant& value, const ObjectExporter& exportObject)
{
    Variant plain;
    if (Failed(value.CopyDeref(&plain)))
        return Structure(VT_EMPTY, QVariant(0));
    if (plain.IsArray()) {
        QDBusArgument argument;
        argument.beginArray(QMetaType::fromType<QDBusVariant>());
        for (const Variant& element : plain.Array())
            argument << QDBusVariant(ToDBusValue(element, exportObject));
        argument.endArray();
        return QVariant::fromValue(argument);
    }
    switch (plain.Type()) {
    case VT_I2: return QVariant::fromValue(static_cast<int16_t>(plain.Int64()));
    case VT_I4:
    case VT_INT: return QVariant(static_cast<int>(plain.Int64()));
    case VT_UI1: return QVariant::fromValue(static_cast<uint8_t>(plain.Int64()));
    case VT_UI2: return QVariant::fromValue(static_cast<uint16_t>(plain.Int64()));
    case VT_UI4:
    case VT_UINT: return QVariant(static_cast<uint>(plain.Int64()));
    case VT_I8: return QVariant(static_cast<qlonglong>(plain.Int64()));
    case VT_UI8: return QVariant(static_cast<qulonglong>(plain.UInt64()));
    case VT_R8: return QVariant(plain.Real());
    case VT_BOOL: return QVariant(plain.Bool() != 0);
    case VT_BSTR: return QVariant(plain.String());
    case VT_R4: return Structure(VT_R4, QVariant(plain.Real()));
    case VT_I1: return Structure(VT_I1, QVariant(static_cast<int>(plain.Int64())));
    case VT_ERROR: return Structure(VT_ERROR, QVariant(static_cast<int>(plain.Error())));
    case VT_NULL: return Structure(VT_NULL, QVariant(0));
    case VT_DISPATCH: {
        CDispatchObject* object = DispatchOf(plain);
        const QString path = object && exportObject ? exportObject(object) : kNullObjectPath;
        return QVariant::fromValue(QDBusObjectPath(path));
    }
    default:
        return Structure(VT_EMPTY, QVariant(0));
    }
}

} // namespace orvia::automation
