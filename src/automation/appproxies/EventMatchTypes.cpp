#include "automation/appproxies/EventMatchTypes.h"

#include "platform/dispatch/DispatchException.h"

#include <QString>

#include <array>

namespace orvia::automation {

namespace {

struct MatchType
{
    const char* constant;
    const char* textPrefix;
};

constexpr std::array<MatchType, 4> kMatchTypes{{
    {"MTExact", "exact"},
    {"MTBegins", "begins"},
    {"MTEnds", "ends"},
    {"MTContains", "contains"},
}};

} // namespace

const char* MatchTypeName(int32_t type)
{
    if (type < 0 || type >= static_cast<int32_t>(kMatchTypes.size()))
        return nullptr;
    return kMatchTypes[static_cast<size_t>(type)].constant;
}

std::optional<int32_t> ParseMatchType(const Variant& value)
{
    Variant plain;
    if (Failed(value.CopyDeref(&plain)))
        throw CDispatchException(DISP_E_TYPEMISMATCH, QStringLiteral("Type mismatch"));
    if (plain.Type() == VT_EMPTY || plain.Type() == VT_ERROR)
        return std::nullopt;
    if (plain.Type() == VT_BSTR) {
        const QString text = plain.String().toLower();
        for (size_t i = 0; i < kMatchTypes.size(); ++i) {
            if (text.startsWith(QLatin1String(kMatchTypes[i].textPrefix)))
                return static_cast<int32_t>(i);
        }
        return std::nullopt;
    }
    int32_t number = 0;
    const HRESULT converted = plain.ChangeTypeToI4(&number);
    if (Failed(converted))
        throw CDispatchException(converted, QStringLiteral("Type mismatch"));
    if (number < kMatchExact || number > kMatchContains)
        return std::nullopt;
    return number;
}

} // namespace orvia::automation
