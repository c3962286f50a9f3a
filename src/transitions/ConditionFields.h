#pragma once

// What the condition panels show of a condition: the display names of the
// match kinds and check types (a combo box's item index is the field's
// value) and which of a panel's controls a condition's settings enable.

#include <cstdint>

class CTransitionCondition;

namespace orvia::conditions {

// The panels' field codes.
enum class ConditionField : int32_t
{
    Host = 1,
    InternalCount = 2,
    ContentBox = 3,
    CompareCombo = 4,
    NameInternal = 5,
    Changed = 7,
    NotChanged = 8,
    ContentInternal = 9,
    ContentExternal = 10,
    Anything = 11,
    Nothing = 12,
};

inline constexpr int32_t kMatchKindCount = 5;
inline constexpr int32_t kCheckTypeCount = 5;

// "Exact Match", "Begins With", "Ends With", "Contains", "Does Not
// Contain"; empty for another value.
const char* GetMatchKindName(int32_t kind);
// "Scene Name", "Active Transition Name", "Node Name", "Template Name",
// "Scene Description"; empty for another value.
const char* GetCheckTypeName(int32_t type);

// Whether the condition's panel enables (or shows) the control of the code;
// true for a code its kind does not decide.
bool IsFieldEnabled(const CTransitionCondition& condition, ConditionField field);

} // namespace orvia::conditions
