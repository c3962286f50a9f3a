#pragma once

// IQuickTimeLayer: what stands behind the QuickTime interface: one operation
// per QuickTime call the system makes (QuickTimeCalls.def). This system has
// a layer of its own over FFmpeg (CFfQuickTimeLayer); a test may put another.

#include "media/quicktime/QuickTimeTypes.h"

namespace orvia::qt {

class IQuickTimeLayer
{
public:
    virtual ~IQuickTimeLayer() = default;

#define ORVIA_QT_CALL(result, name, params, args, failure) virtual result name params = 0;
#define ORVIA_QT_VOID_CALL(name, params, args) virtual void name params = 0;
#include "media/quicktime/QuickTimeCalls.def"
#undef ORVIA_QT_CALL
#undef ORVIA_QT_VOID_CALL
};

} // namespace orvia::qt
