#include "plugins/properties/CustProps.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveText.h"
#include "platform/log/Logger.h"
#include "platform/codepages/CodePage.h"

#include <QStringList>

#include <iterator>

ORVIA_IMPLEMENT_SERIAL(CCustProps, CObject, 1)

namespace {

// The least bytes one stored property takes: a name length and an object tag.
constexpr uint64_t kLeastPropertyBytes = 3;

} // namespace

CCustProps::CCustProps(const CCustProps& other) : CObject(other)
{
    for (const auto& [name, property] : other.m_properties) {
        m_properties.emplace(name, std::make_unique<CCustPropVal>(*property));
    }
}

CCustProps::~CCustProps()
{
    CLogger::Instance().Log(1, "KOVA", "Destroying CCustProps(this:%p)", static_cast<const void*>(this));
}

CCustPropVal* CCustProps::Find(const QString& name) const
{
    const auto found = m_properties.find(name);
    return found == m_properties.end() ? nullptr : found->second.get();
}

CCustPropVal* CCustProps::AddProperty(std::unique_ptr<CCustPropVal> property)
{
    if (!property) {
        return nullptr;
    }
    CCustPropVal* added = property.get();
    m_properties[property->GetName()] = std::move(property);
    return added;
}

bool CCustProps::GetPropertyValue(const QString& name, orvia::Variant* value) const
{
    const CCustPropVal* property = Find(name);
    if (!property || property->GetValue().Type() == orvia::VT_EMPTY || !value) {
        return false;
    }
    const orvia::VARTYPE wanted = value->Type();
    orvia::Variant copy = property->GetValue();
    if (wanted != orvia::VT_EMPTY && copy.Type() != wanted) {
        orvia::Variant converted;
        if (copy.ChangeType(wanted, &converted) < 0) {
            return false;
        }
        *value = std::move(converted);
        return true;
    }
    *value = std::move(copy);
    return true;
}

bool CCustProps::GetPropertyText(const QString& name, QString* text) const
{
    const CCustPropVal* property = Find(name);
    if (!property || property->GetValue().Type() == orvia::VT_EMPTY || !text) {
        return false;
    }
    QString converted;
    if (property->GetValue().ChangeTypeToString(&converted) < 0) {
        return false;
    }
    // The text as the ANSI code page holds it.
    *text = orvia::Cp1252ToUtf16(orvia::Utf16ToCp1252(converted));
    return true;
}

bool CCustProps::SetPropertyValue(const QString& name, const orvia::Variant& value)
{
    CCustPropVal* property = Find(name);
    return property && property->SetValue(value);
}

bool CCustProps::RemoveProperty(const QString& name)
{
    return m_properties.erase(name) != 0;
}

CCustPropVal* CCustProps::GetPropertyAt(int32_t index, QString* name) const
{
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    auto entry = std::next(m_properties.begin(), index);
    if (name) {
        *name = entry->first;
    }
    return entry->second.get();
}

bool CCustProps::ConditionHolds(const CCustPropVal& condition, const QString& text) const
{
    const orvia::Variant& value = condition.GetValue();
    return value.Type() == orvia::VT_BSTR && value.String() == text;
}

bool CCustProps::GetDisplayName(const QString& fullName, QString* displayName) const
{
    const QStringList segments = fullName.split(QLatin1Char('.'));
    QString indent;
    QString prefix;
    qsizetype next = 0;
    // Pairs of condition and value while a last segment remains after them.
    while (next + 2 < segments.size()) {
        const QString conditionName = prefix + segments[next];
        const QString& wanted = segments[next + 1];
        if (const CCustPropVal* condition = Find(conditionName)) {
            if (!ConditionHolds(*condition, wanted)) {
                return false;
            }
            indent += QStringLiteral("  ");
        }
        prefix = conditionName + QLatin1Char('.') + wanted + QLatin1Char('.');
        next += 2;
    }
    if (displayName) {
        *displayName = indent + segments.mid(next).join(QLatin1Char('.'));
    }
    return true;
}

int32_t CCustProps::CountVisibleProperties(bool includeHidden) const
{
    int32_t count = 0;
    for (const auto& [name, property] : m_properties) {
        if (property->GetType() >= CCustPropVal::kFirstHiddenType) {
            continue;
        }
        if (!includeHidden && name.startsWith(QLatin1Char('_'))) {
            continue;
        }
        if (GetDisplayName(name, nullptr)) {
            ++count;
        }
    }
    return count;
}

void CCustProps::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        Load(ar);
    }
}

void CCustProps::Store(CArchive& ar) const
{
    ar << kStoredVersion;
    ar.WriteCount(m_properties.size());
    for (const auto& [name, property] : m_properties) {
        orvia::WriteNarrowOrWide(ar, name);
        ar.WriteObject(property.get());
    }
}

void CCustProps::Load(CArchive& ar)
{
    uint32_t version = 0;
    ar >> version;
    if (version > kStoredVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("custom property namespace version %1").arg(version));
    }
    try {
        std::map<QString, std::unique_ptr<CCustPropVal>> read = ReadProperties(ar, version);
        m_properties = std::move(read);
    } catch (const CArchiveException& error) {
        CLogger::Instance().Log(15, "Main", "Archive Exception %d reading KOVAlet Properties", error.m_cause);
        throw;
    }
}

std::map<QString, std::unique_ptr<CCustPropVal>> CCustProps::ReadProperties(CArchive& ar, uint32_t version) const
{
    const uint64_t left = ar.BytesLeft();
    const uint64_t count = ar.ReadCount(left == UINT64_MAX ? UINT32_MAX : left / kLeastPropertyBytes);
    std::map<QString, std::unique_ptr<CCustPropVal>> read;
    for (uint64_t i = 0; i < count; ++i) {
        QString name;
        ar >> name;
        std::unique_ptr<CCustPropVal> property = ar.ReadOwnedObject<CCustPropVal>();
        if (!property) {
            continue;
        }
        if (version <= 1) {
            name.replace(QLatin1Char('|'), QLatin1Char('.'));
            property->SetName(name);
        }
        read[name] = std::move(property);
    }
    return read;
}
