#include "macros/site/ScriptPrelude.h"

#include "automation/appproxies/EventMatchTypes.h"
#include "automation/elements/ElementKinds.h"
#include "automation/sceneproxy/ScriptConstantNames.h"
#include "platform/dispatch/DispatchException.h"

#include <array>

namespace orvia::macros {

namespace {

using PreludeNameOfValue = const char* (*)(int32_t);

constexpr int32_t kShortcutModifierCount = 8;
constexpr std::array<const char*, kShortcutModifierCount> kShortcutModifierNames = {
    "", "scCtrl", "scAlt", "scCtrlAlt", "scShift", "scCtrlShift", "scAltShift", "scCtrlAltShift"};

constexpr int32_t kShortcutCtrl = 0x1;
constexpr int32_t kShortcutAlt = 0x2;
constexpr int32_t kShortcutShift = 0x4;

// The thirteen tables in the order the prelude writes them.
constexpr std::array<PreludeNameOfValue, 13> kPreludeTables = {
    &ShortcutModifierName,
    &automation::GetKeyFrameAttributeName,
    &automation::GetInterpolationName,
    &automation::GetOffsetModeName,
    &automation::GetObjectTypeName,
    &automation::GetEraseModeName,
    &automation::GetPlayOutputName,
    &automation::GetPlayWaitName,
    &automation::GetPrimitiveTypeName,
    &automation::GetElementKindName,
    &automation::GetRollDirectionName,
    &automation::GetCrawlDirectionName,
    &automation::MatchTypeName,
};

struct PreludeErrorConstant
{
    const char* name;
    HRESULT code;
};

constexpr std::array<PreludeErrorConstant, 6> kPreludeErrors = {{
    {"eorvErrAbort", eorvErrAbort},
    {"eorvErrFileNotFound", eorvErrFileNotFound},
    {"eorvErrInvalidItem", eorvErrInvalidItem},
    {"eorvErrNotEnoughValues", eorvErrNotEnoughValues},
    {"eorvErrInvalidArgument", eorvErrInvalidArgument},
    {"eorvErrOutOfMemory", eorvErrOutOfMemory},
}};

constexpr const char* kPreludeActiveCanvas =
    "Function ActiveCanvas\r\nSet ActiveCanvas = Orvia.ActiveCanvas\r\nEnd Function\r\n";

} // namespace

const char* ShortcutModifierName(int32_t mask)
{
    if (mask < 0 || mask >= kShortcutModifierCount)
        return nullptr;
    return kShortcutModifierNames[static_cast<size_t>(mask)];
}

const char* GetShortcutConstantName(bool ctrl, bool alt, bool shift)
{
    return ShortcutModifierName((ctrl ? kShortcutCtrl : 0) | (alt ? kShortcutAlt : 0) | (shift ? kShortcutShift : 0));
}

QString BuildPreludeText()
{
    QString text;
    for (const PreludeNameOfValue nameOf : kPreludeTables) {
        for (int32_t value = 0;; ++value) {
            const char* name = nameOf(value);
            if (!name)
                break;
            if (*name)
                text += QString::asprintf("Public Const %s = %d\r\n", name, value);
        }
    }
    for (const PreludeErrorConstant& error : kPreludeErrors)
        text += QString::asprintf("Public Const %s = &H%X\r\n", error.name, static_cast<uint32_t>(error.code));
    text += QLatin1String(kPreludeActiveCanvas);
    return text;
}

} // namespace orvia::macros
