#include "core/types/PolyGlyph.h"

TTPolyGlyph::TTPolyGlyph(const TTPolyGlyph& other)
    : m_Verticies(other.m_Verticies),
      m_nContourCount(other.m_nContourCount),
      m_Contours(other.m_Contours),
      m_dwFlags(other.m_dwFlags),
      m_nReserved0(other.m_nReserved0),
      m_nTotalPointCount(other.m_nTotalPointCount),
      m_nReserved1(other.m_nReserved1),
      m_fXMax(other.m_fXMax),
      m_fXMin(other.m_fXMin),
      m_fYMax(other.m_fYMax),
      m_fYMin(other.m_fYMin)
{
    RebaseContours(&other.m_Verticies);
}

TTPolyGlyph& TTPolyGlyph::operator=(const TTPolyGlyph& other)
{
    if (this != &other) {
        TTPolyGlyph copy(other);
        m_Verticies = std::move(copy.m_Verticies);
        m_Contours = std::move(copy.m_Contours);
        // The moved contours still point at the copy's array.
        RebaseContours(&copy.m_Verticies);
        m_nContourCount = copy.m_nContourCount;
        m_dwFlags = copy.m_dwFlags;
        m_nReserved0 = copy.m_nReserved0;
        m_nTotalPointCount = copy.m_nTotalPointCount;
        m_nReserved1 = copy.m_nReserved1;
        m_fXMax = copy.m_fXMax;
        m_fXMin = copy.m_fXMin;
        m_fYMax = copy.m_fYMax;
        m_fYMin = copy.m_fYMin;
    }
    return *this;
}

void TTPolyGlyph::RebaseContours(const VertexArray* from)
{
    for (int32_t i = 0; i < m_Contours.GetSize(); ++i) {
        TTPolyContour& contour = m_Contours.ElementAt(i);
        if (contour.GetVerticies() == from)
            contour.SetVerticies(&m_Verticies);
    }
}
