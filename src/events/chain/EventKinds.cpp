#include "events/chain/EventKinds.h"

#include <array>

namespace orvia::events {

namespace {

struct KindName
{
    int32_t kind;
    const char* name;
};

constexpr std::array kKindNames{
    KindName{kActivation, "Activation"},
    KindName{kUpdateDBLink, "Update DB Link"},
    KindName{kGlobalActivation, "Activation (External)"},
    KindName{kMacro, "Macro"},
    KindName{kGpiOut, "GPI Out"},
    KindName{kFrameNotify, "Frame Notify"},
    KindName{kConditionalEvaluation, "Conditional Evaluation"},
    KindName{kSaveAsActivation, "Activation (Save As)"},
    KindName{kTimer, "Timer"},
    KindName{kNetworkActivation, "Activation (Network)"},
    KindName{kDataCommand, "Data Command"},
};

constexpr std::array kTriggerNames{
    "Always",     "Keyframe",       "Before Keyframe", "End of Data", "On MoveEnd",
    "On MoveFirst", "On MoveHome",  "On MoveLast",     "On MoveNext", "On MovePrevious",
    "On Refresh", "On Update",      "On Display",      "On Clear",    "On StopRepeat",
};
static_assert(kTriggerNames.size() == kLastTrigger + 1);

} // namespace

QString GetEventKindName(int32_t kind)
{
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind) {
            return QString::fromLatin1(entry.name);
        }
    }
    return QStringLiteral("Unknown");
}

int32_t GetEventKindFromName(const QString& name)
{
    for (const KindName& entry : kKindNames) {
        if (name == QLatin1String(entry.name)) {
            return entry.kind;
        }
    }
    return kUnknownKind;
}

QString GetTriggerName(int32_t trigger)
{
    if (trigger < 0 || trigger > kLastTrigger) {
        return {};
    }
    return QString::fromLatin1(kTriggerNames[static_cast<size_t>(trigger)]);
}

bool IsEventKind(int32_t kind)
{
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind) {
            return true;
        }
    }
    return false;
}

} // namespace orvia::events
