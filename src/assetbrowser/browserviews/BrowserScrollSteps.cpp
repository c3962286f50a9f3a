#include "assetbrowser/browserviews/BrowserScrollSteps.h"

#include <QAbstractSlider>
#include <QApplication>

#include <algorithm>
#include <cstdlib>

namespace orvia::assetbrowser {

namespace {
constexpr int kBrowserWheelNotch = 120;
} // namespace

int32_t BrowserScrollTarget(int action, int32_t value, int32_t position, int32_t page, int32_t maximum, int32_t bottom)
{
    int32_t target = value;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        target = value - 1;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        target = value + 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        target = value - std::min(page, value);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        target = value + std::min(page, maximum - value);
        break;
    case QAbstractSlider::SliderToMinimum:
        target = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        target = bottom;
        break;
    case QAbstractSlider::SliderMove:
        target = position;
        break;
    default:
        return -1;
    }
    return std::clamp(target, 0, std::max(0, maximum));
}

int32_t BrowserWheelTarget(int delta, int32_t value, int32_t page, int32_t maximum)
{
    if (delta == 0)
        return -1;
    int32_t step = std::abs(delta) * QApplication::wheelScrollLines() / kBrowserWheelNotch;
    if (step <= 0)
        step = page;
    if (delta > 0)
        step = -step;
    const int32_t position = std::clamp(value + step, 0, std::max(0, maximum));
    return position == value ? -1 : position;
}

} // namespace orvia::assetbrowser
