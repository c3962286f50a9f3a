#pragma once

// The text rules every transition condition shares: how a names text splits
// into tokens, how a "Field{Node}" token names a template field of a node,
// and how a condition's value is compared with a scene's value.
//
// Match kinds: 0 exact, 1 begins with, 2 ends with, 3 contains, 4 does not
// contain; any other kind never matches. Comparisons ignore case and
// white space at both ends.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

namespace orvia::conditions {

inline constexpr int32_t kMatchExact = 0;
inline constexpr int32_t kMatchBeginsWith = 1;
inline constexpr int32_t kMatchEndsWith = 2;
inline constexpr int32_t kMatchContains = 3;
inline constexpr int32_t kMatchDoesNotContain = 4;

// Trigger bits of an evaluation.
inline constexpr int32_t kTriggerRead = 0x01;
inline constexpr int32_t kTriggerEvent = 0x02;
inline constexpr int32_t kTriggerUpdate = 0x04;
inline constexpr int32_t kTriggerPlay = 0x08;
inline constexpr int32_t kTriggerNetwork = 0x10;
inline constexpr int32_t kTriggerTesting = 0x20;

// The channel of the evaluation's trace lines.
inline constexpr const char* kTraceChannel = "ConditionalTransitionVerbose";

// The names text split at every ","; runs of commas give no token, and each
// token is trimmed, so a token of blanks stays as an empty token.
QStringList SplitNameTokens(const QString& names);

// A token "Field{Node}" (the first "{" and the first "}"): the node part,
// trimmed, goes to `node` and the field part, trimmed, is appended to
// `fields`; true. Otherwise false and nothing changes.
bool ParseTemplateEntry(const QString& entry, QStringList* fields, QString* node);

// The name a match kind has in trace lines ("" for an unknown kind).
const char* MatchKindName(int32_t kind);

// Compares the condition's pattern with the scene's text. An empty pattern
// is contained in every text. Writes one trace line while logging is on.
bool CompareWideStrings(int32_t kind, QString pattern, QString text);

// The narrow twin of CompareWideStrings, with one difference: an empty
// pattern is contained in no text.
bool CompareStrings(int32_t kind, std::string pattern, std::string text);

// Names of old streams wrote Field(Node) where later ones write
// Field{Node}: every "(" becomes "{" and every ")" "}".
std::string ParenthesesAsBraces(std::string text);

// The names text of a condition (narrow) as the comparisons read it.
QString NarrowToText(const std::string& text);

// Writes a trace line on the condition channel while logging is on.
void Trace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The trace line an evaluation starts with: "<what> Condition Started"
// and the trigger bits.
void TraceConditionStart(const char* what, int32_t triggerMask);

inline const char* TrueFalse(bool value)
{
    return value ? "TRUE" : "FALSE";
}

} // namespace orvia::conditions
