#pragma once

// The macro host's list of dispatch links: automation objects that hold
// recorded state (a scene's pending key-frame edits) and want to hear when
// macro recording starts and stops. A linked object is held with one
// reference by the host, which calls SetRecording on every link when
// recording starts and before it stops, and OnRecordLine with each line it
// records.
//
// Results are 0 on success or a script error code: 0xA001F201 no script
// engine, 0xA001F203 the engine is not ready, 0xA001F210 no macro shot box,
// 0xA001F200 the object is in the list already (or, on removal, is not).
//
// Implemented by: the macro host (waits for the macros subsystem); until it
// installs itself every link fails with 0xA001F201.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

class IMacroDispatchLink
{
public:
    virtual ~IMacroDispatchLink() = default;
    virtual void SetRecording(bool recording) = 0;
    virtual void OnRecordLine(const QString& line) { (void)line; }
};

class IMacroDispatchLinks
{
public:
    static constexpr int32_t kNoScriptEngine = static_cast<int32_t>(0xA001F201u);

    virtual ~IMacroDispatchLinks() = default;
    // `object` is the link's automation object, which the host keeps one
    // reference on while linked.
    virtual int32_t AddMacroDispatchLink(IMacroDispatchLink& link, CDispatchObject& object) = 0;
    virtual int32_t RemoveMacroDispatchLink(IMacroDispatchLink& link) = 0;
};

inline int32_t AddMacroDispatchLink(IMacroDispatchLink& link, CDispatchObject& object)
{
    IMacroDispatchLinks* host = Service<IMacroDispatchLinks>();
    return host ? host->AddMacroDispatchLink(link, object) : IMacroDispatchLinks::kNoScriptEngine;
}

inline int32_t RemoveMacroDispatchLink(IMacroDispatchLink& link)
{
    IMacroDispatchLinks* host = Service<IMacroDispatchLinks>();
    return host ? host->RemoveMacroDispatchLink(link) : IMacroDispatchLinks::kNoScriptEngine;
}

} // namespace orvia::automation
