#include "core/types/DrawingParameters.h"

CDrawingParameters::CDrawingParameters()
    : m_nColorResolution(24),
      m_dwFlags(0),
      m_hTerminationEvent(nullptr),
      m_pMessageWindow(nullptr),
      m_hMessageWindow(0),
      m_dBackgroundAlpha(1.0),
      m_dForegroundAlpha(1.0),
      m_dAddedAnimationAngle(0.0),
      m_vAddedAnimationAxis(0.0, 0.0, 1.0),
      m_dCurrentAnimationTime(0.0),
      m_dFrameDecayFactor(0.0)
{
}

CDrawingParameters::~CDrawingParameters() = default;
