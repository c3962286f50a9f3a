#pragma once

// CTimelineView: the canvas document's timeline: a tree with one root row
// per node of the current scene that has the active transition's
// transformation (children of a node are root rows too; the list shows the
// scene's nodes from last to first) and, under each, one row per attribute
// whose track changes its value. Each row carries a bar (CTimelineItem)
// spanning the node's frames on the time axis of the timeline frame.
//
// The view follows the document's change notifications (one table, hints 0
// to 23), turns clicks on bars into node, attribute and key selections,
// applies the drag of one bar to every other selected root bar (one
// CUndoAdjustTL), and keys: Tab and Shift+Tab the transition tabs, the
// arrows the keys and timelines at the current frame. Rows are found
// through a node-to-row map, never a tree walk.
//
// Bars talk to the view through its receiver: WM_COMMAND code 0 (a
// finished bar drag) and code 1 (keys moved), UWM_TLM_SELECTBAR.

#include "document/keyframes/MultiKeyframes.h"
#include "document/ports/TimelineFrameSource.h"
#include "platform/messaging/MessageReceiver.h"

#include <QFont>
#include <QHash>
#include <QTreeWidget>

#include <cstdint>
#include <memory>
#include <vector>

class CNode;
class CSceneGraph;
class CTimelineDoc;
class CUndoDelKF;
class QKeyEvent;
class QMenu;

namespace orvia {
class MessagePayload;
}

namespace orvia::timeline {

class CTimelineFrame;
class CTimelineItem;

class CTimelineView : public QTreeWidget, public ITimelineView
{
public:
    // The notification codes a bar posts with WM_COMMAND.
    static constexpr uint32_t kBarEditFinished = 0;
    static constexpr uint32_t kBarKeysChanged = 1;
    static constexpr int kRowHeight = 20;

    CTimelineView(CTimelineDoc& document, CTimelineFrame& frame, QWidget* parent = nullptr);
    ~CTimelineView() override;

    // Rows for the current scene's parentless nodes, then the frame placed.
    void OnInitialUpdate();

    // ---- orvia::IDocumentView ----
    void OnUpdate(IDocumentView* sender, uint32_t hint, void* object) override;
    IDocumentFrame* GetParentFrame() const override;

    // ---- rows ----
    QTreeWidgetItem* AddNodeRow(CNode* node);
    QTreeWidgetItem* AddAttributeRow(CNode* node, int32_t attribute, QTreeWidgetItem* nodeRow);
    // The node's row (attribute -1) or its attribute's; with `create` a
    // missing attribute row is made when the node's primitive animates it.
    QTreeWidgetItem* FindRow(CNode* node, int32_t attribute, bool create);
    void SelectRow(CNode* node, int32_t attribute);
    void RemoveNodeRows(CNode* node);
    void RebuildNodeRow(QTreeWidgetItem* row, CNode* node);
    void FullRebuild(CSceneGraph* scene);
    // Every row and bar goes, the map is emptied.
    void ClearRows();
    CTimelineItem* BarOf(const QTreeWidgetItem* row) const;
    // The nodes of the root rows from top to bottom.
    std::vector<CNode*> RowNodes() const;
    // The node's motion path follows its keys and timing again (nothing
    // without a path or an active transformation).
    static void RebuildMotionPath(CNode* node);
    size_t BarCount() const { return m_bars.size(); }

    // ---- layout and selection ----
    void PositionBar(CTimelineItem& bar, QTreeWidgetItem* row);
    void LayoutAllRows();
    void RefreshSelection();
    int32_t GetSelectedKey() const { return m_selectedKey; }
    CTimelineItem* GetCurrentBar() const { return m_currentBar; }

    // ---- what bars ask ----
    CTimelineFrame& Frame() const { return m_frame; }
    CTimelineDoc& Document() const { return m_document; }
    ReceiverRef Receiver() const { return m_receiver.Ref(); }
    // The bar's left edge in the frame's coordinates.
    int BarFrameX(const CTimelineItem& bar) const;
    const QFont& BarFont() const { return m_font; }
    void ShowStatusText(const QString& text) const;
    // A press on a bar (x in frame coordinates): the key under it is
    // selected; false when none is within 3 frames.
    bool OnBarPressed(CTimelineItem& bar, int frameX);
    // UWM_TLM_SELECTBAR: the bar's node or attribute is selected.
    bool SelectBar(CTimelineItem& bar);
    // Posts WM_COMMAND with the code and the bar to the view.
    void PostBarCommand(CTimelineItem& bar, uint32_t code);
    // The other selected root bars take the same start and end changes;
    // one undo step for them all.
    void ApplyGroupDrag(CTimelineItem& bar, int32_t startChange, int32_t endChange);

    // ---- key commands (TimelineViewKeys.cpp) ----
    // The key and timeline commands of the bar menu and of the main menu's
    // Copy, Paste and Delete; false for a command that is not the view's.
    bool OnKeyCommand(uint32_t command);
    // The command's state while the view has it; false when it is not the view's.
    bool KeyCommandUpdate(uint32_t command, bool& enabled, QString* text);
    // The bar's context menu (the caller owns it), and the menu shown.
    QMenu* MakeBarMenu(CTimelineItem& bar);
    void ShowBarMenu(CTimelineItem& bar, const QPoint& at);
    // The arrows: the timeline set's starts move by `delta` frames, or the
    // keys at the current frame do.
    void MoveTimelines(int32_t delta);
    void MoveKeysAtCurrentFrame(int32_t delta);
    const keyframes::CopiedKeyframeList& CopiedKeyframes() const { return m_copiedKeys; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    using HintHandler = void (CTimelineView::*)(uint32_t argument, void* object);
    struct HintRow
    {
        uint32_t code;
        HintHandler run;
    };
    static const HintRow kHintRows[];

    void HintRepaint(uint32_t argument, void* object);
    void HintSelectNode(uint32_t argument, void* object);
    void HintChannelPicked(uint32_t argument, void* object);
    void HintKeysChanged(uint32_t argument, void* object);
    void HintNodeAdded(uint32_t argument, void* object);
    void HintNodesLeft(uint32_t argument, void* object);
    void HintSliderPosition(uint32_t argument, void* object);
    void HintAttributeChanged(uint32_t argument, void* object);
    void HintNameChanged(uint32_t argument, void* object);
    void HintSuspended(uint32_t argument, void* object);
    void HintResumed(uint32_t argument, void* object);
    void HintTransformChanged(uint32_t argument, void* object);
    void HintTrackDeleted(uint32_t argument, void* object);
    void HintTransformActivated(uint32_t argument, void* object);
    void HintSceneChanged(uint32_t argument, void* object);

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload> payload);
    void OnBarCommand(CTimelineItem* bar, uint32_t code);
    void OnBarEditFinished(CTimelineItem& bar);
    void OnBarKeysChanged(CTimelineItem& bar);
    void OnSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    bool IsBarAlive(const CTimelineItem* bar) const;
    QTreeWidgetItem* InsertRootRow(CNode* node);
    CTimelineItem* MakeBar(CNode* node, int32_t attribute, QTreeWidgetItem* row);
    void DeleteRow(QTreeWidgetItem* row);
    void ForgetBar(CTimelineItem* bar);
    void NotifyDocument(uint32_t hint, CNode* node);
    void ZoomToAnimationLengthIfOn();
    void RebuildTabs(CSceneGraph* scene);
    CSceneGraph* CurrentScene() const;
    QString ActiveTransformName() const;
    bool ShowsRowFor(const CNode* node) const;
    // TimelineViewKeys.cpp
    bool HandleArrowKey(const QKeyEvent& key);
    void DeleteSelectedKey();
    bool DeleteBarKeys(CTimelineItem& bar, int32_t frame, CUndoDelKF& step);
    void AlignNodes(uint32_t command);
    void CopySelectedKeys();
    void CopyTimeline();
    void AddKeyframe();
    void PasteClipboard();
    void PasteTimelineWithOffset(CSceneGraph& scene);
    void ModifyKeyframeAttributes();
    void RunMultipleKeyframesDialog(uint32_t command);
    int32_t CurrentFrame() const;
    CNode* CurrentBarNode() const;

    CTimelineDoc& m_document;
    CTimelineFrame& m_frame;
    QFont m_font;
    std::vector<CTimelineItem*> m_bars;
    QHash<CNode*, QTreeWidgetItem*> m_rows;
    CTimelineItem* m_currentBar = nullptr;
    int32_t m_selectedKey = -1;
    bool m_suspended = false;
    bool m_notifySelection = true;
    MessageReceiver m_receiver;
    keyframes::CopiedKeyframeList m_copiedKeys;
    CNode* m_copiedFrom = nullptr;
};

} // namespace orvia::timeline
