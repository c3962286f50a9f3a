#include "core/preferences/Preferences.h"

#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvia {

namespace {

struct AssetKindName
{
    const char* value;     // the stored value's name
    const char* folder;    // the kind's folder below the data folder
};

// In the order of AssetKind. The four kinds the path service knows keep its folder names.
constexpr std::array<AssetKindName, kAssetKindCount> kAssetKinds = {{
    {"MESSAGES", "Messages"},
    {"TEMPLATES", "Templates"},
    {"IMAGES", "Images"},
    {"PLAYLISTS", "Playlists"},
    {"EFFECTS", "Effects"},
    {"CLIP FILES", "Clips"},
    {"3D OBJECTS", "3D Objects"},
    {"MOVIES", "Movies"},
    {"FONTS", "Fonts"},
}};

constexpr std::array<const char*, CPreferences::kBasicWindowCount> kBasicWindowNames = {
    "BROWSER", "CLIPCONTROL", "KEYFRAMEGRAPH", "PLAYLIST", "PROPERTIES", "SCENEGRAPH", "SCENETREE", "TIMELINE",
    "MACROS",
};

constexpr int kMaxTextLength = 255;

QString PreferenceKey()
{
    return QString::fromLatin1(CPreferences::kKey);
}

QString ValueName(const char* name)
{
    return QString::fromLatin1(name);
}

QString DocumentsFolder()
{
    return QString::fromStdString(orvia::ServiceOrDefault<PathService>().DataFolder());
}

// A decimal number stored as text, in the C locale; nothing when it is no number.
std::optional<double> ReadDecimal(const CRegistryStore& store, const char* name)
{
    const std::optional<CRegistryStore::Value> value = store.GetValue(PreferenceKey(), ValueName(name));
    if (!value || (value->type != CRegistryStore::ValueType::String && value->type != CRegistryStore::ValueType::ExpandString))
        return std::nullopt;
    const QByteArray text = value->text.trimmed().toLatin1();
    if (text.isEmpty())
        return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(text.constData(), &end);
    if (end == text.constData() || *end != '\0' || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QString FormatDecimal(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

} // namespace

std::optional<int32_t> ReadPreferenceDword(const CRegistryStore& store, const QString& key, const QString& name)
{
    const std::optional<CRegistryStore::Value> value = store.GetValue(key, name);
    if (!value)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    switch (value->type) {
    case CRegistryStore::ValueType::Dword:
        return static_cast<int32_t>(static_cast<uint32_t>(value->number));
    case CRegistryStore::ValueType::Qword:
        return std::nullopt;
    case CRegistryStore::ValueType::Binary:
        bytes = value->bytes;
        break;
    case CRegistryStore::ValueType::String:
    case CRegistryStore::ValueType::ExpandString:
        // UTF-16 with its terminator, as the data of a text value.
        for (const QChar c : value->text) {
            bytes.push_back(static_cast<uint8_t>(c.unicode() & 0xFF));
            bytes.push_back(static_cast<uint8_t>(c.unicode() >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
        break;
    case CRegistryStore::ValueType::MultiString:
        return std::nullopt;
    }
    if (bytes.size() > 4)
        return std::nullopt;
    uint32_t number = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        number |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return static_cast<int32_t>(number);
}

CPreferences::CPreferences()
{
    for (const IntPreference& entry : kIntPreferences)
        Set(entry.slot, entry.constructorDefault);
    // The kind's folder below the data folder, where the path service puts it too.
    for (int i = 0; i < kAssetKindCount; ++i)
        m_assetPaths[i] = DocumentsFolder() + QLatin1Char('/') + ValueName(kAssetKinds[i].folder);
}

void CPreferences::SetResolution(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
}

uint32_t CPreferences::BasicWindow(int index) const
{
    return index >= 0 && index < kBasicWindowCount ? m_basicWindows[index] : 0;
}

void CPreferences::SetBasicWindow(int index, uint32_t shown)
{
    if (index >= 0 && index < kBasicWindowCount)
        m_basicWindows[index] = shown;
}

void CPreferences::SetStoredAssetPath(AssetKind kind, const QString& path)
{
    m_assetPaths[static_cast<int>(kind)] = path;
}

bool CPreferences::IsCustomAssetPath(AssetKind kind) const
{
    const int index = static_cast<int>(kind);
    return (m_pathUsage >> index & 1u) != 0 && !m_assetPaths[index].trimmed().isEmpty();
}

QString CPreferences::GetPath(int index, bool force) const
{
    if (index < 0 || index >= kAssetKindCount)
        return QString();
    const AssetKind kind = static_cast<AssetKind>(index);
    if (!force && !IsCustomAssetPath(kind))
        return kind == AssetKind::Messages ? DocumentsFolder() : GetPath(0, false);
    const QString stored = m_assetPaths[index].trimmed();
    if (stored.isEmpty())
        return QString();
    const std::string local = orvia::ServiceOrDefault<PathService>().ToLocal(stored);
    if (!local.empty() && local.front() == '/')
        return QString::fromStdString(local);
    return QDir::cleanPath(DocumentsFolder() + QLatin1Char('/') + QString::fromStdString(local));
}

bool CPreferences::AssetKindFromName(const QString& name, AssetKind* kind)
{
    const QString upper = name.trimmed().toUpper();
    for (int i = 0; i < kAssetKindCount; ++i) {
        if (upper == ValueName(kAssetKinds[i].value)) {
            *kind = static_cast<AssetKind>(i);
            return true;
        }
    }
    return false;
}

const char* CPreferences::AssetKindValueName(AssetKind kind)
{
    return kAssetKinds[static_cast<int>(kind)].value;
}

// ---- loading ----

bool CPreferences::Load(CRegistryStore& store, const PreferenceLoadContext& context)
{
    const QString key = PreferenceKey();
    if (store.KeyExists(key)) {
        ReadPaths(store);
        ReadTexts(store);
        ReadCanvas(store);
        ReadIntegers(store, context, 0, PrefInt::AutoIncrementOnSave);
        ReadResolution(store, context);
        ReadIntegers(store, context, static_cast<std::size_t>(PrefInt::AutoIncrementOnSave), PrefInt::Show4x3SafeTitle);
        for (const char* name : kObsoletePreferences)
            store.DeleteValue(key, ValueName(name));
        ReadRenderMode(store);
        ReadSettingsSection(store);
        ReadCurrentFolder(store);
        ReadIntegers(store, context, static_cast<std::size_t>(PrefInt::Show4x3SafeTitle), PrefInt::Count);
        ApplyKeyboardLayout(context);
        ReadVlOrder(store);
        // Swap on transfer never survives a load.
        Set(PrefInt::TransferSwap, 0);
    } else {
        store.CreateKey(key);
    }
    return ReadBasicWindows(store);
}

void CPreferences::ReadIntegers(CRegistryStore& store, const PreferenceLoadContext& context, std::size_t from,
                                PrefInt until)
{
    for (std::size_t i = from; i < kIntPreferences.size() && kIntPreferences[i].slot != until; ++i)
        ReadInteger(store, kIntPreferences[i], context);
}

void CPreferences::ReadInteger(const CRegistryStore& store, const IntPreference& entry,
                               const PreferenceLoadContext& context)
{
    const std::optional<int32_t> value = ReadPreferenceDword(store, PreferenceKey(), ValueName(entry.name));
    if (value) {
        Set(entry.slot, ApplyPreferenceRule(entry, *value, Get(entry.slot)));
    } else if (entry.slot == PrefInt::ExportAllTransitions) {
        if (context.automated)
            Set(entry.slot, 1);
    } else if (entry.absentSets) {
        Set(entry.slot, entry.absentValue);
    }
}

void CPreferences::ReadPaths(const CRegistryStore& store)
{
    const QString key = PreferenceKey();
    if (const std::optional<int32_t> usage = ReadPreferenceDword(store, key, ValueName("PREF_PATH_USAGE")))
        m_pathUsage = static_cast<uint32_t>(*usage);
    if (const std::optional<int32_t> option = ReadPreferenceDword(store, key, ValueName("pathLoadOption")))
        m_pathLoadOption = *option;
    for (int i = 0; i < kAssetKindCount; ++i) {
        const std::optional<CRegistryStore::Value> value = store.GetValue(key, ValueName(kAssetKinds[i].value));
        const bool text = value && (value->type == CRegistryStore::ValueType::String ||
                                    value->type == CRegistryStore::ValueType::ExpandString);
        if (text) {
            m_assetPaths[i] = value->text;
        } else if (i == 0) {
            m_assetPaths[i] = DocumentsFolder() + QLatin1Char('/') + ValueName(kAssetKinds[i].folder);
        } else {
            m_assetPaths[i].clear();
            m_pathUsage &= ~(1u << i);
        }
    }
}

void CPreferences::ReadTexts(const CRegistryStore& store)
{
    const std::pair<const char*, QString*> texts[] = {
        {"FONTDSN", &m_fontDsn}, {"MESSDSN", &m_messageDsn}, {"SPELLPATH", &m_spellPath}};
    for (const auto& [name, field] : texts) {
        const std::optional<CRegistryStore::Value> value = store.GetValue(PreferenceKey(), ValueName(name));
        if (!value)
            continue;
        const bool text = value->type == CRegistryStore::ValueType::String ||
                          value->type == CRegistryStore::ValueType::ExpandString;
        // The spell-checker path is a path: no length limit.
        const bool tooLong = field != &m_spellPath && value->text.size() > kMaxTextLength;
        *field = text && !tooLong ? value->text : QStringLiteral(" ");
    }
}

void CPreferences::ReadCanvas(const CRegistryStore& store)
{
    if (const std::optional<double> aspect = ReadDecimal(store, "PIXELASP"); aspect && *aspect >= 0.0 && *aspect <= 2.0)
        m_pixelAspect = *aspect;
    if (const std::optional<double> rate = ReadDecimal(store, "FRAMES/SEC"); rate && *rate >= 15.0 && *rate <= 60.0)
        m_frameRate = static_cast<float>(*rate);
}

void CPreferences::ReadResolution(const CRegistryStore& store, const PreferenceLoadContext& context)
{
    const QString key = PreferenceKey();
    const int32_t width = ReadPreferenceDword(store, key, ValueName("VIDEORES CX")).value_or(m_width);
    const int32_t height = ReadPreferenceDword(store, key, ValueName("VIDEORES CY")).value_or(m_height);
    m_minX = ReadPreferenceDword(store, key, ValueName("VIDEORES MINX")).value_or(m_minX);
    m_minY = ReadPreferenceDword(store, key, ValueName("VIDEORES MINY")).value_or(m_minY);
    if (width == m_width && height == m_height)
        return;
    if (context.acceptResolution && !context.acceptResolution(width, height))
        return;
    const int32_t oldWidth = m_width;
    const int32_t oldHeight = m_height;
    SetResolution(width, height);
    if (context.resolutionTaken)
        context.resolutionTaken(oldWidth, oldHeight, width, height);
}

void CPreferences::ReadRenderMode(CRegistryStore& store)
{
    const QString key = PreferenceKey();
    m_renderModeMigrated = false;
    if (const std::optional<int32_t> mode = ReadPreferenceDword(store, key, ValueName("RENDER MODE"))) {
        SetRenderMode(*mode);
        return;
    }
    m_renderModeMigrated = true;
    // The older switch: a fixed key meant render mode 4.
    const std::optional<int32_t> fixKey = ReadPreferenceDword(store, key, ValueName("FIX KEY"));
    SetRenderMode(fixKey && *fixKey == 1 ? 4 : 0);
    if (store.GetValue(key, ValueName("FIX KEY")))
        store.DeleteValue(key, ValueName("FIX KEY"));
}

void CPreferences::ReadSettingsSection(const CRegistryStore& store)
{
    const QString section = ValueName(kSettingsSection);
    m_clipsPauseAtStart =
        store.GetProfileInt(section, ValueName("ClipsPauseAtStart"), m_clipsPauseAtStart ? 1 : 0) > 0;
    m_playlistShiftRead = store.GetProfileInt(section, ValueName("PlaylistShiftRead"), 0) > 0;
    m_ignoreEvent24 = store.GetProfileInt(section, ValueName("IgnoreEvent24"), 0) != 0;
    m_noPreMultiply = store.GetProfileInt(section, ValueName("NoPreMultiply"), 0) > 0;
}

void CPreferences::ReadCurrentFolder(const CRegistryStore& store)
{
    const std::optional<CRegistryStore::Value> value = store.GetValue(PreferenceKey(), ValueName("CURRENT_DIRECTORY"));
    if (!value || value->type != CRegistryStore::ValueType::String || value->text.isEmpty())
        return;
    const QString local = QString::fromStdString(orvia::ServiceOrDefault<PathService>().ToLocal(value->text));
    if (QFileInfo(local).isDir())
        QDir::setCurrent(local);
}

void CPreferences::ApplyKeyboardLayout(const PreferenceLoadContext& context)
{
    const uint32_t layout = static_cast<uint32_t>(Get(PrefInt::DefaultLanguage));
    if (layout == 0)
        return;
    const bool installed = context.keyboardLayoutInstalled && context.keyboardLayoutInstalled(layout);
    if (!installed && Get(PrefInt::ChangeDefaultLanguage) == 1) {
        if (context.showMessage)
            context.showMessage(QStringLiteral("Default Language is not available"));
        Set(PrefInt::ChangeDefaultLanguage, 0);
    }
}

void CPreferences::ReadVlOrder(const CRegistryStore& store)
{
    if (const std::optional<int32_t> order = ReadPreferenceDword(store, PreferenceKey(), ValueName("VL ORDER"))) {
        m_vlOrder = *order;
        return;
    }
    const std::optional<int32_t> classic = ReadPreferenceDword(store, PreferenceKey(), ValueName("CLASSIC VL ORDER"));
    m_vlOrder = !classic || *classic != 0 ? 1 : 0;
}

bool CPreferences::ReadBasicWindows(CRegistryStore& store)
{
    const QString key = ValueName(kBasicWindowsKey);
    if (!store.KeyExists(key)) {
        store.CreateKey(key);
        return false;
    }
    for (int i = 0; i < kBasicWindowCount; ++i) {
        if (const std::optional<int32_t> shown = ReadPreferenceDword(store, key, ValueName(kBasicWindowNames[i])))
            m_basicWindows[i] = static_cast<uint32_t>(*shown);
    }
    return true;
}

// ---- storing ----

void CPreferences::WritePaths(CRegistryStore& store) const
{
    const QString key = PreferenceKey();
    for (int i = 0; i < kAssetKindCount; ++i)
        store.SetString(key, ValueName(kAssetKinds[i].value), m_assetPaths[i]);
    store.SetDword(key, ValueName("PREF_PATH_USAGE"), m_pathUsage);
    store.SetDword(key, ValueName("pathLoadOption"), static_cast<uint32_t>(m_pathLoadOption));
}

void CPreferences::Store(CRegistryStore& store) const
{
    const QString key = PreferenceKey();
    store.CreateKey(key);
    WritePaths(store);
    store.SetString(key, ValueName("FONTDSN"), m_fontDsn);
    store.SetString(key, ValueName("MESSDSN"), m_messageDsn);
    store.SetString(key, ValueName("SPELLPATH"), m_spellPath);
    store.SetString(key, ValueName("PIXELASP"), FormatDecimal("%-9.3f", m_pixelAspect));
    store.SetString(key, ValueName("FRAMES/SEC"), FormatDecimal("%-5.2f", m_frameRate));
    store.SetDword(key, ValueName("VIDEORES CX"), static_cast<uint32_t>(m_width));
    store.SetDword(key, ValueName("VIDEORES CY"), static_cast<uint32_t>(m_height));
    store.SetDword(key, ValueName("VIDEORES MINX"), static_cast<uint32_t>(m_minX));
    store.SetDword(key, ValueName("VIDEORES MINY"), static_cast<uint32_t>(m_minY));
    for (const IntPreference& entry : kIntPreferences)
        store.SetDword(key, ValueName(entry.name), static_cast<uint32_t>(Get(entry.slot)));
    store.SetDword(key, ValueName("RENDER MODE"), static_cast<uint32_t>(m_renderMode));
    store.SetDword(key, ValueName("VL ORDER"), static_cast<uint32_t>(m_vlOrder));
    store.SetDword(key, ValueName("CLASSIC VL ORDER"), m_vlOrder == 1 ? 1u : 0u);
    store.WriteProfileInt(ValueName(kSettingsSection), ValueName("ClipsPauseAtStart"), m_clipsPauseAtStart ? 1 : 0);
    const QString current = QDir::currentPath();
    if (!current.isEmpty())
        store.SetString(key, ValueName("CURRENT_DIRECTORY"), current);
    const QString basic = ValueName(kBasicWindowsKey);
    store.CreateKey(basic);
    for (int i = 0; i < kBasicWindowCount; ++i)
        store.SetDword(basic, ValueName(kBasicWindowNames[i]), m_basicWindows[i]);
}

} // namespace orvia
