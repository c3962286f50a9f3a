#pragma once

// IMacroShotBox: the macro shot box as the macro entry points reach it: the
// recording it keeps (whether one runs, stopping it, appending a recorded
// line) and the objects that listen to what is recorded. The shot box
// publishes itself as the IMacroShotBox service when it is first shown and
// withdraws before it is destroyed; at most one exists. Without it nothing
// is recorded and the listeners cannot be added.
//
// Implemented by: src/macros/shotbox/MacroShotBox.h (CMacroShotBox).

#include <QString>

#include <cstdint>

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {
class IMacroDispatchLink;
}

namespace orvia::macros {

class IMacroShotBox
{
public:
    virtual ~IMacroShotBox() = default;
    virtual bool IsRecording() const = 0;
    virtual void StopRecording() = 0;
    // Appends the line (its line break included) to the recording: 0,
    // kMacroNotRecording, or kMacroExecuting while a macro executes.
    virtual int32_t AppendRecordedLine(const QString& line) = 0;
    // 0, or kMacroInvalidItem when the listener is listed already (or, on
    // removal, is not).
    virtual int32_t AddRecordListener(automation::IMacroDispatchLink& link, CDispatchObject& object) = 0;
    virtual int32_t RemoveRecordListener(automation::IMacroDispatchLink& link) = 0;
};

} // namespace orvia::macros
