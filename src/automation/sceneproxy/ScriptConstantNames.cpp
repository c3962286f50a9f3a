#include "automation/sceneproxy/ScriptConstantNames.h"

#include <array>
#include <cstddef>

namespace orvia::automation {

namespace {

template <size_t N>
const char* ScriptConstantAt(const std::array<const char*, N>& names, int32_t value)
{
    return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)] : nullptr;
}

constexpr std::array<const char*, 24> kScriptAttributeNames = {
    "kfXPos", "kfYPos", "kfZPos", "kfXRot", "kfYRot", "kfZRot", "kfXScale", "kfYScale",
    "kfZScale", "kfXCenter", "kfYCenter", "kfZCenter", "kfRGBADiffuse", "kfFocus", "kfShine", "kfLoopEnabled",
    "kfTransp", "kfEffectPct", "kfUnused", "kfLoopFrames", "kfLoopIterations", "kfPauseEnabled", "kfPauseType",
    "kfPauseTimeout"};
constexpr std::array<const char*, 7> kScriptInterpolationNames = {
    "kfLinear", "kfSpline", "kfJump", "kfEaseIn", "kfEaseOut", "kfEaseInOut", "kfEaseOutIn"};
constexpr std::array<const char*, 2> kScriptOffsetModeNames = {"soAbsolute", "soRelative"};
constexpr std::array<const char*, 25> kScriptObjectTypeNames = {
    "otText", "otCrawl", "otRoll", "otTypeOn", "otClock", "otTimer", "otImage", "otBkgCentered", "otBkgSizeToFit",
    "otQuelta", "otVaranoxMsg", "ot3DObj", "otTimerUp", "otTimerDown", "otMovie", "ot3DTemplate", "otSplineWnd",
    "ot3DRoll", "ot3DCrawl", "ot3DTypeOn", "ot3DPlugin", "otPhotoshopLayers", "otAutoSpacing", "otDataObject",
    "otPicture"};
constexpr std::array<const char*, 11> kScriptEraseModeNames = {
    "EraseTextActiveWindow", "EraseAllText", "EraseScene", "EraseAllOutput", "EraseActiveOutput", "EraseOutput1",
    "EraseOutput2", "EraseOutput3", "EraseOutput4", "EraseTemplatesLeaveText", "EraseScenes"};
constexpr std::array<const char*, 4> kScriptPlayOutputNames = {"PlayPreview", "PlayOutput", "PlayOutputAll",
                                                               "PlayOutputCurrentFrame"};
constexpr std::array<const char*, 2> kScriptPlayWaitNames = {"PlayImmediate", "PlayWait"};
constexpr std::array<const char*, 2> kScriptRollDirectionNames = {"BottomToTop", "TopToBottom"};
constexpr std::array<const char*, 2> kScriptCrawlDirectionNames = {"RightToLeft", "LeftToRight"};

} // namespace

const char* GetKeyFrameAttributeName(int32_t value) { return ScriptConstantAt(kScriptAttributeNames, value); }
const char* GetInterpolationName(int32_t value) { return ScriptConstantAt(kScriptInterpolationNames, value); }
const char* GetOffsetModeName(int32_t value) { return ScriptConstantAt(kScriptOffsetModeNames, value); }
const char* GetObjectTypeName(int32_t value) { return ScriptConstantAt(kScriptObjectTypeNames, value); }
const char* GetEraseModeName(int32_t value) { return ScriptConstantAt(kScriptEraseModeNames, value); }
const char* GetPlayOutputName(int32_t value) { return ScriptConstantAt(kScriptPlayOutputNames, value); }
const char* GetPlayWaitName(int32_t value) { return ScriptConstantAt(kScriptPlayWaitNames, value); }
const char* GetRollDirectionName(int32_t value) { return ScriptConstantAt(kScriptRollDirectionNames, value); }
const char* GetCrawlDirectionName(int32_t value) { return ScriptConstantAt(kScriptCrawlDirectionNames, value); }

} // namespace orvia::automation
