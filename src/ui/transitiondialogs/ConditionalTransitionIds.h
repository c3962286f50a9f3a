#pragma once

// The control IDs of the rules editor "Conditional Transition".

#include <cstdint>

namespace orvia::ui::rules::ids {

inline constexpr int32_t kRuleList = 5492;
inline constexpr int32_t kRuleName = 5502;
inline constexpr int32_t kTriggerUpdate = 4310;
inline constexpr int32_t kTriggerEvent = 4311;
inline constexpr int32_t kTriggerRead = 4312;
inline constexpr int32_t kTriggerPlay = 4313;
inline constexpr int32_t kTriggerNetwork = 4314;
inline constexpr int32_t kNetworkSimple = 4315;
inline constexpr int32_t kNetworkComplex = 4316;
inline constexpr int32_t kHost = 5515;
inline constexpr int32_t kAllFrameBuffers = 5567;
inline constexpr int32_t kStopOnResponse = 4287;
inline constexpr int32_t kAddRule = 5488;
inline constexpr int32_t kDuplicateRule = 5513;
inline constexpr int32_t kRemoveRule = 5489;
inline constexpr int32_t kRuleUp = 5490;
inline constexpr int32_t kRuleDown = 5491;
inline constexpr int32_t kTestRule = 5403;
inline constexpr int32_t kTestAll = 5404;
inline constexpr int32_t kConditionType = 5494;
inline constexpr int32_t kConditionList = 5493;
inline constexpr int32_t kAddCondition = 5495;
inline constexpr int32_t kDuplicateCondition = 5514;
inline constexpr int32_t kRemoveCondition = 5496;
inline constexpr int32_t kConditionUp = 5497;
inline constexpr int32_t kConditionDown = 5498;
inline constexpr int32_t kConditionArea = 4294;
inline constexpr int32_t kIf = 5499;
inline constexpr int32_t kEffectIn = 5503;
inline constexpr int32_t kEffectOut = 5504;
inline constexpr int32_t kUpdateIn = 5507;
inline constexpr int32_t kUpdateOut = 5508;
inline constexpr int32_t kElse = 5500;
inline constexpr int32_t kElseEffectIn = 5505;
inline constexpr int32_t kElseEffectOut = 5506;
inline constexpr int32_t kElseUpdateIn = 5509;
inline constexpr int32_t kElseUpdateOut = 5510;
inline constexpr int32_t kImmediate = 5501;
inline constexpr int32_t kImmediateIn = 5511;
inline constexpr int32_t kImmediateOut = 5512;
inline constexpr int32_t kClose = 5570;
inline constexpr int32_t kSave = 5571;
inline constexpr int32_t kLoad = 5572;

// The test results dialog.
inline constexpr int32_t kResultsText = 4335;

} // namespace orvia::ui::rules::ids
