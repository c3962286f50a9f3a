#include "scene/graph/SceneSettingNames.h"

#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneSettingCatalogue.h"
#include "scene/ports/SceneSettingRegistry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace orvia {

namespace {

using SettingRegistry = ISceneSettingRegistry;

constexpr std::array kSceneSettings = {
    SceneSettingSpec{"View Frustum Culling", SettingRegistry::kInteger, "", "", 0},
    SceneSettingSpec{"Use Quaternions", SettingRegistry::kInteger, "", "", 0},
    SceneSettingSpec{"FBXSceneGUID", SettingRegistry::kText, "", "", 0},
    SceneSettingSpec{"FBXSceneBytes", SettingRegistry::kInteger, "", "", -1},
    SceneSettingSpec{"FBXFilename", SettingRegistry::kText, "", "", 0},
    SceneSettingSpec{"Rendering Mode", SettingRegistry::kChoice, "Default.Normal.Fast.Depth (2 Pass).Fast/Fix Key", "Default",
                     0},
    SceneSettingSpec{"Legacy Mask", SettingRegistry::kChoice, "Default.Enabled.Disabled", "Default", 0},
    SceneSettingSpec{"Masking Mode", SettingRegistry::kChoice, "Default.Orvia 5.Orvia 6.Orvia 8", "Default", 0},
    SceneSettingSpec{"Render Version", SettingRegistry::kInteger, "", "", 0},
    SceneSettingSpec{"TwoPassBlendMode", SettingRegistry::kChoice, "Legacy.Standard", "Default", 0},
    SceneSettingSpec{"_Preload", SettingRegistry::kInteger, "", "", -1},
    SceneSettingSpec{"Preview Frame", SettingRegistry::kInteger, "", "", -1},
    SceneSettingSpec{"onRead Macro", SettingRegistry::kText, "", "", 0},
    SceneSettingSpec{"Use Group Priority", SettingRegistry::kInteger, "", "", 0},
    SceneSettingSpec{"Group Priority Level", SettingRegistry::kChoice, "Off.Root.Nested", "Root", 0},
    SceneSettingSpec{"_Positive PushBack", SettingRegistry::kInteger, "", "", 1},
    SceneSettingSpec{"_Coplanar Fix", SettingRegistry::kInteger, "", "", 0},
    SceneSettingSpec{"_Use Polygon Offset", SettingRegistry::kInteger, "", "", 0},
    SceneSettingSpec{"_OSG Message Name", SettingRegistry::kText, "", "Untitled", 0},
    SceneSettingSpec{"_OSG Persistant", SettingRegistry::kInteger, "", "", 0},
    SceneSettingSpec{"_OSG Message Description", SettingRegistry::kText, "", "", 0},
    SceneSettingSpec{"_OSG Scene Priority", SettingRegistry::kInteger, "", "", 3},
    SceneSettingSpec{"_Swap Update Priority", SettingRegistry::kInteger, "", "", 0},
    SceneSettingSpec{"_Active Transition", SettingRegistry::kText, "", "Default", 0},
    SceneSettingSpec{"MessageParameters", SettingRegistry::kText, "", "", 0},
};

Variant SettingDefaultOf(const SceneSettingSpec& spec)
{
    return spec.kind == SettingRegistry::kInteger ? Variant::FromI4(spec.number)
                                           : Variant::FromString(QString::fromLatin1(spec.text));
}

// A cursor over narrow text, reading as the C library's scanf does.
class SettingScanner
{
public:
    explicit SettingScanner(std::string text, size_t at = 0) : m_text(std::move(text)), m_pos(at) {}

    void SkipSpace()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) {
            ++m_pos;
        }
    }
    bool SkipWord()
    {
        SkipSpace();
        const size_t start = m_pos;
        while (m_pos < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_pos]))) {
            ++m_pos;
        }
        return m_pos > start;
    }
    bool Literal(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // A number of at most `width` characters (0: any), after optional space.
    template <class T>
    bool Number(T* value, size_t width = 0)
    {
        SkipSpace();
        const char* first = m_text.data() + m_pos;
        const char* last = m_text.data() + (width ? std::min(m_text.size(), m_pos + width) : m_text.size());
        if (first < last && *first == '+') {
            ++first;
        }
        const auto [end, error] = std::from_chars(first, last, *value);
        if (error != std::errc() || end == first) {
            return false;
        }
        m_pos = static_cast<size_t>(end - m_text.data());
        return true;
    }
    size_t Find(const char* word) const { return m_text.find(word); }

private:
    std::string m_text;
    size_t m_pos;
};

} // namespace

std::span<const SceneSettingSpec> SceneSettingSpecs()
{
    return kSceneSettings;
}

int32_t RegisterSceneSettings(ISceneSettingRegistry& registry)
{
    int32_t registered = 0;
    for (const SceneSettingSpec& spec : kSceneSettings) {
        if (registry.RegisterSetting(QString::fromLatin1(spec.key), spec.kind, QString::fromLatin1(spec.choices),
                                     SettingDefaultOf(spec), SettingRegistry::kSceneScope)) {
            ++registered;
        }
    }
    if (registry.RegisterSetting(QStringLiteral("_TransformEventMgrBlob"), SettingRegistry::kText, QString(),
                                 Variant::FromString(QString()), SettingRegistry::kSceneScope)) {
        ++registered;
    }
    return registered;
}

QString GetInternalPropertiesNamespace()
{
    return QStringLiteral("Pelmar.Orvia::Internal Properties");
}

QString GetProgramVersionAndBuild()
{
    return QStringLiteral("%1 %2").arg(QStringLiteral(ORVIA_VERSION_STRING), QStringLiteral("0"));
}

bool ReadAppVersionAndBuild(QString* text)
{
    const SceneSettingCatalogue* catalogue = Service<SceneSettingCatalogue>();
    if (!catalogue) {
        return false;
    }
    const std::optional<Variant> value =
        catalogue->Value(QStringLiteral("_VersionAndBuild"), ISceneSettingRegistry::kSceneScope);
    QString converted;
    if (!value || !Succeeded(value->ChangeTypeToString(&converted))) {
        return false;
    }
    if (text) {
        *text = converted;
    }
    return true;
}

QString GetRenderingModeName(int32_t mode)
{
    switch (mode) {
    case -1:
        return QStringLiteral("Default");
    case 0:
    case 3:
        return QStringLiteral("Normal");
    case 1:
        return QStringLiteral("Fast");
    case 2:
        return QStringLiteral("Depth (2 Pass)");
    case 4:
        return QStringLiteral("Fast/Fix Key");
    default:
        return QString();
    }
}

int32_t ParseRenderingMode(const QString& name)
{
    for (int32_t mode : {0, 1, 2, 4}) {
        if (name == GetRenderingModeName(mode)) {
            return mode;
        }
    }
    return -1;
}

QString GetTwoPassBlendModeName(int32_t mode)
{
    return mode == 1 ? QStringLiteral("Legacy") : mode == 2 ? QStringLiteral("Standard") : QString();
}

int32_t ParseTwoPassBlendMode(const QString& name)
{
    return name == QLatin1String("Legacy") ? 1 : 2;
}

QString GetMaskingModeName(int32_t mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("Orvia 5");
    case 2:
        return QStringLiteral("Orvia 6");
    case 3:
        return QStringLiteral("Orvia 8");
    default:
        return QStringLiteral("Orvia 8.1");
    }
}

int32_t ParseMaskingMode(const QString& name)
{
    if (name == QLatin1String("Orvia 6") || name == QLatin1String("Disabled")) {
        return 2;
    }
    if (name == QLatin1String("Orvia 8")) {
        return 3;
    }
    if (name == QLatin1String("Orvia 8.1")) {
        return 4;
    }
    return 1;
}

QString GetEnabledName(int32_t mode)
{
    return mode == 1 ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
}

int32_t ParseTimeCode(const QString& text, int32_t framesPerSecond)
{
    SettingScanner scanner(text.toLatin1().toStdString());
    int64_t fields[4] = {0, 0, 0, 0};
    int32_t count = 0;
    int32_t first = 0;
    if (scanner.Number(&first)) {
        fields[count++] = first;
        uint32_t next = 0;
        while (count < 4 && scanner.Literal(':') && scanner.Number(&next, 2)) {
            fields[count++] = next;
        }
    }
    const int64_t rate = framesPerSecond;
    const int64_t multipliers[4] = {1, rate, 60 * rate, 3600 * rate};
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        total += fields[count - 1 - i] * multipliers[i];
    }
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

bool ParseStoredBuild(const QString& text, float* version, int32_t* build, int32_t* date)
{
    const std::string narrow = text.toLatin1().toStdString();
    SettingScanner scanner(narrow);
    float parsedVersion = 0.0f;
    int32_t numbers[3] = {0, 0, 0};
    int32_t items = 0;
    if (scanner.SkipWord() && scanner.Number(&parsedVersion)) {
        items = 1;
        scanner.SkipSpace();
        if (scanner.Literal('(') && scanner.SkipWord()) {
            while (items < 4) {
                if (items > 1 && !scanner.Literal('.')) {
                    break;
                }
                if (!scanner.Number(&numbers[items - 1])) {
                    break;
                }
                ++items;
            }
        }
        if (version) {
            *version = parsedVersion;
        }
    }
    const auto dateOf = [](const int32_t n[3]) { return (n[2] * 100 + n[0]) * 100 + n[1]; };
    if (items == 4) {
        *build = 1000;
        *date = dateOf(numbers);
        return true;
    }
    if (items == 2) {
        *build = numbers[0];
        return true;
    }
    if (items == 3) {
        return false;
    }
    const size_t at = narrow.find("(Build ");
    if (at == std::string::npos) {
        return false;
    }
    SettingScanner again(narrow, at + 7);
    int32_t found = 0;
    while (found < 3 && again.Number(&numbers[found])) {
        ++found;
    }
    if (found == 1) {
        *build = numbers[0];
        return true;
    }
    if (found == 3) {
        *build = 1000;
        *date = dateOf(numbers);
        return true;
    }
    return false;
}

} // namespace orvia
