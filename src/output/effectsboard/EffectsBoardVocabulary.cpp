#include "output/effectsboard/EffectsBoardVocabulary.h"

#include "core/types/VideoFormatCodes.h"

#include <array>

namespace orvia {

namespace {

struct VexoCodeGeometry
{
    int32_t code;
    int32_t totalLines;
    int32_t samplesPerLine;
    bool interlaced;
};

// Codes whose timing the board reports; the others give no line counts.
constexpr std::array<VexoCodeGeometry, 23> kVexoGeometry = {{
    {525, 525, 858, true}, {625, 625, 864, true},
    {523, 0, 0, false}, {524, 0, 0, false}, {529, 0, 0, false}, {624, 0, 0, false}, {626, 0, 0, false},
    {150, 1125, 2640, true}, {159, 1125, 2200, true}, {160, 1125, 2200, true},
    {223, 1125, 2750, false}, {224, 1125, 2750, false}, {225, 1125, 2640, false},
    {229, 1125, 2200, false}, {230, 1125, 2200, false},
    {350, 750, 1980, false}, {359, 750, 1650, false}, {360, 750, 1650, false},
    {323, 750, 4125, false}, {324, 750, 4125, false}, {325, 750, 0, false}, {329, 750, 0, false},
    {330, 750, 0, false},
}};

struct VexoWordCode
{
    int32_t word;
    int32_t code;
};

// Words to codes; the first entry of each code is the word it maps back to.
constexpr std::array<VexoWordCode, 13> kVexoWordCodes = {{
    {528, 525}, {0, 525}, {785, 625}, {1, 625}, {530, 159}, {2, 159}, {547, 359}, {3, 359},
    {274, 160}, {291, 360}, {786, 150}, {803, 350}, {1586, 225},
}};
constexpr std::array<VexoWordCode, 2> kVexoFilmWordCodes = {{{1842, 224}, {2098, 223}}};

} // namespace

bool GetVexoStandardInfo(int32_t code, VexoStandardInfo* info)
{
    for (const VexoCodeGeometry& entry : kVexoGeometry) {
        if (entry.code != code)
            continue;
        if (info) {
            const bool sd = IsSDFormatCode(code);
            info->width = FormatCodeLineWidth(code);
            info->height = sd ? (code / 100 == 5 ? 486 : 576) : (Is1080Format(code) ? 1080 : 720);
            info->totalLines = entry.totalLines;
            info->samplesPerLine = entry.samplesPerLine;
            info->frameRate = FormatCodeFrameRate(code);
            info->interlaced = entry.interlaced;
            info->hd = IsHDFormatCode(code);
            info->linesPerField = sd ? 2 : 1;
        }
        return true;
    }
    return false;
}

int32_t BoardCodeFromStandardWord(int32_t word)
{
    for (const VexoWordCode& entry : kVexoWordCodes)
        if (entry.word == word)
            return entry.code;
    for (const VexoWordCode& entry : kVexoFilmWordCodes)
        if (entry.word == word)
            return entry.code;
    return -1;
}

int32_t StandardWordFromBoardCode(int32_t code)
{
    for (const VexoWordCode& entry : kVexoWordCodes)
        if (entry.code == code)
            return entry.word;
    for (const VexoWordCode& entry : kVexoFilmWordCodes)
        if (entry.code == code)
            return entry.word;
    return -1;
}

int32_t VexoBytesPerPixel(int32_t pixelFormat)
{
    switch (pixelFormat) {
    case 0: case 17: case 22: return 4;
    case 1: return 3;
    case 2: case 3: case 4: case 16: case 21: case 64: case 513: return 2;
    case 23: return 6;
    case 128: case 129: return 8;
    case 260: case 261: case 512: return 1;
    default: return 0;
    }
}

bool IsVexoNativeFormat(int32_t pixelFormat)
{
    switch (pixelFormat) {
    case 16: case 17: case 21: case 260: case 261: case 512: case 513: return true;
    default: return false;
    }
}

int32_t BoardGenlockFromSystem(int32_t source)
{
    switch (source) {
    case 0: return 0;
    case 1: return 2;
    case 3: return 3;
    case 4: return 1;
    default: return -1;
    }
}

int32_t SystemGenlockFromBoard(int32_t source)
{
    switch (source) {
    case 0: return 0;
    case 2: return 1;
    case 3: return 3;
    case 1: return 4;
    default: return -1;
    }
}

QString GetVexoModelName(uint32_t boardId)
{
    if (boardId == kVexoBoardId)
        return QStringLiteral("Vexo");
    if (boardId == kVexo2BoardId)
        return QStringLiteral("Vexo2");
    return QStringLiteral("Unknown");
}

QString GetVexoObjectName(int32_t type)
{
    switch (type) {
    case 1: case 2: return QStringLiteral("Vexo Clip");
    case 4: case 6: case 7: case 8: return QStringLiteral("Vexo Video Mix");
    case 5: return QStringLiteral("Vexo DVE");
    case 21: return QStringLiteral("Vexo Audio Mix");
    default: return QStringLiteral("Vexo Stream");
    }
}

} // namespace orvia
