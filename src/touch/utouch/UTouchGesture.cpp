#include "touch/utouch/UTouchGesture.h"

namespace orvia::touch {

CUTouchGesture::CUTouchGesture(float originX, float originY)
    : m_startX(originX), m_startY(originY), m_originX(originX), m_originY(originY)
{
}

} // namespace orvia::touch
