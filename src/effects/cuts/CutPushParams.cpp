#include "effects/cuts/CutPushParams.h"

namespace orvia {

CCutPushParams::CCutPushParams()
    : CCutDirectedParams(QStringLiteral("Push"), {QStringLiteral("Upper Left"), QStringLiteral("Left"), QStringLiteral("Lower Left"), QStringLiteral("Up"), QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Down"), QStringLiteral("Upper Right"), QStringLiteral("Right"), QStringLiteral("Lower Right")}, kDefaultDirection)
{
}

} // namespace orvia
