#include "ui/LayoutRegistryValues.h"

#include "platform/registry/RegistryStore.h"

namespace orvia::ui {

namespace {

const QString kLayoutTotalName = QStringLiteral("Total");
const QString kLayoutWidthName = QStringLiteral("WIDTH");
const QString kLayoutTextColourName = QStringLiteral("TextColor");
const QString kLayoutCounterKey = QStringLiteral("Message Counter");
const QString kLayoutOldCounterKey = QStringLiteral("MessageNumTBWidth");

struct LayoutAssetRange
{
    const char* name;
    int32_t minimum;
    int32_t maximum;
};

constexpr LayoutAssetRange kLayoutAssetRanges[] = {
    {"AssetType", 0, 6},
    {"ViewType", 0, 2},
    {"AssetSize", 2026, 2028},
};

// Opens or creates the key; true when it existed before.
bool LayoutOpenKey(CRegistryStore& store, const QString& subkey)
{
    const bool existed = store.KeyExists(subkey);
    if (!existed)
        store.CreateKey(subkey);
    return existed;
}

bool LayoutContains(const LayoutRect& area, int32_t x, int32_t y)
{
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

} // namespace

bool ProductRegistryKeyExists(const CRegistryStore& store, const QString& subkey)
{
    return store.KeyExists(subkey);
}

void ReadWriteTotal(CRegistryStore& store, int32_t& value, const QString& subkey, bool read)
{
    const bool existed = LayoutOpenKey(store, subkey);
    if (existed && read) {
        const std::optional<CRegistryStore::Value> stored = store.GetValue(subkey, kLayoutTotalName);
        if (stored && stored->type == CRegistryStore::ValueType::Dword) {
            const uint32_t total = static_cast<uint32_t>(stored->number);
            value = total < static_cast<uint32_t>(kLayoutTotalLimit) ? static_cast<int32_t>(total) : 1;
        }
        return;
    }
    store.SetDword(subkey, kLayoutTotalName, static_cast<uint32_t>(value));
}

bool ReadWriteRegistryString(CRegistryStore& store, const QString& name, QString& text, const QString& subkey,
                             bool read)
{
    const bool existed = LayoutOpenKey(store, subkey);
    if (read) {
        if (!existed)
            return false;
        const std::optional<CRegistryStore::Value> stored = store.GetValue(subkey, name);
        if (!stored || stored->type != CRegistryStore::ValueType::String)
            return false;
        text = stored->text;
        return true;
    }
    store.SetString(subkey, name, text);
    return false;
}

bool ReadWriteAssetValue(CRegistryStore& store, const QString& name, const QString& subkey, int32_t& number,
                         bool read)
{
    const bool existed = LayoutOpenKey(store, subkey);
    if (!read) {
        store.SetDword(subkey, name, static_cast<uint32_t>(number));
        return false;
    }
    if (!existed)
        return false;
    const std::optional<CRegistryStore::Value> stored = store.GetValue(subkey, name);
    if (!stored || stored->type != CRegistryStore::ValueType::Dword)
        return false;
    const int64_t value = static_cast<int64_t>(static_cast<uint32_t>(stored->number));
    for (const LayoutAssetRange& range : kLayoutAssetRanges) {
        if (name != QLatin1String(range.name))
            continue;
        if (value < range.minimum || value > range.maximum)
            return false;
        number = static_cast<int32_t>(value);
        return true;
    }
    return false;
}

void LoadSaveMessageCounter(CRegistryStore& store, MessageCounterBox& box, bool save)
{
    if (!save && store.KeyExists(kLayoutOldCounterKey)) {
        const std::optional<CRegistryStore::Value> width = store.GetValue(kLayoutOldCounterKey, kLayoutWidthName);
        if (width && width->type == CRegistryStore::ValueType::Dword)
            box.width = static_cast<int32_t>(width->number);
        store.DeleteKey(kLayoutOldCounterKey);
    }
    const bool existed = LayoutOpenKey(store, kLayoutCounterKey);
    if (!existed || save) {
        store.SetDword(kLayoutCounterKey, kLayoutWidthName, static_cast<uint32_t>(box.width));
        store.SetDword(kLayoutCounterKey, kLayoutTextColourName, box.textColour);
        return;
    }
    box.width = static_cast<int32_t>(
        store.GetDword(kLayoutCounterKey, kLayoutWidthName, static_cast<uint32_t>(box.width)));
    box.textColour = store.GetDword(kLayoutCounterKey, kLayoutTextColourName, box.textColour);
}

std::vector<QString> WindowLayoutResetKeys(int32_t browserTotal, int32_t playlistTotal)
{
    std::vector<QString> keys = {
        QStringLiteral("Scene Graph"),      QStringLiteral("Time Line"),          QStringLiteral("Property Sheet"),
        QStringLiteral("Key Frame"),        QStringLiteral("LE Msg FX"),          QStringLiteral("LE Video Capture"),
        QStringLiteral("Squeeze Quick Keys"),
    };
    for (int32_t i = 1; i <= browserTotal; ++i)
        keys.push_back(QString::asprintf("Browser %2d", i));
    for (int32_t i = 1; i <= playlistTotal; ++i)
        keys.push_back(QString::asprintf("Playlist %2d", i));
    return keys;
}

void ResetWindowLayout(CRegistryStore& store)
{
    int32_t browsers = 0;
    int32_t playlists = 0;
    ReadWriteTotal(store, browsers, QStringLiteral("Total Browser"), true);
    ReadWriteTotal(store, playlists, QStringLiteral("Total Playlist"), true);
    for (const QString& key : WindowLayoutResetKeys(browsers, playlists)) {
        if (store.KeyExists(key))
            store.DeleteKey(key);
    }
}

bool IsSavedRectUsable(LayoutRect& rect, const SavedRectFrame& frame)
{
    if (!frame.hasWindow)
        return true;
    if (rect.top < frame.mdiClientTop) {
        const int32_t down = frame.mdiClientTop - rect.top;
        rect.top += down;
        rect.bottom += down;
    }
    if (rect.IsEmpty())
        return false;
    const LayoutRect& area = frame.area;
    if (rect.Width() > area.Width() || rect.Height() > area.Height())
        return false;
    const int32_t lower = rect.top + frame.captionHeight;
    if (LayoutContains(area, rect.left, rect.top) || LayoutContains(area, rect.right, rect.top)
        || LayoutContains(area, rect.left, lower) || LayoutContains(area, rect.right, lower))
        return true;
    return frame.minimised;
}

} // namespace orvia::ui
