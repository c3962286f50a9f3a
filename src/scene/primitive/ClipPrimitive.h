#pragma once

// CClipPrimitive: a video clip of an external clip device on the timeline
// of a message (type 14, "Clip", render category 64). It draws nothing; it
// holds the clip's description (CClipData) and drives the device through
// it: cue the clip, play it, stop it, and hand over to the next clip of the
// scene's clip chain when it ends.
//
// Active or not is the node's "Transparency" key at the node's first frame
// (100 inactive, anything else active); an inactive clip plays nothing and
// its plays report success.
//
// The three load options pack into one stored option word: bit 0 "Always
// Load Clip", bit 1 NOT "Display First Frame On Load", bit 2 "Display Black
// On Load" (so the default options store 0). The two display options
// exclude each other.
//
// Threads: the user-interface thread (automation, canvas view) and playout
// threads (the scene's per-frame cue) call in; device calls may block on the
// device. A failed cue on a playout thread is reported through the prompt
// service without waiting for an answer, so the play goes on. The fields
// carry no lock: the cue bookkeeping is atomic, the rest is written by the
// user-interface thread while the scene is not on air.

#include "platform/ipc/NamedEvent.h"
#include "scene/ports/ClipRole.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/Primitive.h"

#include <atomic>
#include <cstdint>

class CClipPrimitive : public CPrimitive, public orvia::IClipRole, public orvia::IClipSceneRole
{
public:
    static constexpr uint32_t kRecordVersion = 2;
    // Option word bits.
    static constexpr uint32_t kOptionAlwaysLoad = 0x1;
    static constexpr uint32_t kOptionNoFirstFrame = 0x2;
    static constexpr uint32_t kOptionBlackOnLoad = 0x4;
    // The named property that carries the clip's file.
    static constexpr const char* kClipFileProperty = "_Clip Path And File";

    CClipPrimitive();
    // A clip made from a clip description, as the canvas takes a clip given
    // to it: a clip that runs to its end gets the output's frame rate (whole
    // frames a second) as its duration; the player channel is the device's.
    explicit CClipPrimitive(const CClipData& clip);
    ~CClipPrimitive() override;

    static void RegisterType();

    const CClipData& GetClip() const { return m_clip; }
    void SetClip(const CClipData& clip) { m_clip = clip; }

    bool GetAlwaysLoadClip() const { return m_alwaysLoad; }
    void SetAlwaysLoadClip(bool on) { m_alwaysLoad = on; }
    bool GetDisplayFirstFrameOnLoad() const { return m_firstFrameOnLoad; }
    void SetDisplayFirstFrameOnLoad(bool on);
    bool GetDisplayBlackOnLoad() const { return m_blackOnLoad; }
    void SetDisplayBlackOnLoad(bool on);
    uint32_t GetOptionWord() const;
    void SetOptionWord(uint32_t word);
    bool IsPreloaded() const { return m_preloaded; }
    bool IsCued() const { return m_cued.load(); }
    CClipPrimitive* GetNextClipPrimitive() const { return m_nextClip.load(); }

    // Cues the device unless cued already; true while cued.
    bool CueClip();
    // Clears the cue and stops the device; the stop's result.
    bool ResetCue();
    // Plays at `frame`; true at once for an inactive clip or a preloaded
    // clip whose player is still busy.
    bool Play(int32_t frame);
    // Plays `count` frames from `inPoint` (-1: the clip's own), with Play's guards.
    bool PlayFrom(int32_t inPoint, int32_t count);
    // Cues at max(0, current - *frame) frames into the clip and sets *frame
    // to the frame at which the clip then ends (out - in + current + 1).
    bool LoadCurrent(int32_t* frame, int32_t current);
    // Takes the play state of the scene for the events path, and makes the
    // clip's start and stop events once: auto-reset, unsignalled, local
    // events named "ClipStart" and "ClipStop" followed by the clip's address
    // ("%p"), for the playout that waits on them.
    void PrepareEvents(void* ignored);
    // The playout's cue at a timeline frame; a failed cue is reported once
    // per frame and node position, through the prompt service.
    void CueAtFrame(void* ignored, const int32_t* frame, void* ignoredToo);

    // The internal clip player (ClipInternalPlayer.cpp): a board clip on a
    // node may move to it while the board's port is offline and the
    // internal player's plug-in is loaded.
    bool CanUseInternalPlayer();
    // Loads the clip into the internal player and names the node "<name>
    // (Internal)"; the document's internal-player node takes "<name>
    // (FB<n>)" after the clip's output and moves to the clip's start. S_OK
    // at once when the scene holds that node already; the device's failure
    // otherwise.
    orvia::HRESULT MakeInternalClip();
    static constexpr const char* kInternalSuffix = "(Internal)";

    // The clip's file through the named property "_Clip Path And File".
    QString GetClipFileProperty();
    bool SetClipFileProperty(const QString& path);

    // ---- IClipRole ----
    bool PlaysOnBoardClipPlayer() const override;
    int32_t GetClipChannel() const override { return m_channel; }
    void SetNextClip(CPrimitive* next) override;
    void PreCue() override;
    void CueAt(int32_t frame) override;

    // ---- IClipSceneRole ----
    void StopAtEnd() override;

    // ---- CPrimitive ----
    bool Activate(int32_t frame) override;
    bool OnActivationEnd(int32_t argument) override;
    void Serialize(CArchive& ar) override;
    uint32_t GetFlags() const override { return 0; }
    bool IsAttributeAvailable(int32_t id, const QString* name) const override;
    void SetVisible(bool visible, int32_t flags) override;
    bool IsVisible() override;
    bool IsClip() const override { return true; }
    // `record` is a CClipData that receives a copy.
    bool GetClipData(void* record) override;
    QString GetOwnerDescription() const override;
    void Refresh() override;

private:
    // The device still plays the preloaded clip: plays and cues wait for it.
    bool PreloadedAndBusy() const;
    void ReportCueFailure();
    void TakePreloadFromPlayer();
    void MakeEvent(orvia::NamedEvent& event, const char* prefix) const;

    CClipData m_clip;
    std::atomic<CClipPrimitive*> m_nextClip{nullptr}; // not owned
    bool m_playStateCopy = false;
    bool m_eventsPrepared = false;
    std::atomic<int32_t> m_lastCuedFrame{-1};
    std::atomic<int32_t> m_lastCuedStart{-1};
    bool m_alwaysLoad = false;
    bool m_firstFrameOnLoad = true;
    bool m_blackOnLoad = false;
    bool m_preloaded = false;
    int32_t m_channel = 1;
    std::atomic<bool> m_cued{false};
    // Closed with the clip.
    orvia::NamedEvent m_startEvent;
    orvia::NamedEvent m_stopEvent;
};
