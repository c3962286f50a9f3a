#include "touch/utouch/UTouchSwipeGesture.h"

#include "touch/utouch/UTouchRecord.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace orvia::touch {

namespace {

constexpr double kSwipePi = 3.141592653589793;
constexpr int32_t kSwipeFlickOffset = 8;
// Moves with no touch-down before them lengthen no path past this.
constexpr size_t kSwipeMaxPathPoints = 4096;

// The sectors' lower bounds, highest first, with the direction above each.
struct SwipeSector
{
    double above;
    int32_t code;
};
constexpr std::array<SwipeSector, 8> kSwipeSectors{{
    {5.8905, 3},
    {5.1051, 2},
    {4.3197, 4},
    {3.5343, 7},
    {2.7489, 8},
    {1.9635, 6},
    {1.1781, 5},
    {0.3927, 1},
}};
constexpr int32_t kSwipeNorth = 3;

const std::array<const char*, 16> kSwipeNames{"NE",      "NW",      "N",      "W",      "E",      "SE",
                                              "SW",      "S",       "NEFlick", "NWFlick", "NFlick", "WFlick",
                                              "EFlick",  "SEFlick", "SWFlick", "SFlick"};

} // namespace

int32_t CUTouchSwipeGesture::DirectionOfBearing(double bearing)
{
    for (const SwipeSector& sector : kSwipeSectors) {
        if (bearing > sector.above)
            return sector.code;
    }
    // Also a bearing that is not a number (a stroke of no length).
    return kSwipeNorth;
}

QString CUTouchSwipeGesture::DirectionName(int32_t code)
{
    if (code < 1 || code > static_cast<int32_t>(kSwipeNames.size()))
        return {};
    return QString::fromLatin1(kSwipeNames[static_cast<size_t>(code - 1)]);
}

bool CUTouchSwipeGesture::Process(const UTouchRecord& record, uint32_t tick)
{
    const float x = record.X();
    const float y = record.Y();
    const int32_t state = record.State();
    if (state == UTouchRecord::kStateDown) {
        // Each stroke starts a path of its own.
        m_path.clear();
        m_path.emplace_back(x, y);
        m_startX = x;
        m_startY = y;
        m_startTime = tick;
        return false;
    }
    if (m_path.size() >= kSwipeMaxPathPoints)
        m_path.erase(m_path.begin(), m_path.begin() + static_cast<std::ptrdiff_t>(kSwipeMaxPathPoints / 2));
    m_path.emplace_back(x, y);
    if (state != UTouchRecord::kStateUp)
        return false;
    const uint32_t elapsed = tick - m_startTime;
    const bool flick = elapsed <= kFlickMilliseconds;
    if (elapsed > kSwipeMilliseconds) {
        m_startX = m_originX;
        m_startY = m_originY;
        m_startTime = tick;
        return false;
    }
    const double dx = static_cast<double>(x) - static_cast<double>(m_startX);
    const double dy = static_cast<double>(y) - static_cast<double>(m_startY);
    const double d = std::sqrt(dx * dx + dy * dy);
    const double sign = dx >= 0.0 ? 1.0 : -1.0;
    const double offset = dx >= 0.0 ? 0.0 : kSwipePi;
    const double bearing = std::acos(sign * dy / d) + offset;
    int32_t code = DirectionOfBearing(bearing);
    if (flick)
        code += kSwipeFlickOffset;
    m_direction = code;
    m_startX = m_originX;
    m_startY = m_originY;
    m_startTime = tick;
    return true;
}

QString CUTouchSwipeGesture::GetName() const
{
    return DirectionName(m_direction);
}

} // namespace orvia::touch
