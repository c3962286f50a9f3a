#pragma once

// The kinds of playback event and their triggers, by number as message
// files store them, and their names both ways.

#include <QString>

#include <cstdint>

namespace orvia::events {

enum EventKind : int32_t {
    kActivation = 1,
    kUpdateDBLink = 2,
    kGlobalActivation = 3,
    kMacro = 4,
    kGpiOut = 5,
    kFrameNotify = 6,
    kConditionalEvaluation = 7,
    kSaveAsActivation = 8,
    kTimer = 9,
    // There is no kind 10.
    kNetworkActivation = 11,
    kDataCommand = 12,
    // What GetEventKindFromName answers for a name it does not know.
    kUnknownKind = 13,
};

enum Trigger : int32_t {
    kTriggerAlways = 0,
    kTriggerKeyframe = 1,
    kTriggerBeforeKeyframe = 2,
    kLastTrigger = 14,
};

// "Activation" ... "Data Command"; "Unknown" for any other number.
QString GetEventKindName(int32_t kind);
// The kind of a name; kUnknownKind for a name that names none.
int32_t GetEventKindFromName(const QString& name);
// "Always", "Keyframe", ... "On StopRepeat"; empty above 14 and below 0.
QString GetTriggerName(int32_t trigger);
// Whether the number names a kind that has a class.
bool IsEventKind(int32_t kind);

} // namespace orvia::events
