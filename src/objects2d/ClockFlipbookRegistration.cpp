#include "objects2d/ClockFlipbookRegistration.h"

#include "objects2d/background/Background.h"
#include "objects2d/clocks/ClockTimer.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"

#include <memory>

namespace orvia {

namespace {

std::unique_ptr<CPrimitive> MakeBackground()
{
    return std::make_unique<CBackground>();
}

} // namespace

void RegisterClockFlipbookAndSpacingPrimitives()
{
    CClockTimer::RegisterType();
    CFlipbookPrimitive::RegisterType();
    CAutoSpacingPrimitive::RegisterType();
    CWindow2D::SetBackgroundMaker(&MakeBackground);
}

} // namespace orvia
