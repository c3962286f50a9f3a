#include "objects2d/spacing/SpacingAreaMemory.h"

namespace orvia {

CSpacingAreaMemory::Area CSpacingAreaMemory::MarginArea(const Raster& raster)
{
    const double w = raster.width;
    const double h = raster.height;
    return {0.05 * w, w - 0.05 * w, 0.05 * h, h - 0.05 * h};
}

bool CSpacingAreaMemory::IsEmpty(const Area& area)
{
    return area[1] - area[0] == 0.0 || area[3] - area[2] == 0.0;
}

CSpacingAreaMemory::Area CSpacingAreaMemory::DefaultArea(const std::optional<Raster>& raster, bool force)
{
    if (!raster)
        return m_area;
    // A remembered raster without size cannot be scaled from.
    const bool scalable = m_raster.width > 0 && m_raster.height > 0;
    if (!force && !IsEmpty(m_area) && scalable && !(*raster == m_raster)) {
        const double sx = static_cast<double>(raster->width) / m_raster.width;
        const double sy = static_cast<double>(raster->height) / m_raster.height;
        m_area = {m_area[0] * sx, m_area[1] * sx, m_area[2] * sy, m_area[3] * sy};
        m_raster = *raster;
    }
    if (force || IsEmpty(m_area) || !scalable) {
        m_area = MarginArea(*raster);
        m_raster = *raster;
    }
    return m_area;
}

void CSpacingAreaMemory::Remember(const Area& area, const Raster& raster)
{
    m_area = area;
    m_raster = raster;
}

} // namespace orvia
