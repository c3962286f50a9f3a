#pragma once

// IQuickTimeAtomic: the QuickTime interface with every call run under its
// critical section, one call of the process at a time. A caller that needs a
// sequence of calls uninterrupted (the decoder around one frame) holds the
// section with Lock and Unlock; its calls meanwhile take it again.

#include "media/quicktime/CriticalSection.h"
#include "media/quicktime/QuickTime.h"

namespace orvia::qt {

class IQuickTimeAtomic : public IQuickTime, public ICriticalSection
{
public:
    explicit IQuickTimeAtomic(IQuickTimeLayer& layer) : IQuickTime(layer) {}

#define ORVIA_QT_CALL(result, name, params, args, failure) result name params override;
#define ORVIA_QT_VOID_CALL(name, params, args) void name params override;
#include "media/quicktime/QuickTimeCalls.def"
#undef ORVIA_QT_CALL
#undef ORVIA_QT_VOID_CALL
};

} // namespace orvia::qt
