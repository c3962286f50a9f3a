#include "plugins/properties/CustPropVal.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveText.h"
#include "platform/log/ScopedCLocale.h"
#include "plugins/properties/VariantArchive.h"

#include <cstdlib>
#include <string>

ORVIA_IMPLEMENT_SERIAL(CCustPropVal, CObject, 1)

namespace {

QString Dotted(QString text)
{
    return text.replace(QLatin1Char('|'), QLatin1Char('.'));
}

} // namespace

CCustPropVal::CCustPropVal(const QString& name, uint32_t type) : m_name(name), m_type(type) {}

CCustPropVal::CCustPropVal(const CCustPropVal& other)
    : CObject(other), m_value(other.m_value), m_name(other.m_name), m_options(other.m_options), m_type(other.m_type)
{
}

bool CCustPropVal::SetValue(const orvia::Variant& value)
{
    orvia::Variant copy;
    if (value.CopyDeref(&copy) < 0) {
        return false;
    }
    m_value = std::move(copy);
    return true;
}

uint32_t CCustPropVal::EditorTypeOf(const orvia::Variant& value)
{
    switch (value.Type()) {
    case orvia::VT_I1:
    case orvia::VT_I2:
    case orvia::VT_I4:
    case orvia::VT_I8:
    case orvia::VT_UI1:
    case orvia::VT_UI2:
    case orvia::VT_UI4:
    case orvia::VT_UI8:
    case orvia::VT_INT:
    case orvia::VT_UINT:
    case orvia::VT_BOOL:
        return kInteger;
    case orvia::VT_R4:
    case orvia::VT_R8:
        return kReal;
    default:
        return kText;
    }
}

void CCustPropVal::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        Load(ar);
    }
}

void CCustPropVal::Store(CArchive& ar) const
{
    ar << kStoredVersion << m_type;
    orvia::WriteNarrowOrWide(ar, m_options);
    orvia::WriteNarrowOrWide(ar, m_name);
    if (orvia::plugins::IsByteArray(m_value)) {
        orvia::plugins::WriteByteArray(ar, m_value);
        return;
    }
    // The type word, then the variant form, which repeats it.
    ar << static_cast<uint16_t>(orvia::plugins::StorableVariant(m_value).Type());
    orvia::plugins::WriteVariant(ar, m_value);
}

void CCustPropVal::Load(CArchive& ar)
{
    uint32_t version = 0;
    ar >> version;
    if (version > kStoredVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("custom property record version %1").arg(version));
    }
    ar >> m_type >> m_options >> m_name;
    if (version <= 1) {
        QString text;
        ar >> text;
        m_value = ValueFromText(text);
        m_options = Dotted(m_options);
        m_name = Dotted(m_name);
        return;
    }
    if (version == 2) {
        m_value = orvia::plugins::ReadVariant(ar);
        return;
    }
    uint16_t type = 0;
    ar >> type;
    m_value = type == orvia::plugins::kByteArrayType ? orvia::plugins::ReadByteArray(ar) : orvia::plugins::ReadVariant(ar);
}

orvia::Variant CCustPropVal::ValueFromText(const QString& text) const
{
    // Stored numbers are C-locale text whatever locale the program runs in.
    const orvia::ScopedCLocale cLocale;
    const std::string digits = text.toStdString();
    switch (m_type) {
    case kText:
    case kChoice:
    case kScript:
    case kProcedureChoice:
        return orvia::Variant::FromString(text);
    case kInteger:
        return orvia::Variant::FromI4(static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10)));
    case kReal:
        return orvia::Variant::FromR8(std::strtod(digits.c_str(), nullptr));
    default:
        return orvia::Variant();
    }
}
