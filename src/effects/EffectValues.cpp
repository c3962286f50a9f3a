#include "effects/EffectValues.h"

#include <cmath>

namespace orvia::effects {

double RoundToDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

bool EffectValuesDiffer(float a, float b, int decimals, float tolerance)
{
    const double difference = std::fabs(RoundToDecimals(a, decimals) - RoundToDecimals(b, decimals));
    return difference > tolerance;
}

} // namespace orvia::effects
