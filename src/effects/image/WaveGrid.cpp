#include "effects/image/WaveGrid.h"

#include <algorithm>
#include <cmath>

namespace orvia::image {

namespace {

constexpr double kWaveTwoPi = 6.283185307179586;
constexpr double kWaveStep = 0.001001001001001001; // 1 / 999
constexpr float kCornerScale = 1.41414f;
constexpr double kDiagonalShare = 0.06666666666666667;
constexpr double kHeightShare = 0.25;
constexpr int32_t kLastWave = 999;

} // namespace

void CWaveGrid::Init(int32_t columns, int32_t rows, int32_t cycles, int32_t speed)
{
    m_columns = std::max(columns, 1);
    m_rows = std::max(rows, 1);
    m_cycles = cycles;
    m_period = kPeriodBase - speed;
    m_points.assign(static_cast<size_t>(m_columns + 1) * static_cast<size_t>(m_rows + 1), WavePoint{});
    const int32_t centreColumn = m_columns / 2;
    const int32_t centreRow = m_rows / 2;
    for (int32_t i = 0; i <= m_columns; ++i) {
        for (int32_t j = 0; j <= m_rows; ++j) {
            WavePoint& point = At(i, j);
            const float fx = static_cast<float>(i - centreColumn) / static_cast<float>(m_columns);
            const float fy = static_cast<float>(j - centreRow) / static_cast<float>(m_rows);
            const double dist = std::sqrt(static_cast<double>(fx) * fx + static_cast<double>(fy) * fy);
            if (dist > 0.0) {
                point.directionX = fx / dist;
                point.directionY = fy / dist;
            }
            point.distance = std::min(dist * kCornerScale, 1.0);
        }
    }
    for (int32_t k = 0; k < kWaveEntries; ++k)
        m_wave[static_cast<size_t>(k)] = 0.5 - 0.5 * std::cos((1.0 - k * kWaveStep) * m_cycles * kWaveTwoPi);
}

void CWaveGrid::Place(double width, double height, double texS, double texT)
{
    m_amplitudeScale = std::sqrt(width * width + height * height) * kDiagonalShare;
    for (int32_t i = 0; i <= m_columns; ++i) {
        for (int32_t j = 0; j <= m_rows; ++j) {
            WavePoint& point = At(i, j);
            const double u = static_cast<double>(i) / m_columns;
            const double v = static_cast<double>(j) / m_rows;
            point.x = u * width - width / 2.0;
            point.y = (static_cast<double>(m_rows - j) / m_rows) * height - height / 2.0;
            point.z = 0.0;
            point.s = u * texS;
            point.t = v * texT;
            point.restX = point.x;
            point.restY = point.y;
        }
    }
}

void CWaveGrid::Raise(int32_t step, double p, int32_t amplitude)
{
    const int32_t period = Period();
    const bool wave = step != 0 && period > 0 && m_cycles > 0;
    if (wave && step > period)
        step %= period;
    for (WavePoint& point : m_points) {
        point.x = point.restX;
        point.y = point.restY;
        point.z = 0.0;
        if (!wave)
            continue;
        const double e = 1.0 - static_cast<int32_t>(point.distance * kWaveEntries) * kWaveStep;
        double u = static_cast<double>(step) / m_cycles / m_period;
        if (u <= 0.0)
            u = 0.0;
        u += e;
        if (u >= 1.0)
            u = 2.0 - u;
        const int32_t index = std::clamp(static_cast<int32_t>(u * kLastWave), 0, kLastWave);
        point.z = amplitude * p * kHeightShare * m_wave[static_cast<size_t>(index)] * ((e + 1.0) * 0.5) *
                  m_amplitudeScale;
    }
}

void CWaveGrid::Squeeze(bool vertical, double p)
{
    for (WavePoint& point : m_points) {
        if (vertical)
            point.y = (1.0 - p) * point.restY;
        else
            point.x = (1.0 - p) * point.restX;
    }
}

} // namespace orvia::image
