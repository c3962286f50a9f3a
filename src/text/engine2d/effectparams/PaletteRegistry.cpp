#include "text/engine2d/effectparams/PaletteRegistry.h"

#include "core/types/AnchorInformation.h"
#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryStore.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"

#include <QTemporaryDir>

#include <optional>

namespace orvia {

namespace {

const QString kPalettesKey = QStringLiteral("Palettes");
constexpr int32_t kFacePalette = 0;
constexpr int32_t kEdgePalette = 1;
// Palettes 2 to 6 are stored as "Palette 3" to "Palette 7".
constexpr int32_t kPaletteNameOffset = 1;
// The values of one stored anchor.
constexpr int32_t kAnchorValues = 5;
// "Percentage" keeps the anchor's position in thousandths.
constexpr double kPercentageScale = 1000.0;

QString TwoDigits(int32_t number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The palette's name below "Palettes".
QString PaletteName(int32_t palette)
{
    if (palette == kFacePalette)
        return QStringLiteral("Face");
    if (palette == kEdgePalette)
        return QStringLiteral("Edge");
    if (palette > kEdgePalette && palette < CPaletteRegistry::kPalettes)
        return QStringLiteral("Palette %1").arg(palette + kPaletteNameOffset);
    return {};
}

std::optional<uint32_t> ReadWord(const RegKey& key, const QString& name)
{
    const CRegistryStore::Value* value = key.FindValue(name);
    if (!value || value->type != CRegistryStore::ValueType::Dword)
        return std::nullopt;
    return static_cast<uint32_t>(value->number);
}

void SetWord(RegKey& key, const QString& name, uint32_t value)
{
    key.SetValue(name, CRegistryStore::Value::FromDword(value));
}

bool WriteEntry(RegKey& key, const ROVUColorGradient::Entry& stored)
{
    SetWord(key, QStringLiteral("bSolidColor"), stored.solid);
    if (stored.solid) {
        SetWord(key, QStringLiteral("RGBcolor"), stored.color);
        SetWord(key, QStringLiteral("Transp"), static_cast<uint32_t>(stored.alpha));
        return true;
    }
    SetWord(key, QStringLiteral("DrawCase"), static_cast<uint32_t>(stored.drawingCase));
    for (int32_t anchor = 0; anchor < kAnchorCount; ++anchor) {
        const AnchorInformation& a = stored.anchors[static_cast<size_t>(anchor)];
        RegKey& anchorKey = key.FindOrCreateChild(QStringLiteral("Anchor") + TwoDigits(anchor));
        SetWord(anchorKey, QStringLiteral("AnchorColor"), a.Color());
        SetWord(anchorKey, QStringLiteral("AnchorTransp"), static_cast<uint32_t>(a.alpha));
        SetWord(anchorKey, QStringLiteral("Percentage"),
                static_cast<uint32_t>(static_cast<int64_t>(a.position * kPercentageScale)));
        SetWord(anchorKey, QStringLiteral("bColor2Buddy"), a.tie != 0 ? 1 : 0);
        SetWord(anchorKey, QStringLiteral("bOn"), a.inUse != 0 ? 1 : 0);
    }
    return true;
}

// True when all five values of the anchor were there.
bool ReadAnchor(const RegKey& key, AnchorInformation& a)
{
    int32_t present = 0;
    if (const auto v = ReadWord(key, QStringLiteral("AnchorColor"))) {
        a.SetColor(*v);
        ++present;
    }
    if (const auto v = ReadWord(key, QStringLiteral("AnchorTransp"))) {
        a.alpha = static_cast<int32_t>(*v);
        ++present;
    }
    if (const auto v = ReadWord(key, QStringLiteral("Percentage"))) {
        // Unsigned thousandths, read as they stand: a value beyond 1000 stays
        // beyond the far end here; the ramp drawing and the colour picker
        // hold a position on its side when they use it.
        a.position = static_cast<float>(static_cast<double>(*v) / kPercentageScale);
        ++present;
    }
    if (const auto v = ReadWord(key, QStringLiteral("bColor2Buddy"))) {
        a.tie = *v == 1 ? 1 : 0;
        ++present;
    }
    if (const auto v = ReadWord(key, QStringLiteral("bOn"))) {
        a.inUse = *v == 1 ? 1 : 0;
        ++present;
    }
    return present == kAnchorValues;
}

bool ReadEntry(RegKey& key, ROVUColorGradient& palettes, int32_t palette, int32_t entry)
{
    const ROVUColorGradient::Entry* stored = palettes.GetEntry(palette, entry);
    if (!stored)
        return false;
    const std::optional<uint32_t> solid = ReadWord(key, QStringLiteral("bSolidColor"));
    if (solid.value_or(0) != 0) {
        const std::optional<uint32_t> color = ReadWord(key, QStringLiteral("RGBcolor"));
        const std::optional<uint32_t> alpha = ReadWord(key, QStringLiteral("Transp"));
        palettes.SetPaletteEntryColor(palette, entry, color.value_or(stored->color),
                                      alpha ? static_cast<int32_t>(*alpha) : stored->alpha);
        return true;
    }
    AnchorRamp ramp = stored->anchors;
    bool lastAnchorWhole = false;
    for (int32_t anchor = 0; anchor < kAnchorCount; ++anchor)
        lastAnchorWhole = ReadAnchor(key.FindOrCreateChild(QStringLiteral("Anchor") + TwoDigits(anchor)),
                                     ramp[static_cast<size_t>(anchor)]);
    // A gradient only when the entry says so: one without its solid flag
    // keeps its kind.
    if (solid)
        palettes.SetPaletteEntryAnchors(palette, entry, ramp.data());
    return lastAnchorWhole;
}

// Every value of `source` and of its subkeys set in `target`.
void MergeInto(RegKey& target, const RegKey& source)
{
    for (const RegKey::NamedValue& value : source.Values())
        target.SetValue(value.name, value.value);
    for (const RegKey& child : source.Children())
        MergeInto(target.FindOrCreateChild(child.Name()), child);
}

} // namespace

template <class Work>
bool CPaletteRegistry::WithPalettesTree(Work&& work)
{
    const std::optional<RegKey> stored = m_store.GetKey(kPalettesKey);
    RegKey tree = stored ? *stored : RegKey(kPalettesKey);
    const bool result = work(tree);
    if (!stored || !(tree == *stored))
        m_store.ReplaceKey(kPalettesKey, tree);
    return result;
}

bool CPaletteRegistry::ProcessPaletteIn(RegKey& tree, ROVUColorGradient& palettes, int32_t palette, bool read)
{
    const QString name = PaletteName(palette);
    if (name.isEmpty())
        return false;
    RegKey& paletteKey = tree.FindOrCreateChild(name);
    bool result = false;
    for (int32_t entry = 0; entry < kStoredEntries; ++entry) {
        const QString entryName = QStringLiteral("Entry") + TwoDigits(entry);
        const bool existed = paletteKey.FindChild(entryName) != nullptr;
        RegKey& entryKey = paletteKey.FindOrCreateChild(entryName);
        if (!read) {
            const ROVUColorGradient::Entry* stored = palettes.GetEntry(palette, entry);
            result = stored && WriteEntry(entryKey, *stored);
        } else {
            result = existed && ReadEntry(entryKey, palettes, palette, entry);
        }
    }
    return result;
}

bool CPaletteRegistry::ProcessAllPalettes(ROVUColorGradient& palettes, bool read)
{
    return WithPalettesTree([&](RegKey& tree) {
        bool result = false;
        for (int32_t palette = 0; palette < kPalettes; ++palette)
            result = ProcessPaletteIn(tree, palettes, palette, read);
        return result;
    });
}

bool CPaletteRegistry::ProcessPalette(ROVUColorGradient& palettes, int32_t palette, bool read)
{
    if (PaletteName(palette).isEmpty())
        return false;
    return WithPalettesTree([&](RegKey& tree) { return ProcessPaletteIn(tree, palettes, palette, read); });
}

bool CPaletteRegistry::ImportPaletteFile(const QString& file)
{
    // The file is read into a store of its own, so that only its palettes
    // reach the program's settings.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    CRegistryStore read(scratch.filePath(QStringLiteral("palettes.reg")).toStdString());
    if (!read.ImportReg(file.toStdString()))
        return false;
    const std::optional<RegKey> palettes = read.GetKey(kPalettesKey);
    if (!palettes)
        return false;
    return WithPalettesTree([&](RegKey& tree) {
        MergeInto(tree, *palettes);
        return true;
    });
}

} // namespace orvia
