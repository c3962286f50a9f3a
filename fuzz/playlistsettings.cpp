// Fuzz target: the playlist panel's settings as the settings store gives
// them back: the operator settings under "Preference" (CPlayListSettings::
// LoadSave, src/playlist/settings/PlayListSettings.h), which any editor of
// the settings file may have changed, and the column set-up text
// (ApplyColumnSetup, src/playlist/settings/PlayListColumnSetup.h) laid over
// the standard columns after a playlist font's header layout.
//
// Input: a font size byte and a header offset byte, the column set-up text
// up to a NUL, then for each of the eleven values a kind byte (modulo 5:
// missing, a DWORD of four bytes, a QWORD of eight, a string of up to 511
// bytes after two length bytes, binary bytes of a length byte) and its data.
//
// Checked besides crashes:
// - the GPIs read are -1 or 1 to 64, the scroll offset 0 to 100, each line
//   default at most 255 bytes; the cue row of a page is on the page;
// - what the settings save they read back the same;
// - after the set-up the visible columns lie side by side from x 0 with no
//   negative width, hidden ones are empty, at most four custom columns
//   come after the ten standard ones.

#include "FuzzSupport.h"

#include "platform/registry/RegistryStore.h"
#include "playlist/lines/ColumnInfo.h"
#include "playlist/settings/PlayListColumnSetup.h"
#include "playlist/settings/PlayListSettings.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

using orvia::fuzz::ByteReader;
using orvia::fuzz::Fail;
using orvia::playlist::CPlayListSettings;
using orvia::playlist::ColumnInfo;

namespace {

const char* const kValueNames[] = {
    "PLAYLIST TAKE GPI", "PLAYLIST LINE UP GPI", "PLAYLIST LINE DOWN GPI", "PLAYLIST TAKE KEY",
    "PLAYLIST FLAGS",    "PLAYLIST SCROLL OFFSET", "PLAYLIST EFFECT",      "PLAYLIST CONTROL",
    "PLAYLIST PARAM",    "PLAYLIST SPEED",       "PLAYLIST CHANNEL",
};

const QString kPreferenceKey = QStringLiteral("Preference");
constexpr int32_t kChannels = 8;
constexpr int32_t kStandardColumns = 10;

uint64_t Number(ByteReader& in, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint64_t(in.Byte()) << (8 * i);
    return value;
}

void StoreValues(ByteReader& in, CRegistryStore& store)
{
    store.DeleteKey(kPreferenceKey);
    store.CreateKey(kPreferenceKey);
    for (const char* name : kValueNames) {
        const QString valueName = QString::fromLatin1(name);
        switch (in.Byte() % 5) {
        case 0: break;
        case 1: store.SetDword(kPreferenceKey, valueName, static_cast<uint32_t>(Number(in, 4))); break;
        case 2: store.SetValue(kPreferenceKey, valueName, CRegistryStore::Value::FromQword(Number(in, 8))); break;
        case 3: {
            const size_t low = in.Byte();
            const size_t length = low | (in.Byte() & 1u) << 8;
            const std::span<const uint8_t> text = in.Take(length);
            store.SetString(kPreferenceKey, valueName,
                            QString::fromUtf8(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size())));
            break;
        }
        default: {
            const std::span<const uint8_t> bytes = in.Take(in.Byte());
            store.SetBinary(kPreferenceKey, valueName, std::vector<uint8_t>(bytes.begin(), bytes.end()));
            break;
        }
        }
    }
}

bool GpiInRange(int32_t gpi)
{
    return gpi == CPlayListSettings::kNoGpi || (gpi >= CPlayListSettings::kFirstGpi && gpi <= CPlayListSettings::kLastGpi);
}

void CheckSettings(const CPlayListSettings& settings)
{
    if (!GpiInRange(settings.takeGpi) || !GpiInRange(settings.lineUpGpi) || !GpiInRange(settings.lineDownGpi))
        Fail("GPIs %d, %d, %d were read", settings.takeGpi, settings.lineUpGpi, settings.lineDownGpi);
    if (settings.scrollOffset < 0 || settings.scrollOffset > CPlayListSettings::kMaxScrollOffset)
        Fail("a scroll offset of %d was read", settings.scrollOffset);
    for (const std::string* text : {&settings.defaults.effect, &settings.defaults.control, &settings.defaults.parameter,
                                    &settings.defaults.speed, &settings.defaults.channel}) {
        if (text->size() > CPlayListSettings::kMaxDefaultText)
            Fail("a line default of %zu bytes was read", text->size());
    }
    for (const int32_t page : {1, 2, 17, 400}) {
        const int32_t row = settings.ScrollRows(page);
        if (row < 0 || row > page)
            Fail("the cue row %d of a page of %d rows", row, page);
    }
}

bool SameSettings(const CPlayListSettings& a, const CPlayListSettings& b)
{
    return a.takeGpi == b.takeGpi && a.lineUpGpi == b.lineUpGpi && a.lineDownGpi == b.lineDownGpi &&
           a.takeKey == b.takeKey && a.takeCtrl == b.takeCtrl && a.takeAlt == b.takeAlt && a.takeShift == b.takeShift &&
           a.cueClip == b.cueClip && a.autoPreview == b.autoPreview && a.scrollPercent == b.scrollPercent &&
           a.enablePreview == b.enablePreview && a.scrollOffset == b.scrollOffset &&
           a.defaults.effect == b.defaults.effect && a.defaults.control == b.defaults.control &&
           a.defaults.parameter == b.defaults.parameter && a.defaults.speed == b.defaults.speed &&
           a.defaults.channel == b.defaults.channel;
}

void CheckColumns(const std::string& setup, int32_t headerOffset, int32_t fontSize)
{
    std::vector<ColumnInfo> columns = orvia::playlist::StandardColumns(kChannels);
    orvia::playlist::LayOutHeadersForFont(columns, headerOffset, fontSize);
    orvia::playlist::ApplyColumnSetup(columns, setup);
    if (columns.size() < static_cast<size_t>(kStandardColumns) ||
        columns.size() > static_cast<size_t>(kStandardColumns + orvia::playlist::field::kMaxCustom))
        Fail("%zu columns after the set-up", columns.size());
    if (setup.empty())
        return;
    int32_t x = 0;
    for (const ColumnInfo& column : columns) {
        if (column.Width() < 0)
            Fail("a column of width %d", column.Width());
        if (!column.visible) {
            if (column.Width() != 0)
                Fail("a hidden column of width %d", column.Width());
            continue;
        }
        if (column.left != x)
            Fail("a visible column starts at %d, not %d", column.left, x);
        x = column.right;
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
    ByteReader in({data, size});
    const int32_t fontSize = in.Byte();
    const int32_t headerOffset = in.Byte();
    std::string setup;
    while (in.Left() > 0) {
        const uint8_t c = in.Byte();
        if (c == 0)
            break;
        setup += static_cast<char>(c);
    }
    CheckColumns(setup, headerOffset, fontSize);

    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    StoreValues(in, store);
    CPlayListSettings read;
    read.LoadSave(store, false);
    CheckSettings(read);

    // What is saved reads back the same (the line defaults are saved on
    // their own, by "set as default line").
    read.LoadSave(store, true);
    read.LoadSaveLineDefaults(store, true);
    CPlayListSettings again;
    again.LoadSave(store, false);
    if (!SameSettings(read, again))
        Fail("the saved playlist settings read back otherwise");
    return 0;
}
