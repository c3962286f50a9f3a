#pragma once

// CSceneElements: one play item of a frame buffer's scene manager: the scene
// it plays (owned), the item's play state, its file identity, the canvas
// standards it was made for, its property manager, and the events that every
// change of its play state sends to the automation and plug-in side.
//
// The play state is two words of bits: the current state, which the render
// and play code read every frame, and the pending state, which requests go
// into and which is committed into the current state. Both words live in
// the scene (CSceneGraph::GetPlayStateWord / GetPendingPlayStateWord) so
// that the scene's output queries read them without reaching back here;
// this class is the only writer.
//
// Bits: 0x1 reset, 0x2 stopping, 0x4 running, 0x8 scene end, 0x10..0x1000
// one output phase at a time (0x20 effect-out through the scene's "Effect
// Out" transform, 0x100 going out, 0x400 effect-out through the output's cut
// effect), 0x2000 sticky (runs the transform-event update once committed),
// 0x4000 re-arm (requests only), 0x8000 final, 0x80000000 negative.
//
// Threads: the words are written by the thread of the scene manager that
// plays the item and by the user-interface thread (SetPlayState); readers see
// the old or the new word. The play-range flag is an atomic.

#include "gl/CS.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/ports/SceneElementsCanvas.h"
#include "scene/ports/ScenePlayEntry.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CPrimitive;
class CSceneGraph;

namespace orvia {
class IPlayItemEffect;
class IPlayItemOutput;
class IPlayRangeRing;
class ISceneManager;
class ISceneOutput;
} // namespace orvia

class CSceneElements : public orvia::ISceneElementsCanvas, public orvia::IScenePlayEntry
{
public:
    // Play-state bits.
    static constexpr uint32_t kReset = 0x1;
    static constexpr uint32_t kStopping = 0x2;
    static constexpr uint32_t kRunning = 0x4;
    static constexpr uint32_t kSceneEnd = 0x8;
    static constexpr uint32_t kEffectOutTransform = 0x20;
    static constexpr uint32_t kGoingOut = 0x100;
    static constexpr uint32_t kEffectOutCut = 0x400;
    static constexpr uint32_t kSticky = 0x2000;
    static constexpr uint32_t kRearm = 0x4000;
    static constexpr uint32_t kFinal = 0x8000;
    static constexpr uint32_t kNegative = 0x80000000u;

    // Scene events sent on play-state changes.
    static constexpr int32_t kEventRearmed = 21;
    static constexpr int32_t kEventStarted = 22;
    static constexpr int32_t kEventStopped = 23; // also the Escape
    static constexpr int32_t kEventEscapeAtEnd = 24;
    static constexpr int32_t kEventUpdateStarted = 31;
    static constexpr int32_t kEventDestroyed = 33;
    static constexpr int32_t kEventStopRequested = 45;

    // Takes the scene; the item's standard and the output's standard (kept
    // three times). `properties` becomes the scene's property manager (may
    // be null: named properties then answer false or empty).
    CSceneElements(std::unique_ptr<CSceneGraph> scene, const CS& itemStandard, const CS& outputStandard,
                   std::unique_ptr<orvia::IPropertyManager> properties);
    ~CSceneElements() override;
    CSceneElements(const CSceneElements&) = delete;
    CSceneElements& operator=(const CSceneElements&) = delete;

    CSceneGraph* GetScene() const { return m_scene.get(); }
    orvia::IPropertyManager* GetPropertyManager() const { return m_properties.get(); }

    // ---- play state ----
    // The new value of a state word after a request (the table of the
    // play-state bits; no events).
    static uint32_t UpdateStateWord(uint32_t word, uint32_t request);
    uint32_t GetCurrentState() const;
    uint32_t GetPendingState() const;
    // Changes the pending word by the request (keeping a pending sticky
    // bit); with `commit` the current word then takes the pending word and
    // the pending word drops bits 13 and 14.
    void SetPlayState(uint32_t request, bool commit) override;
    // Changes the current word by the request; the pending word drops bits 13 and 14.
    void CommitRequest(uint32_t request);
    // Commits the pending word, or sends the scene out when it asks for 0.
    void ApplyPendingState();
    // The per-frame step of the scene manager and of canvas play: whether
    // the scene still needs rendering.
    bool StepPlayState(bool applyPending);
    // Names the scene manager that plays the item; a running item tells
    // the automation side when it moves to or from an active manager.
    void SetSceneManager(orvia::ISceneManager* manager);
    orvia::ISceneManager* GetSceneManager() const { return m_sceneManager; }
    // Sends a play-state event (the serial number as its text) to the
    // timeline, the plug-ins and the automation clients, and tells the output.
    void SendSceneEvent(int32_t event) override;
    // Word 0 or the final bit.
    bool IsIdle() const;
    // The pending word is 0 (the item has been sent out) or final: an
    // "Effect Out" transition activated now switches its nodes.
    bool IsEffectIdle() const override;
    // Bit n (0..31) of the current / pending word.
    bool TestCurrentBit(int32_t bit) const { return bit >= 0 && bit < 32 && ((GetCurrentState() >> bit) & 1u) != 0; }
    bool TestPendingBit(int32_t bit) const { return bit >= 0 && bit < 32 && ((GetPendingState() >> bit) & 1u) != 0; }
    // Stopping while not going out (bit 1 without bit 8).
    bool IsStoppingInPlace() const { return TestCurrentBit(1) && !TestCurrentBit(8); }
    // The current word is neither 0 nor the negative word.
    bool HasLiveState() const { return GetCurrentState() != 0 && GetCurrentState() != kNegative; }
    bool IsPendingEmpty() const { return GetPendingState() == 0; }
    bool IsOutputEditable() const;
    bool IsEmptyIdle() const;
    void SetStopFlag(int32_t flag) { m_stopFlag = flag; }
    int32_t GetPhaseWord() const { return m_phaseWord; }

    // Process-wide option: an Escape during a scene end is sent as event 24.
    static void SetEvent24Option(bool on);

    // ---- identity and names ----
    orvia::ISceneOutput* GetFrameBuffer() const;
    void SetDefaultFrameBuffer(orvia::ISceneOutput* output);
    int32_t GetSerialNumber() const { return m_serial; }
    QString GetDescription() const;
    // The scene's message name; an empty one reads "Untitled" unless `force`
    // asks for the name as it is.
    QString GetTitle(bool force = false) const;
    bool IsPersistent() const;
    void SetFilePath(const QString& path) { m_filePath = path; }
    void SetFileNameSource(const QString& path) { m_fileNameSource = path; }
    void SetNameString(const QString& name) { m_nameString = name; }
    void SetItemTitle(const QString& title) { m_title = title; }
    // The displayed file name: with `trimmed` the last path part up to
    // ".orv", leading zeros of an all-digit name removed unless the output
    // keeps message numbers; the title when there is no source.
    QString GetFileName(bool trimmed) const;
    QString GetBareFileName() const { return m_fileNameSource; }
    QString GetDisplayName() const;
    // The same as narrow text (UTF-8).
    std::string GetDisplayNameA() const { return GetDisplayName().toStdString(); }
    QString GetItemName() const override { return GetFileName(true); }
    // IScenePlayEntry: the file's path, else the file name it was given.
    QString GetMessageFilePath() const override { return m_filePath.isEmpty() ? m_fileNameSource : m_filePath; }
    bool GetSwapUpdatePriority() const override { return m_swapUpdatePriority.load(); }
    void SetSwapUpdatePriority(bool on) override { m_swapUpdatePriority.store(on); }
    // Cleared by every SetPlayState.
    bool IsTemplateEnabled() const override { return m_templateEnabled.load(); }
    void SetTemplateEnabled(bool on) override { m_templateEnabled.store(on); }
    // Identification: 0 serial number, 1 description, 2 title, 3 file
    // name, 4 name string; other modes never match.
    bool Matches(const QString& text, int32_t mode) const;
    // 1 when the file is older than the day, 2 on that day, 3 when later,
    // when there is no path or its date cannot be read.
    int32_t CompareFileDate(int year, int month, int day) const override;

    // ---- canvas standards (ISceneElementsCanvas) ----
    uint32_t GetFlagWord() const override { return m_flagWord; }
    void SetFlagWord(uint32_t word) { m_flagWord = word; }
    bool GetStoredStandard(CS* standard) const override;
    bool GetCurrentStandard(CS* standard) const override;

    // ---- output operations ----
    // The item's event (manual reset); made on demand when `create`; with
    // `reset` an existing one is reset. Null when none.
    orvia::ThreadEvent* GetEvent(bool reset, bool create);
    bool IsPlayRangeActive() const;
    void SetPlayRangeActive();
    void ClearEntries() { m_entries.fill(0); }
    const std::array<int16_t, 8>& GetEntries() const { return m_entries; }
    void SetEntry(std::size_t index, int16_t value) { m_entries.at(index) = value; }
    bool AttachEffectOut();
    bool AttachSecondEffect();
    orvia::IPlayItemEffect* GetEffectA() const { return m_effectA; }
    // The primitive the item holds (a background while a message loads).
    void SetPrimitive(std::unique_ptr<CPrimitive> primitive);
    CPrimitive* GetPrimitive() const { return m_primitive.get(); }
    // Clears the scene, drops the primitive, names the item "Untitled".
    void Reset();
    // The ring of the play range's frames, made once and given buffers of
    // the size (4 bytes a pixel) on every call; on failure it is logged
    // ("FB", "Cannot create ring buffer for PlayRange"), dropped, and the
    // answer is null (SceneElementsRing.cpp).
    orvia::IPlayRangeRing* CreatePlayRangeRingBuffer(int32_t width, int32_t height);
    orvia::IPlayRangeRing* GetPlayRangeRingBuffer() const { return m_playRangeRing.get(); }

private:
    enum class Word { Current, Pending };
    void ChangeState(Word word, uint32_t request);
    void StoreWord(Word word, uint32_t value);
    uint32_t LoadWord(Word word) const;
    void Rearm();
    void ReportCurrentChange(uint32_t before, uint32_t request, bool wasSinglePhase);
    void SendOut();
    void FirePluginEvent(int32_t event) const;
    bool IsManagerActive() const;
    orvia::IPlayItemOutput* PlayItemOutput() const;
    void DetachEffect(orvia::IPlayItemEffect*& effect);
    bool AttachEffect(orvia::IPlayItemEffect*& slot, bool second);

    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CPrimitive> m_primitive;
    std::array<CS, 4> m_standards;
    uint32_t m_flagWord = 0;
    std::atomic<bool> m_swapUpdatePriority{false};
    std::atomic<bool> m_templateEnabled{false};
    QString m_wideStringA;
    QString m_filePath;
    QString m_nameString;
    QString m_fileNameSource;
    QString m_title = QStringLiteral("Untitled");
    std::unique_ptr<orvia::IPropertyManager> m_properties;
    int32_t m_stopFlag = 0;
    int32_t m_phaseWord = -1;
    std::array<int16_t, 8> m_entries{};
    orvia::IPlayItemEffect* m_effectA = nullptr;
    orvia::IPlayItemEffect* m_effectB = nullptr;
    std::unique_ptr<orvia::ThreadEvent> m_event;
    int32_t m_serial;
    orvia::ISceneManager* m_sceneManager = nullptr;
    std::atomic<int32_t> m_playRangeActive{0};
    std::unique_ptr<orvia::IPlayRangeRing> m_playRangeRing;
};
