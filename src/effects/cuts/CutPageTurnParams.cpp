#include "effects/cuts/CutPageTurnParams.h"

namespace orvia {

CCutPageTurnParams::CCutPageTurnParams()
    : CCutDirectedParams(QStringLiteral("Page Turn"), {QStringLiteral("Upper Left"), QStringLiteral("Left"), QStringLiteral("Lower Left"), QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Upper Right"), QStringLiteral("Right"), QStringLiteral("Lower Right")}, kDefaultDirection)
{
}

} // namespace orvia
