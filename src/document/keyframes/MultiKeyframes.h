#pragma once

// The key work behind the timeline's multiple-keyframe dialogs and its
// Modify Keyframe Attributes dialog, without widgets: keys of chosen
// attributes copied from one node over a frame range, pasted onto a node
// at a frame, moved or deleted over a range on many nodes; the ease
// choice of one key; and the word of the timeline paste's options. Every
// key change goes through the node's operations; the views hear of each
// through the notification given (hint (attribute << 16) | 11 after a key,
// 3 after a node's keys or end changed).

#include "scene/animation/KeyFrame.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class CNode;
class CSceneGraph;

namespace orvia::keyframes {

// One entry of the copied-keyframes list: the attribute and a whole copy of
// its key, the frame relative to the start of the node it came from.
struct CopiedKeyframe
{
    int32_t attribute = -1;
    KeyFrame key;
};
using CopiedKeyframeList = std::vector<CopiedKeyframe>;

using KeyNotify = std::function<void(uint32_t hint, CNode* node)>;

inline const char* const kStartAfterEndText = "Start frame must be less than or equal to end frame";
inline const char* const kNoSceneText = "Operation failed! \n(Could not acquire the scene graph)";
inline const char* const kMismatchText =
    "Some keyframe attributes will \n be lost due to node mismatch. \n\n Do you wish to proceed?";
// The end frame of the range fields without a main frame.
inline constexpr int32_t kRangeEndWithoutMainFrame = 120;

// The last frame over the scene's timeline nodes (start + length - 1);
// without any, `defaultLength` - 1, or 120 when it is negative (no main frame).
int32_t DefaultRangeEnd(const CSceneGraph* scene, int32_t defaultLength);

// ---- Copy ----
// The display names of the attributes the node animates at max(its start,
// the object's current frame), in attribute order; unnamed ones left out.
QStringList CopyAttributeNames(CNode& node);
// The list is emptied, then takes every key of the named attributes from
// `start` to `end` (absolute; a start before the node counts from its
// first frame). True when an entry was appended.
bool CopyKeys(CNode& node, int32_t start, int32_t end, const QStringList& attributes, CopiedKeyframeList& list);

// ---- Paste ----
enum class PasteOutcome {
    KeepOpen,    // nothing in the list: the dialog stays
    NoPrimitive, // nothing pasted, the dialog closes
    Declined,    // the mismatch question was not answered Yes
    Pasted,
};
struct PasteRequest
{
    CNode* target = nullptr;
    // The node the keys were copied from (names of its attributes), or null.
    CNode* source = nullptr;
    int32_t at = 0;
    bool extendEnd = true;
    // "CONFIRMONPASTEMKFS".
    bool confirmMismatch = true;
};
// The list's first key lands on frame `at`, the others keep their distance.
PasteOutcome PasteKeys(const PasteRequest& request, const CopiedKeyframeList& list, const KeyNotify& notify);

// ---- Move ----
enum class MoveMode { MoveTo, PositiveOffset, NegativeOffset };
// The mode of the combo box's text ("Move To", "Positive Offset", "Negative Offset").
MoveMode MoveModeOf(const QString& text);
// The names of the attributes every node of the scene animates at its
// start, each once (compared without case).
QStringList MoveAttributeNames(CSceneGraph& scene);
struct MoveRequest
{
    int32_t start = 0;
    int32_t end = 0;
    int32_t amount = 0;
    MoveMode mode = MoveMode::PositiveOffset;
    bool allObjects = false;
    bool extendEnd = true;
    QStringList attributes;
};
struct MoveResult
{
    bool startAfterEnd = false;
    int32_t moved = 0;
    // Keys whose new frame lies outside their node: left where they were.
    int32_t stayed = 0;
};
MoveResult MoveKeys(CSceneGraph& scene, const MoveRequest& request, const KeyNotify& notify);
// The status text for the keys a move left in place (empty for none).
QString MoveStayedText(const MoveResult& result);

// ---- Delete ----
enum class DeleteOutcome { Deleted, StartAfterEnd, NoScene };
DeleteOutcome DeleteKeys(CSceneGraph* scene, int32_t start, int32_t end, bool allObjects, const KeyNotify& notify);

// ---- one key (Modify Keyframe Attributes) ----
inline constexpr int32_t kNoEase = -1;
bool IsEaseKind(int32_t kind);
// What the dialog edits, and what it gives back.
struct KeyEdit
{
    int32_t frame = 0;
    int32_t kind = 0;
    double value = 0.0;
    int32_t easeTime = 0;
};
// The ease dialog's starting kind and time for the key.
KeyEdit EaseDialogStart(const KeyEdit& key);
// The ease dialog answered OK with `easeKind` and `easeTime`.
void ApplyEaseChoice(KeyEdit& key, int32_t easeKind, int32_t easeTime);
// The value field shows for one attribute, not "PlaybackEvent", within ±1000.
bool ShowsValueField(bool singleAttribute, const QString& name, double value);
// The edit applied to the node's key at `frame` (absolute): one attribute
// (`attribute` >= 0) or every attribute 0 to 53 keyed there (-1). A key on
// the node's first or last frame keeps its frame.
void ApplyKeyEdit(CNode& node, int32_t attribute, int32_t frame, const KeyEdit& before, const KeyEdit& after,
                  const KeyNotify& notify);

// ---- the timeline paste's options ----
inline constexpr uint32_t kPasteKeepRelative = 0x20000;
inline constexpr uint32_t kPasteMaintainStart = 0x40000;
inline constexpr uint32_t kPasteExtendEnd = 0x90000;
inline constexpr uint32_t kPasteMaxOffset = 1000;
uint32_t PasteOptionsWord(uint32_t offset, bool extendEnd, bool keepRelative, bool maintainStart);

} // namespace orvia::keyframes
