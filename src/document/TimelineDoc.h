#pragma once

// CTimelineDoc: the canvas document, the one open graphic message. It owns
// the undo history and the frame-buffer manager (every output channel and
// the scene each one shows), keeps the selection of each scene (its current
// node and its timeline set), the selected keyframe channels, the message
// number and the modified state, and sends the change notifications (hints,
// CanvasHints.h) that keep every view in step.
//
// It is the scene's document (orvia::ISceneDocument) and the undo history's
// host (orvia::IUndoHost). The application publishes the open canvas
// document as three services: Service<CTimelineDoc>() for the folders after
// this one (views, remote control, automation, ...), and the two interfaces
// for the scene and for compound undo lists; it withdraws all three before
// the document closes.
//
// User-interface thread only, except IsUpdateSuspended. Notifications sent
// from another thread, or while updates are suspended, are dropped (the
// senders re-send them from the user-interface thread).

#include "document/undo/UndoHost.h"
#include "scene/ports/SceneDocument.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CNode;
class CSceneGraph;
class CUndoList;

namespace orvia {
class IDocumentView;
class IFrameBufferManager;
class ISceneOutput;
} // namespace orvia

class CTimelineDoc : public orvia::ISceneDocument, public orvia::IUndoHost
{
public:
    static constexpr uint32_t kFileVersion = 17;
    // Serialisation states.
    static constexpr int32_t kSerialIdle = 0;
    static constexpr int32_t kSerialNew = 1;

    // Takes the frame-buffer manager (null: one without channels).
    explicit CTimelineDoc(std::unique_ptr<orvia::IFrameBufferManager> frameBuffers = nullptr);
    ~CTimelineDoc() override;
    CTimelineDoc(const CTimelineDoc&) = delete;
    CTimelineDoc& operator=(const CTimelineDoc&) = delete;

    // Canvas documents alive in the process.
    static int LiveCount();

    // A new canvas; refused ("File open failed!\nA scene is already open.")
    // while another canvas document exists.
    bool OnNewDocument();
    // Stops every channel, drops the history and forgets the views.
    void OnCloseDocument();

    // ---- access ----
    orvia::IFrameBufferManager* GetFrameBufferMgr() const { return m_frameBuffers.get(); }
    orvia::ISceneOutput* GetFrameBuffer() const;
    int32_t GetFrameBufferNumber() const;
    CSceneGraph* GetCurrentScene() override;
    CUndoList& GetUndoList() { return *m_undo; }
    int32_t GetSerializationState() const { return m_serialState; }
    bool IsModified() const { return m_modified; }
    int32_t GetMessageNumber() const { return m_messageNumber; }
    // Numbers run 0 to 99,999,999; others are refused.
    bool SetMessageNumber(int32_t number);

    // ---- views ----
    void AddView(orvia::IDocumentView* view);
    void RemoveView(orvia::IDocumentView* view);
    // The cached canvas view, else the first view that is one; null for none.
    orvia::IDocumentView* GetMfcglView();

    // ---- selection (scene null: the current scene) ----
    CNode* GetSelectedNode(CSceneGraph* scene = nullptr);
    bool IsTimelineNode(const CNode* node, CSceneGraph* scene = nullptr);
    CNode* GetNextTimelineNode(const CNode* node, CSceneGraph* scene = nullptr);
    CNode* GetPrevTimelineNode(const CNode* node);
    void SelectNode(CNode* node, bool select, bool toggle, bool extend, CSceneGraph* scene = nullptr);
    bool SetSelectedNode(CNode* node, CSceneGraph* scene = nullptr);
    void SetCurrentNode(CNode* node, CSceneGraph* scene = nullptr);
    bool DeselectNode(CNode* node, CSceneGraph* scene = nullptr);
    bool ClearTimelineSelection(CSceneGraph* scene = nullptr);
    void SelectNodes(const std::vector<CNode*>& nodes, CSceneGraph* scene = nullptr);
    void ReselectCurrentNode();
    bool GetSelectionToggle() const { return m_selectionToggle; }
    void SetSelectionToggle(bool toggle) { m_selectionToggle = toggle; }
    void SetStructureEdit(bool editing) { m_structureEdit = editing; }

    // ---- keyframe channels (0 to 8 in three groups of three) ----
    void SelectChannel(uint32_t channel);
    const std::vector<uint32_t>& GetSelectedChannels() const { return m_channels; }

    // ---- notification ----
    void UpdateAllViews(orvia::IDocumentView* sender, uint32_t hint, void* object);
    void UpdateViews(orvia::IDocumentView* sender, void* object, uint32_t low, uint32_t high);
    void SuspendUpdates(bool suspend, bool notify);
    bool IsUpdateSuspended() const { return m_updatesSuspended.load() == 1; }
    void SetModified(bool modified, CSceneGraph* scene = nullptr);

    // ---- orvia::ISceneDocument ----
    bool IsSerializing() const override;
    void SetWindowKindFlags(bool clockWindows, bool timerWindows) override;
    void UpdateAllViews(uint32_t hint, CNode* node) override;
    void SetNodeFileName(const QString& name) override { m_nodeFileName = name; }
    const QString& GetNodeFileName() const { return m_nodeFileName; }
    bool HasClockWindows() const { return m_clockWindows; }
    bool HasTimerWindows() const { return m_timerWindows; }

    // ---- orvia::IUndoHost ----
    void MarkModifiedByUndo(CSceneGraph* scene) override;
    bool MakeCanvasContextCurrent() override;

private:
    CSceneGraph* SceneOr(CSceneGraph* scene);
    bool IsSelectable(const CNode* node) const;
    void PlainSelect(CNode* node, bool select, CSceneGraph* scene);
    void ToggleSelect(CNode* node, CSceneGraph* scene);
    void RangeSelect(CNode* node, CSceneGraph* scene);
    // Pre-processing of one hint; false: the views are not told.
    bool PrepareHint(uint32_t hint, void*& object, CSceneGraph*& scene);
    void PrepareSelectHint(uint32_t hint, void*& object);
    bool PrepareStructureHint(void* object);
    void PrepareNodesLeftHint(uint32_t hint, void* object);
    void MoveSelectionAfterRemoval(const std::vector<CNode*>& removed, CSceneGraph* scene, bool list);
    void DeliverToViews(orvia::IDocumentView* sender, uint32_t hint, void* object);

    // A scene's current node, checked against the scene on every read.
    struct CurrentNode
    {
        CNode* node = nullptr;
        int32_t id = 0;
    };

    std::unique_ptr<CUndoList> m_undo;
    std::unique_ptr<orvia::IFrameBufferManager> m_frameBuffers;
    std::vector<orvia::IDocumentView*> m_views;
    orvia::IDocumentView* m_canvasView = nullptr;
    std::unordered_map<const CSceneGraph*, CurrentNode> m_currentNodes;
    std::vector<uint32_t> m_channels;
    QString m_nodeFileName;
    std::atomic<int32_t> m_updatesSuspended{0};
    int32_t m_serialState = kSerialIdle;
    int32_t m_messageNumber = 0;
    bool m_selectionToggle = false;
    bool m_structureEdit = false;
    bool m_modified = false;
    bool m_clockWindows = false;
    bool m_timerWindows = false;
};
