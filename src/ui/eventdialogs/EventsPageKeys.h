#pragma once

// CEventsPageKeys: the owner's side of the "Events" page. It fills the
// page's loop and pause values from the keys of the chosen events node at
// the current frame, and writes the keys again when the page reports a
// change:
//  - the loop that covers the frame, keyed at its end frame as the events
//    node keeps loops: "LoopEnabled" (15), "LoopFrames" (19, end minus
//    start) and "LoopIterations" (20, the largest double while
//    endless). A loop whose end moves leaves its old keys behind no more:
//    they are deleted. A loop whose start is not before its end is refused
//    ("Looping Error!"); one that overlaps another loop asks whether the
//    other is overwritten (its keys deleted) or the edit dropped. The events
//    node is extended to cover the loop.
//  - the pause at the current frame: "PauseEnabled" (21), "PauseType" (22)
//    and "PauseTimeout" (23, the GPI for a GPI pause), as step keys; the
//    events node is extended to a pause after its end.
// Each change is one undo step of the document (and a deleted overlapping
// loop one more).
// Without a chosen events node the values stay the page's own and nothing
// is written. User-interface thread only.

#include <cstdint>
#include <memory>
#include <optional>

class CLoopPropPage;
class CNode;
class CTimelineDoc;
class CUndoModKF;

class CEventsPageKeys
{
public:
    // Listens to the page (its change and node handlers) while it lives.
    CEventsPageKeys(CLoopPropPage* page, CTimelineDoc* document);
    ~CEventsPageKeys();
    CEventsPageKeys(const CEventsPageKeys&) = delete;
    CEventsPageKeys& operator=(const CEventsPageKeys&) = delete;

private:
    // The page shows another node or frame: its values follow the keys.
    void Load(CNode* node, int32_t frame);
    void LoadLoop(CNode& node, int32_t frame);
    void LoadPause(CNode& node, int32_t frame);
    // A change code of the page.
    void OnChange(int32_t code);
    bool WriteLoop(CNode& node, int32_t code);
    // Asks about each loop that overlaps start..end; Yes deletes its keys.
    // False when the operator keeps one.
    bool ClearOverlaps(CNode& node, int32_t start, int32_t end);
    bool WritePause(CNode& node, int32_t frame, int32_t code);
    // Into the document's undo history when the edit changed the node.
    void Keep(std::unique_ptr<CUndoModKF> undo);
    void Announce(CNode& node, uint32_t hint);

    CLoopPropPage* m_page;    // not owned
    CTimelineDoc* m_document; // not owned
    CNode* m_node = nullptr;  // the events node shown, or null
    int32_t m_frame = 0;
    // The frame the shown loop's keys lie at, when it has keys.
    std::optional<int32_t> m_loopKeyFrame;
};
