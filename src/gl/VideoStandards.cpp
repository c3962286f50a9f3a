#include "gl/VideoStandards.h"

#include <mutex>

namespace {

struct BuiltInRow
{
    const char* name;
    const char* label;
    int width;
    int height;
    int numerator;
    int denominator;
    float rate;
};

constexpr float kNtscRate = 29.97f;
constexpr float kNtscDoubleRate = 59.94f;

// Row 22 is the initial user resolution; CS_USER() answers the current one.
constexpr BuiltInRow kRows[kBuiltInStandardCount] = {
    {"NTSC601", "   D1 525", 720, 486, 9, 10, kNtscRate},
    {"PAL601", "   D1 625", 720, 576, 1067, 1000, 25.0f},
    {"NTSC_16x9", "   16:9 525", 720, 486, 12, 10, kNtscRate},
    {"PAL_16x9", "   16:9 625", 720, 576, 1422, 1000, 25.0f},
    {nullptr, nullptr, 720, 576, 14, 10, 25.0f},
    {nullptr, "   1080i / 60", 1920, 1080, 1, 1, 30.0f},
    {"HD1080I_60M", "   1080i / 59.94", 1920, 1080, 1, 1, kNtscRate},
    {"HD1080I_50", "   1080i / 50", 1920, 1080, 1, 1, 25.0f},
    {nullptr, "   720p / 60", 1280, 720, 1, 1, 60.0f},
    {"HD720P_60M", "   720p / 59.94", 1280, 720, 1, 1, kNtscDoubleRate},
    {nullptr, "   720p / 50", 1280, 720, 1, 1, 50.0f},
    {nullptr, "   720p / 30", 1280, 720, 1, 1, 30.0f},
    {nullptr, "   720p / 25", 1280, 720, 1, 1, 25.0f},
    {nullptr, "   720p / 24", 1280, 720, 1, 1, 24.0f},
    {nullptr, "   1080p / 60", 1920, 1080, 1, 1, 60.0f},
    {nullptr, "   1080p / 59.94", 1920, 1080, 1, 1, kNtscDoubleRate},
    {nullptr, "   1080p / 50", 1920, 1080, 1, 1, 50.0f},
    {nullptr, "   1080p / 30", 1920, 1080, 1, 1, 30.0f},
    {nullptr, "   1080p / 25", 1920, 1080, 1, 1, 25.0f},
    {"HD1080 24P/SF", "   1080p / 24", 1920, 1080, 1, 1, 24.0f},
    {nullptr, nullptr, 2048, 1556, 1, 1, 24.0f},
    {nullptr, nullptr, 3840, 2160, 1, 1, 24.0f},
    {"CS_USER", nullptr, 640, 486, 1, 1, kNtscRate},
    {"WEBTVMSTV", nullptr, 640, 480, 1, 1, kNtscRate},
};

// The constructor arguments of row i (every origin is 0, 0).
#define ORVIA_ROW_ARGS(i)                                                                  \
    kRows[i].width, kRows[i].height, kRows[i].numerator, kRows[i].denominator, 0, 0, kRows[i].rate

bool IsRow(int row)
{
    return row >= 0 && row < kBuiltInStandardCount;
}

std::mutex g_userMutex;
constinit CS g_user(ORVIA_ROW_ARGS(kUserStandardRow));

} // namespace

constinit const CS NTSC601(ORVIA_ROW_ARGS(0));
constinit const CS PAL601(ORVIA_ROW_ARGS(1));
constinit const CS NTSC_16x9(ORVIA_ROW_ARGS(2));
constinit const CS PAL_16x9(ORVIA_ROW_ARGS(3));
constinit const CS HD1080I_60M(ORVIA_ROW_ARGS(6));
constinit const CS HD1080I_50(ORVIA_ROW_ARGS(7));
constinit const CS HD720P_60M(ORVIA_ROW_ARGS(9));
constinit const CS HD1080_24PSF(ORVIA_ROW_ARGS(19));
constinit const CS WEBTVMSTV(ORVIA_ROW_ARGS(23));

std::optional<CS> BuiltInStandard(int row)
{
    if (!IsRow(row))
        return std::nullopt;
    if (row == kUserStandardRow)
        return CS_USER();
    return CS(ORVIA_ROW_ARGS(row));
}

const char* BuiltInStandardName(int row)
{
    return IsRow(row) ? kRows[row].name : nullptr;
}

const char* BuiltInStandardLabel(int row)
{
    return IsRow(row) ? kRows[row].label : nullptr;
}

CS CS_USER()
{
    std::lock_guard lock(g_userMutex);
    return g_user;
}

void SetCS_USER(int width, int height, float frameRate)
{
    std::lock_guard lock(g_userMutex);
    g_user = CS(width, height, 1, 1, 0, 0, frameRate);
}

bool GetStandardNumberSize(int number, int& width, int& height, const CS* user)
{
    // Rasters of the numbers 0 to 8; 6 is taken from the user standard.
    static constexpr int kSizes[9][2] = {
        {720, 486}, {720, 576}, {1920, 1080}, {1280, 720}, {2048, 1556},
        {3840, 2160}, {0, 0}, {720, 486}, {720, 576},
    };
    if (number < 0 || number > 8)
        return false;
    if (number == 6) {
        const CS standard = user ? *user : CS_USER();
        width = standard.width;
        height = standard.height;
        return true;
    }
    width = kSizes[number][0];
    height = kSizes[number][1];
    return true;
}

#undef ORVIA_ROW_ARGS
