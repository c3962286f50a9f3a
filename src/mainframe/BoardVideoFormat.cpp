#include "mainframe/BoardVideoFormat.h"

#include "gl/VideoStandards.h"
#include "platform/registry/RegistryStore.h"

namespace orvia {

namespace {

constexpr float kBoardFormatLowestRate = 15.0f;
constexpr float kBoardFormatHighestRate = 60.0f;
constexpr uint32_t kBoardFormatLargestAspect = 2000;
constexpr uint32_t kBoardFormatLargestMinimum = 2000;
constexpr int32_t kBoardFormatPalLines = 625;
constexpr float kBoardFormatPalRateBelow = 29.0f;
constexpr float kBoardFormatHdInterlacedUpTo = 59.0f;

std::optional<uint32_t> BoardFormatDword(const CRegistryStore& store, const QString& key, const char* name)
{
    const std::optional<CRegistryStore::Value> value = store.GetValue(key, QString::fromLatin1(name));
    if (!value || value->type != CRegistryStore::ValueType::Dword)
        return std::nullopt;
    return static_cast<uint32_t>(value->number);
}

// A DWORD within 1 to `largest`, else the default.
int BoardFormatBounded(const CRegistryStore& store, const QString& key, const char* name, uint32_t largest,
                       int current)
{
    const std::optional<uint32_t> value = BoardFormatDword(store, key, name);
    return value && *value > 0 && *value <= largest ? static_cast<int>(*value) : current;
}

} // namespace

QString BoardRecordKey(int32_t board)
{
    return QStringLiteral("Board Configs\\Board%1").arg(board);
}

std::optional<BoardVideoFormat> ReadBoardVideoFormat(const CRegistryStore& store, int32_t board, const CS& start,
                                                     const BoardRasterLimits& limits)
{
    const QString key = BoardRecordKey(board);
    // The board's key also keeps the output table's values: it holds a
    // video format once a raster size was written into it.
    if (!store.GetValue(key, QStringLiteral("VIDEOREZ X")) && !store.GetValue(key, QStringLiteral("VIDEOREZ Y")))
        return std::nullopt;
    BoardVideoFormat format;
    CS& standard = format.standard;
    standard = start;
    standard.width = BoardFormatBounded(store, key, "VIDEOREZ X", static_cast<uint32_t>(limits.width), start.width);
    standard.height =
        BoardFormatBounded(store, key, "VIDEOREZ Y", static_cast<uint32_t>(limits.height), start.height);
    if (const std::optional<CRegistryStore::Value> fps = store.GetValue(key, QStringLiteral("FPS"));
        fps && fps->type == CRegistryStore::ValueType::String) {
        bool ok = false;
        const float rate = fps->text.trimmed().toFloat(&ok);
        if (ok && rate >= kBoardFormatLowestRate && rate <= kBoardFormatHighestRate)
            standard.frameRate = rate;
    }
    standard.aspectNumerator =
        BoardFormatBounded(store, key, "ASPECT X", kBoardFormatLargestAspect, start.aspectNumerator);
    standard.aspectDenominator =
        BoardFormatBounded(store, key, "ASPECT Y", kBoardFormatLargestAspect, start.aspectDenominator);
    // A minimum may be 0.
    if (const std::optional<uint32_t> x = BoardFormatDword(store, key, "MIN X"); x && *x <= kBoardFormatLargestMinimum)
        standard.originX = static_cast<int>(*x);
    if (const std::optional<uint32_t> y = BoardFormatDword(store, key, "MIN Y"); y && *y <= kBoardFormatLargestMinimum)
        standard.originY = static_cast<int>(*y);
    if (const std::optional<uint32_t> aspect = BoardFormatDword(store, key, "PIXEL ASPECT FOR GRAPHICS IMPORT"))
        format.importPixelAspect = static_cast<int32_t>(*aspect);
    if (const std::optional<uint32_t> conversion = BoardFormatDword(store, key, "AUTO STDS CONV"))
        format.autoConversion = static_cast<int32_t>(*conversion);
    return format;
}

bool WriteBoardVideoFormat(CRegistryStore& store, int32_t board, const CS& standard, int32_t importPixelAspect,
                           int32_t autoConversion, const QString& description)
{
    const QString key = BoardRecordKey(board);
    if (!store.KeyExists(key) && !store.CreateKey(key))
        return false;
    // QString::asprintf formats in the C locale whatever the program's is.
    const double aspect = standard.aspectDenominator != 0
                              ? static_cast<double>(standard.aspectNumerator) / standard.aspectDenominator
                              : 0.0;
    bool ok = store.SetString(key, QStringLiteral("PIX ASPECT"), QString::asprintf("%-9.3f", aspect));
    ok = store.SetDword(key, QStringLiteral("VIDEOREZ X"), static_cast<uint32_t>(standard.width)) && ok;
    ok = store.SetDword(key, QStringLiteral("VIDEOREZ Y"), static_cast<uint32_t>(standard.height)) && ok;
    ok = store.SetString(key, QStringLiteral("FPS"), QString::asprintf("%-5.2f", static_cast<double>(standard.frameRate))) &&
         ok;
    ok = store.SetDword(key, QStringLiteral("ASPECT X"), static_cast<uint32_t>(standard.aspectNumerator)) && ok;
    ok = store.SetDword(key, QStringLiteral("ASPECT Y"), static_cast<uint32_t>(standard.aspectDenominator)) && ok;
    ok = store.SetDword(key, QStringLiteral("MIN X"), static_cast<uint32_t>(standard.originX)) && ok;
    ok = store.SetDword(key, QStringLiteral("MIN Y"), static_cast<uint32_t>(standard.originY)) && ok;
    ok = store.SetDword(key, QStringLiteral("PIXEL ASPECT FOR GRAPHICS IMPORT"), static_cast<uint32_t>(importPixelAspect)) &&
         ok;
    ok = store.SetDword(key, QStringLiteral("AUTO STDS CONV"), static_cast<uint32_t>(autoConversion)) && ok;
    ok = store.SetString(key, QStringLiteral("DESCRIP"), description) && ok;
    return ok;
}

CS BuiltInBoardStandard(BoardFamily family, int32_t lineCount, float frameRate, bool wideCanvas)
{
    if (family == BoardFamily::Hd)
        return frameRate <= kBoardFormatHdInterlacedUpTo ? HD1080I_60M : HD720P_60M;
    const bool pal = family == BoardFamily::OlderSd ? lineCount == kBoardFormatPalLines
                                                    : frameRate < kBoardFormatPalRateBelow;
    if (pal)
        return wideCanvas ? PAL_16x9 : PAL601;
    return wideCanvas ? NTSC_16x9 : NTSC601;
}

} // namespace orvia
