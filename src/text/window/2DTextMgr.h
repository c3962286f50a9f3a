#pragma once

// C2DTextMgr: draws the dynamic text of a text window on air (a text, crawl
// or roll window whose text is dynamic) through vertex buffers instead of
// text blocks. It keeps one or more C2DTextVBO per text region, places each
// new buffer next to the text already held, moves a view offset across them
// frame by frame and field by field, deletes buffers that have scrolled out
// of view (re-basing the coordinates so that they stay small however long
// the crawl runs), and can loop the content without a gap.
//
// Threads: the playout thread renders (ComputeOffset, then the drawing)
// while the user-interface or remote-control thread updates, flushes and
// sets the pause and rate. `m_csContent` (re-entrant) guards the buffer
// map, the pending list, the offset, the two boxes and the motion flags;
// every reader and writer of them takes it. The end event is raised after
// the lock is left, so that the command it runs may come back here.
//
// Results are HRESULT words (0 success).

#include "text/window/BBox2D.h"

#include "platform/dispatch/Variant.h"
#include "render/ports/TextQuadSource.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class C2DTextVBO;
class CWindow2D;

class C2DTextMgr
{
public:
    using HRESULT = orvia::HRESULT;

    enum State : int32_t { kIdle = 0, kRunning = 1, kStopping = 2 };
    enum Operation : int32_t { kReplace = 1, kAppend = 2 };
    // The command event sent when the content has passed.
    static constexpr int32_t kEndEvent = 80;

    // The view offset. It is summed in double precision so that a crawl
    // stays on its ideal linear path to the sub-pixel over long runs (float
    // steps would drift by a hundredth of a pixel within a few hundred fields).
    struct Offset
    {
        double x = 0.0;
        double y = 0.0;
    };

    // `owner` is tested by every operation that needs it; `quads` gives the
    // buffers their text (both not owned, may be null).
    C2DTextMgr(CWindow2D* owner, orvia::ITextQuadSource* quads);
    C2DTextMgr(const C2DTextMgr&) = delete;
    C2DTextMgr& operator=(const C2DTextMgr&) = delete;
    virtual ~C2DTextMgr();

    // Starts the manager on the window's current text.
    HRESULT GetProjection();
    // Loads one region (or all with -1) into new buffers and places them.
    HRESULT UpdateRegion(int32_t region, int32_t operation, const std::vector<orvia::TextTrigger>* triggers);
    // Takes ownership of the buffer.
    HRESULT Place(C2DTextVBO* vbo, int32_t operation, const std::vector<orvia::TextTrigger>* triggers,
                  const Offset* appendPos);
    HRESULT Replace(int32_t key, C2DTextVBO* vbo);
    HRESULT Append(int32_t key, C2DTextVBO* vbo, const Offset* appendPos);
    void BeginBatch();
    bool IsBatching() const { return m_bBatching.load(); }
    bool FlushPending();

    HRESULT Render(int32_t frame, int32_t field);
    // Advances the offset: 1 when the content must also be drawn behind its
    // end (the looping seam), else 0; E_POINTER without owner or node;
    // E_FAIL without an animation state in percent mode.
    HRESULT ComputeOffset(int32_t frame, int32_t field);
    Offset GetAppendPos();
    Offset GetAppendPosFor(const C2DTextVBO* vbo, const Offset* appendPos);
    HRESULT WrapOffset(Offset* out);
    int32_t OffsetDeletedVBO(C2DTextVBO* deleted, C2DTextVBO* next);
    HRESULT ResetDynamicBounds();
    HRESULT Flush(bool all);
    void Clear();
    void Reset();
    void Remove(int32_t key);

    CBBox2D GetVisibleRect();
    bool GetProjectionRect(CBBox2D* out) const;
    // -1 while running: stop at the end of this frame and go idle.
    void SetPause(int32_t frames);
    void SetRate(double rate);
    // The rate of a speed command (0 to 10, clamped).
    void SetSpeed(int64_t speed);
    double GetRate() const;
    int32_t GetPauseCount() const;
    bool IsRunning() const { return m_nState.load() == kRunning; }
    bool IsIdle() const { return m_nState.load() == kIdle; }
    int32_t GetState() const { return m_nState.load(); }
    // Arms the end event (the loop command while no seam shows).
    void ArmEndEvent();
    HRESULT RaiseEndEvent();

    // Snapshots for the drawing and for tests.
    Offset GetOffset() const;
    CBBox2D GetDynamicBox() const;
    bool IsSeamActive() const;
    bool IsPercentMode() const;
    size_t CountBuffers() const;

    HRESULT Lock();
    HRESULT Unlock();
    void LogBounds(const char* name);

private:
    bool IsCrawl() const;
    bool IsRoll() const;
    bool IsForward() const;
    // The offset's step along the direction; the answer of ComputeOffset.
    HRESULT Advance(double step, bool running, bool loop, bool* raiseEnd);
    void DrawVBOs(const Offset& offset, int32_t frame, int32_t field);
    void UniteDynamic(const CBBox2D& box);
    static CBBox2D BoxOf(const C2DTextVBO& vbo, bool translated);

    CWindow2D* m_pOwner;
    orvia::ITextQuadSource* m_pQuads;
    mutable std::recursive_mutex m_csContent;   // buffers, offset, boxes, motion flags
    std::multimap<int32_t, std::unique_ptr<C2DTextVBO>> m_vbos;
    std::list<std::unique_ptr<C2DTextVBO>> m_pending;
    Offset m_offset;
    CBBox2D m_dynamicBox;
    CBBox2D m_baseBox;
    double m_dRate = 0.0;
    int32_t m_nPauseCount = -1;
    std::atomic<bool> m_bBatching{false};
    bool m_bPercentMode = true;
    bool m_bSkipFirstStep = false;
    std::atomic<int32_t> m_nState{kIdle};
    bool m_bEndEventArmed = false;
    bool m_bSeamActive = false;
};
