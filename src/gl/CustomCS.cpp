#include "gl/CustomCS.h"

#include "platform/log/ScopedCLocale.h"
#include "platform/registry/RegistryStore.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const QString kValueWidth = QStringLiteral("Width");
const QString kValueHeight = QStringLiteral("Height");
const QString kValuePixelAspect = QStringLiteral("PixelAspect");
const QString kValueFps = QStringLiteral("FPS");
const QString kValueAspectGraphics = QStringLiteral("AspectGraphics");

// The longest text a stored value may have (the reader's buffer is 1024 bytes
// with the terminating zero).
constexpr qsizetype kMaxTextLength = 1023;

// The text of a string value, or nothing when the value is missing, of
// another type or too long.
std::optional<std::string> ReadText(const CRegistryStore& store, const QString& key, const QString& name)
{
    const std::optional<CRegistryStore::Value> value = store.GetValue(key, name);
    if (!value || value->type != CRegistryStore::ValueType::String || value->text.size() > kMaxTextLength)
        return std::nullopt;
    return value->text.toStdString();
}

bool OnlySpaceFrom(const char* end)
{
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

// A decimal integer that fills the whole text (surrounding blanks allowed).
std::optional<int> ParseInt(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    orvia::ScopedCLocale cLocale;
    const char* begin = text->c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || !OnlySpaceFrom(end) || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// A finite decimal number that fills the whole text, read in the C locale.
std::optional<double> ParseDouble(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    orvia::ScopedCLocale cLocale;
    const char* begin = text->c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || !OnlySpaceFrom(end) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString Format(const char* format, auto value)
{
    orvia::ScopedCLocale cLocale;
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

} // namespace

CustomCS::CustomCS() = default;

CustomCS::CustomCS(const char* name) : m_name(name ? name : "") {}

CustomCS::CustomCS(const CustomCS& other)
    : CS(other), m_name(other.m_name), m_index(-1), m_flags(other.m_flags)
{
}

CustomCS::~CustomCS() = default;

int CustomCS::Matches(const CS* other) const
{
    if (!CS::Matches(other))
        return 0;
    const auto* custom = dynamic_cast<const CustomCS*>(other);
    return custom && custom->m_flags != m_flags ? 0 : 1;
}

bool CustomCS::Load(const CRegistryStore& store, const QString& key)
{
    if (const auto value = ParseInt(ReadText(store, key, kValueWidth)); value && *value > 0)
        SetWidth(*value);
    if (const auto value = ParseInt(ReadText(store, key, kValueHeight)); value && *value > 0)
        SetHeight(*value);
    // The positivity checks apply to what is stored, after reduction and
    // narrowing: a tiny positive text must not become a zero aspect or rate.
    if (const auto value = ParseDouble(ReadText(store, key, kValuePixelAspect)); value && *value > 0.0) {
        const CS before = *this;
        SetPixelAspect(*value);
        if (!(GetPixelAspect() > 0.0))
            static_cast<CS&>(*this) = before;
    }
    if (const auto value = ParseDouble(ReadText(store, key, kValueFps));
        value && *value > 0.0 && *value <= 3.4e38 && static_cast<float>(*value) > 0.0f)
        SetFrameRate(static_cast<float>(*value));
    if (const auto value = ParseInt(ReadText(store, key, kValueAspectGraphics)))
        SetFlags(kAspectGraphics, *value != 0);
    return true;
}

bool CustomCS::Save(CRegistryStore& store, const QString& key) const
{
    bool saved = store.SetString(key, kValueWidth, Format("%d", width));
    saved = store.SetString(key, kValueHeight, Format("%d", height)) && saved;
    saved = store.SetString(key, kValuePixelAspect, Format("%f", GetPixelAspect())) && saved;
    saved = store.SetString(key, kValueFps, Format("%f", static_cast<double>(frameRate))) && saved;
    saved = store.SetString(key, kValueAspectGraphics, Format("%d", TestFlags(kAspectGraphics) ? 1 : 0)) && saved;
    return saved;
}

bool CustomCS::Load(const QString& key)
{
    return Load(orvia::ServiceOrDefault<CRegistryStore>(), key);
}

bool CustomCS::Save(const QString& key) const
{
    return Save(orvia::ServiceOrDefault<CRegistryStore>(), key);
}

const char* CustomCS::GetName() const
{
    return m_name.c_str();
}

void CustomCS::SetName(const char* name)
{
    m_name = name ? name : "";
}

int CustomCS::GetIndex() const
{
    return m_index;
}

void CustomCS::SetIndex(int index)
{
    m_index = index;
}

unsigned CustomCS::GetFlags() const
{
    return m_flags;
}

bool CustomCS::TestFlags(unsigned mask) const
{
    return (m_flags & mask) == mask;
}

void CustomCS::SetFlags(unsigned mask, bool on)
{
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
}

bool CustomCS::IsEnabled() const
{
    return !TestFlags(kDisabled);
}

void CustomCS::Enable(bool on)
{
    SetFlags(kDisabled, !on);
}

bool CustomCS::IsRemovable() const
{
    return m_name != kDefaultName;
}
