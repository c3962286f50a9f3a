#pragma once

// CPlayItem: one play item of a frame buffer's scene manager: a scene that a
// scene manager holds in its play map, with what the manager reads of it
// (its process-wide id, file path, title, GUID text, the two play-state
// words, the "_Swap Update Priority" flag) and the manager that holds it.
//
// The item owns its scene. The play-state words live in the scene (the same
// words the scene's play item, CSceneElements, keeps there), so that the
// render pass and the scene code see the state the scene managers write;
// an item without a scene keeps them itself. They are atomic: written by
// the manager and the play thread, read by every thread.
//
// Lookups (Matches) compare case-sensitively:
//   mode 0  the text read as a decimal number equals the id
//   mode 1  the scene's "_OSG Message Description"
//   mode 2  the scene's "_OSG Message Name"
//   mode 3  the file path, or the text read as a number, formatted "%08d",
//           equals the file's base name (without folder and extension)
//   mode 4  the GUID text

#include "gl/CS.h"
#include "output/scenes/PlayStates.h"
#include "platform/threads/Guarded.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/ports/ScenePlayEntry.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CPrimitive;
class CSceneGraph;

namespace orvia {

class CFrameBuffer;
class CSceneManager;
class IOutputCutEffect;

class CPlayItem : public IScenePlayEntry
{
public:
    // The play-state bits as the item's users name them (PlayStates.h).
    static constexpr uint32_t kStateReset = PlayState::kReset;
    static constexpr uint32_t kStateStopping = PlayState::kPlaying;
    static constexpr uint32_t kStateRunning = PlayState::kOnAir;
    static constexpr uint32_t kStateEnding = PlayState::kSceneEnded;
    static constexpr uint32_t kStateFinal = PlayState::kFinal;

    // Takes the scene (may be null). The id is the next of a process-wide
    // counter.
    explicit CPlayItem(std::unique_ptr<CSceneGraph> scene);
    // With the scene's own property manager, which the item then keeps
    // (a copy read with its properties); without one the installed factory
    // makes the manager.
    CPlayItem(std::unique_ptr<CSceneGraph> scene, std::unique_ptr<orvia::IPropertyManager> properties);
    ~CPlayItem() override;
    CPlayItem(const CPlayItem&) = delete;
    CPlayItem& operator=(const CPlayItem&) = delete;

    CSceneGraph* GetScene() const { return m_scene.get(); }
    int32_t GetId() const { return m_id; }

    // Texts; the file path empty means the item was never saved.
    QString GetFilePath() const;
    void SetFilePath(const QString& path);
    // IScenePlayEntry: the file path.
    QString GetMessageFilePath() const override { return GetFilePath(); }
    QString GetTitle() const;
    void SetTitle(const QString& title);
    QString GetGuidText() const;
    void SetGuidText(const QString& guid);
    // The scene's message name and description ("Untitled" without a scene).
    QString GetName() const;
    QString GetDescription() const;
    // The file name of the path as logs show it (without the folder).
    QString GetFileName() const;
    bool IsUnsaved() const { return GetFilePath().isEmpty(); }
    // The message a template message is based on (empty: none), and whether
    // the message has changes not saved yet (the document sets it).
    QString GetBasePath() const;
    void SetBasePath(const QString& path);
    bool IsModified() const { return m_modified.load(); }
    void SetModified(bool on) { m_modified.store(on); }

    // The play map key: the scene's "_OSG Scene Priority", 3 without a scene.
    int32_t GetPriority() const;
    // Whether the scene stays loaded between plays (true without a scene,
    // which nothing else can expel).
    bool IsPersistent() const;

    // Play state (PlayStates.h). SetPlayState writes the pending word; with
    // commit the current word takes it too.
    void SetPlayState(uint32_t state, bool commit) override;
    uint32_t GetPlayState() const;
    uint32_t GetPendingState() const;
    // The pending word becomes the current one.
    void CommitPending();
    // Idle: current word 0 or the final bit set.
    bool IsIdle() const;
    // The pending word is 0 (the item has been sent out) or final.
    bool IsEffectIdle() const override;
    // The event goes to the plug-ins and automation clients with the item's
    // id as its text.
    void SendSceneEvent(int32_t event) override;

    bool GetSwapUpdatePriority() const override { return m_swapUpdatePriority.load(); }
    void SetSwapUpdatePriority(bool on) override { m_swapUpdatePriority.store(on); }
    // Cleared by every SetPlayState.
    bool IsTemplateEnabled() const override { return m_templateEnabled.load(); }
    void SetTemplateEnabled(bool on) override { m_templateEnabled.store(on); }

    // The scene manager whose play map holds the item (null: none).
    CSceneManager* GetSceneManager() const { return m_manager.load(std::memory_order_acquire); }
    void SetSceneManager(CSceneManager* manager);

    // The item was the active item when it was taken off.
    bool WasActiveWhenRemoved() const { return m_removedWhileActive.load(); }
    void SetRemovedWhileActive(bool on) { m_removedWhileActive.store(on); }

    bool Matches(const QString& text, int32_t mode) const;

    // The frame buffer that keeps the item as its cached item (null: none);
    // the item tells it when it goes.
    CFrameBuffer* GetCachingBuffer() const { return m_cachingBuffer.load(); }
    void SetCachingBuffer(CFrameBuffer* buffer) { m_cachingBuffer.store(buffer); }

    // The object the item holds beside its scene (owned; null: none). A
    // deletion of the message with 0x10 lets go of it: TakeHeldObject hands
    // it over, RetireHeldObject (while a play may still draw it) keeps it
    // out of reach until the item itself goes. The item deletes what it
    // still keeps when it goes.
    CPrimitive* GetHeldObject() const { return m_held.get(); }
    void SetHeldObject(std::unique_ptr<CPrimitive> object);
    std::unique_ptr<CPrimitive> TakeHeldObject();
    void RetireHeldObject();

    // ---- on output ----
    // The item's own frame on output: 0 when it goes on air, one more after
    // every output frame it was rendered in.
    int32_t GetOutputFrame() const { return m_outputFrame.load(); }
    void AdvanceOutputFrame() { m_outputFrame.fetch_add(1); }
    void ResetOutputFrame() { m_outputFrame.store(0); }
    // Frames of the message on output: the scene's last end frame + 1 (at
    // least 1; a static scene shows one frame and holds it).
    int32_t GetPlayLength() const;
    // The frame counter of the running cut effect (-1: none).
    int32_t GetEffectFrame() const { return m_effectFrame.load(); }
    void SetEffectFrame(int32_t frame) { m_effectFrame.store(frame); }
    // The item's own outgoing cut effect (not owned; null: the output's).
    IOutputCutEffect* GetEffectOut() const { return m_effectOut.load(); }
    void SetEffectOut(IOutputCutEffect* effect) { m_effectOut.store(effect); }
    // The item's own incoming cut effect (not owned), run instead of the
    // output's while its state has bit 0x800.
    IOutputCutEffect* GetEffectIn() const { return m_effectIn.load(); }
    void SetEffectIn(IOutputCutEffect* effect) { m_effectIn.store(effect); }
    // The same, kept by the item as one of the effect's holders (its
    // scene's own effect, or the buffer's pending effect in it took over):
    // the item lets go of it when it is given another or goes itself.
    void AdoptEffectIn(std::shared_ptr<IOutputCutEffect> effect);
    void AdoptEffectOut(std::shared_ptr<IOutputCutEffect> effect);

    // The state of the item's play range: non-zero while the item plays on
    // an output (held by an output scene manager and running) or while a
    // frame-range play renders it (SetRingBufferState); 0 otherwise.
    int32_t GetRingBufferState() const;
    void SetRingBufferState(int32_t state) { m_ringBufferState.store(state); }

    // ---- the item's resolution record ----
    // The picture the message is shown at (its second resolution record):
    // the buffer's picture when the message is shown on the canvas, or what
    // its objects set. False (and `standard` untouched) before one is set.
    bool GetItemResolution(CS* standard) const;
    void SetItemResolution(const CS& standard);
    // The item's own picture (its first resolution record): the size, pixel
    // aspect, origin and rate its frame buffer answers (GetCS) while the item
    // is current, set when the item is made on the canvas, by the buffer's
    // SetResolution and by the render-context sizing (SetItemSize keeps the
    // other fields). False (and `standard` untouched) before one is set.
    bool GetItemStandard(CS* standard) const;
    void SetItemStandard(const CS& standard);
    void SetItemSize(int32_t width, int32_t height);
    // The record the message was last shown with on the canvas (its third
    // resolution record) and the path shown for it then; false (untouched)
    // before it was shown.
    bool GetShownResolution(CS* standard) const;
    void SetShownResolution(const CS& standard);
    QString GetDisplayPath() const;
    void SetDisplayPath(const QString& path);

    // Eight 16-bit status words of the message; a message shown on the
    // canvas starts with all of them clear.
    static constexpr int32_t kStatusWordCount = 8;
    uint16_t GetStatusWord(int32_t index) const;
    void SetStatusWord(int32_t index, uint16_t value);
    void ClearStatusWords();

private:
    // The scene's property manager (made by the installed factory, or none):
    // declared before the scene, so that the scene's objects give their
    // containers back before it goes.
    std::unique_ptr<orvia::IPropertyManager> m_properties;
    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CPrimitive> m_held;                  // user-interface thread
    std::vector<std::unique_ptr<CPrimitive>> m_retired; // let go while a play ran; go with the item
    const int32_t m_id;
    // The item's texts: the play threads and the user-interface thread read
    // and write each one on its own.
    orvia::Guarded<QString> m_filePath;
    orvia::Guarded<QString> m_title;
    orvia::Guarded<QString> m_guid;
    orvia::Guarded<QString> m_basePath;
    std::atomic<uint32_t> m_state{PlayState::kReset};
    std::atomic<uint32_t> m_pending{PlayState::kReset};
    std::atomic<bool> m_swapUpdatePriority{false};
    std::atomic<bool> m_templateEnabled{false};
    std::atomic<CSceneManager*> m_manager{nullptr};
    std::atomic<CFrameBuffer*> m_cachingBuffer{nullptr};
    std::atomic<bool> m_removedWhileActive{false};
    std::atomic<bool> m_modified{false};
    std::atomic<int32_t> m_outputFrame{0};
    std::atomic<int32_t> m_effectFrame{0};
    std::atomic<IOutputCutEffect*> m_effectOut{nullptr};
    std::atomic<IOutputCutEffect*> m_effectIn{nullptr};
    // The holds behind m_effectIn and m_effectOut when the item keeps them
    // (user-interface thread; drawn on the output's under its cut-effect lock).
    std::shared_ptr<IOutputCutEffect> m_keptEffectIn;
    std::shared_ptr<IOutputCutEffect> m_keptEffectOut;
    std::atomic<int32_t> m_ringBufferState{0};
    mutable std::mutex m_resolutionLock; // guards both resolution records and their flags
    CS m_resolution;
    bool m_hasResolution = false;
    CS m_standard; // guarded by m_resolutionLock, as m_hasStandard
    bool m_hasStandard = false;
    CS m_shown; // guarded by m_resolutionLock, as m_hasShown
    bool m_hasShown = false;
    orvia::Guarded<QString> m_displayPath;
    std::array<std::atomic<uint16_t>, kStatusWordCount> m_statusWords{};
};

} // namespace orvia
