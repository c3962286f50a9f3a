#pragma once

// CWaveGrid: the sheet of the Curtain and Ripple kinds: (columns + 1) x
// (rows + 1) points over the picture (point (i, j) at i (rows + 1) + j, row
// 0 the top edge), each with its distance from the grid's centre (0 at the
// centre, 1 at the corners) and a 1000-entry table of rings, from which a
// step k of the effect raises the points in concentric waves that travel
// outwards and repeat every period.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia::image {

struct WavePoint
{
    double x = 0.0, y = 0.0, z = 0.0;
    double s = 0.0, t = 0.0;
    double restX = 0.0, restY = 0.0;
    double directionX = 0.0, directionY = 0.0;
    double distance = 0.0;
};

class CWaveGrid
{
public:
    static constexpr int32_t kWaveEntries = 1000;
    // The speed that leaves a period of 0.
    static constexpr int32_t kPeriodBase = 110;

    // The grid and its rings: `cycles` rings over the distance from the
    // centre to a corner, repeating every 110 - speed steps.
    void Init(int32_t columns, int32_t rows, int32_t cycles, int32_t speed);
    // The points at rest over a picture of width x height with texture
    // extent texS x texT; the wave's height scale from its diagonal.
    void Place(double width, double height, double texS, double texT);
    // Raises the points for step k at progress p with amplitude a (k 0 is
    // the flat sheet at rest). A period of 0 or less or no cycles make no
    // wave: the sheet stays flat.
    void Raise(int32_t step, double p, int32_t amplitude);
    // Gathers the sheet towards its centre line: x (or y, `vertical`) of
    // every point scaled by 1 - p from its rest.
    void Squeeze(bool vertical, double p);

    int32_t Columns() const { return m_columns; }
    int32_t Rows() const { return m_rows; }
    int32_t Period() const { return m_period; }
    WavePoint& At(int32_t i, int32_t j) { return m_points[Index(i, j)]; }
    const WavePoint& At(int32_t i, int32_t j) const { return m_points[Index(i, j)]; }
    const std::vector<WavePoint>& Points() const { return m_points; }

private:
    size_t Index(int32_t i, int32_t j) const
    {
        return static_cast<size_t>(i) * static_cast<size_t>(m_rows + 1) + static_cast<size_t>(j);
    }

    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_cycles = 0;
    int32_t m_period = 0;
    double m_amplitudeScale = 0.0;
    std::vector<WavePoint> m_points;
    std::array<double, kWaveEntries> m_wave{};
};

} // namespace orvia::image
