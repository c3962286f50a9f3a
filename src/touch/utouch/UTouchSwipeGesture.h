#pragma once

// CUTouchSwipeGesture: a stroke from touch-down to lift-off classified into
// one of eight compass directions ("N" up, "E" right, "S", "W" and the four
// between), and marked "…Flick" when it lasted at most 750 ms. A lift-off
// more than 2,500 ms after its touch-down is no swipe. Each direction owns a
// sector of π/4 centred on its bearing (a bearing on a bound falls into the
// sector before it); a stroke of no length counts as "N".

#include "touch/utouch/UTouchGesture.h"

namespace orvia::touch {

class CUTouchSwipeGesture final : public CUTouchGesture
{
public:
    static constexpr uint32_t kFlickMilliseconds = 750;
    static constexpr uint32_t kSwipeMilliseconds = 2500;

    CUTouchSwipeGesture(float originX, float originY) : CUTouchGesture(originX, originY) {}

    bool Process(const UTouchRecord& record, uint32_t tick) override;
    QString GetName() const override;

    // The direction code of a bearing (radians from up towards right, 0 to
    // 2π): 1 "NE", 2 "NW", 3 "N", 4 "W", 5 "E", 6 "SE", 7 "SW", 8 "S".
    static int32_t DirectionOfBearing(double bearing);
    // The name of a direction code (a flick adds 8); empty for another.
    static QString DirectionName(int32_t code);

private:
    int32_t m_direction = 0;
};

} // namespace orvia::touch
