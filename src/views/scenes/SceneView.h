#pragma once

// CSceneView: the "Scene Graph" window's tree: one item per node of the
// canvas document's current scene, children under their parent, siblings
// highest node id (highest priority) first. Each item shows the node's name
// in bold, a check box for its primitive's visibility (none without a
// primitive), the image of its lock level and playout flag, and the node's
// text colour.
//
// The view keeps the items in step with the scene through the document's
// change hints, holds one reference on every node that has an item (taken
// when the item is made, given back when it is deleted, both logged on
// "Noderefs"), and hands the operator's edits to the document: selection
// with Ctrl and Shift, visibility by the box, renaming by a label edit,
// grouping and priority by drag and drop, and the printout of the whole
// tree (SceneViewEdits.cpp, SceneViewDrag.cpp, ScenePrintout.h).
//
// Items are found through a node-to-item hash, never by a tree walk.
// User-interface thread only.

#include "document/ports/DocumentView.h"

#include <QHash>
#include <QTimer>
#include <QTreeWidget>

#include <cstdint>
#include <vector>

class CNode;
class CPrimitive;
class CSceneGraph;
class CTimelineDoc;
class QPrinter;

namespace orvia::scenes {

class CSceneView : public QTreeWidget, public IDocumentView
{
public:
    static constexpr int kLabelLimit = 128;
    static constexpr int kAutoScrollMs = 500;
    static constexpr int kScrollBand = 10;
    static constexpr int kNameShown = 255;

    CSceneView(CTimelineDoc& document, IDocumentFrame* frame, QWidget* parent = nullptr);
    ~CSceneView() override;

    // The current scene's top-level nodes listed (in the scene's order).
    void OnInitialUpdate();

    // ---- orvia::IDocumentView ----
    void OnUpdate(IDocumentView* sender, uint32_t hint, void* object) override;
    IDocumentFrame* GetParentFrame() const override { return m_frame; }

    // ---- items ----
    // The node's item made (or moved under its parent's), then its
    // children's; `scene` null: only a node of the current scene.
    void AddNode(CNode* node, CSceneGraph* scene);
    void AddChildren(CNode* node, CSceneGraph* scene);
    QTreeWidgetItem* FindItem(const CNode* node) const { return m_items.value(node, nullptr); }
    static CNode* NodeOf(const QTreeWidgetItem* item);
    // Every item deleted (each releasing its node), the scene listed again.
    void RebuildTree();
    int ItemCount() const { return static_cast<int>(m_items.size()); }

    // ---- refreshes ----
    // The image of every node of the current scene (true) or of its
    // selection set (false).
    void RefreshItemImages(bool wholeScene);
    void RefreshSelectionStates();
    void RefreshItemCheck(CNode* node);
    // The node's name, image and box.
    void RefreshNodeItem(CNode* node);
    void RefreshAllChecks();
    // The boxes of the node's descendants, each child's below it first.
    void SubtreeChecks(CNode* node);

    // ---- what an item shows ----
    // The image value: 8 for a marked primitive (no image) + the lock level
    // (0 to 3) + 4 with the playout flag; the image index is value - 1 for
    // 1 to 15, else none (CSceneItemImages::kNoImage).
    static int ImageValueOf(const CNode& node);
    // Cameras and the global light: always visible, never dragged, renamed
    // or toggled.
    static bool IsFixed(const CNode& node);
    static bool IsRenamable(const CNode& node);
    // A 3D template that keeps its child nodes out of the tree.
    static bool HidesChildren(const CNode* node);
    // The image index an item shows (CSceneItemImages::kNoImage: none).
    static int ImageIndexOf(const QTreeWidgetItem* item);

    // ---- edits (SceneViewEdits.cpp) ----
    // The node selected as by a click with those keys; records the select
    // line; 1.
    int SelectNode(CNode* node, bool shift, bool ctrl);
    // The node's primitive shown or hidden as the item's box says (one undo
    // step for it and the selection that follows it).
    bool ToggleVisibility(QTreeWidgetItem* item, CNode* node);
    void PropagateVisibility(CNode* node);
    // The rules of a drop (SceneViewDrag.cpp), then DropNode; false when
    // nothing was dropped.
    bool DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
    // `dragged` joins `target`'s group, or takes its priority when both
    // share a parent (or none); false when either is null.
    bool DropNode(CNode* dragged, CNode* target);
    // The label edit's end: a non-empty text renames the node.
    bool RenameNode(CNode* node, const QString& text);
    bool IsDragging() const { return m_dragItem != nullptr; }

    // ---- printing (SceneViewPrint.cpp) ----
    // Every item shown expanded; printed on the printer; the number of
    // pages printed (0 when the tree picture could not be made).
    int Print(QPrinter& printer);
    QString PrintTitle() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QTreeWidgetItem* MakeItem(CNode* node, const char* where);
    void PlaceItem(QTreeWidgetItem* item, QTreeWidgetItem* parent);
    void DeleteItem(QTreeWidgetItem* item);
    void ClearItems();
    void ForgetSubtree(QTreeWidgetItem* item);
    void ApplyCheck(QTreeWidgetItem* item, CNode& node);
    void ApplyImage(QTreeWidgetItem* item, const CNode& node);
    void ApplyColours(QTreeWidgetItem* item, const CNode& node, bool selected);
    void SetCaret(QTreeWidgetItem* item);
    CSceneGraph* CurrentScene() const;
    bool Listed(const CNode& node, CSceneGraph* scene) const;

    // hints
    void HintSelect(uint32_t code, uint32_t argument, void* object);
    void HintTiming(void* object);
    void MatchLinkedNode(CNode* node);
    void HintNodesRemoved(uint32_t argument, void* object);
    void HintSuspended();
    void HintResumed(uint32_t argument, void* object);

    // edits
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void CollectRange(QTreeWidgetItem* first);
    void CollectFrom(QTreeWidgetItem* item, bool& inside, QTreeWidgetItem*& end);
    std::vector<CNode*> SelectionSet() const;
    void FollowSelection(CNode& node, bool visible);
    void RefreshParentCheck(CNode* node);
    void BeginDrag(QTreeWidgetItem* item);
    void EndDrag();
    void OnAutoScroll();
    void SendContextMenu(const QPoint& viewPoint);

    CTimelineDoc& m_document;
    IDocumentFrame* m_frame;
    QHash<const CNode*, QTreeWidgetItem*> m_items;
    // selection
    QTreeWidgetItem* m_anchor = nullptr;
    QTreeWidgetItem* m_clicked = nullptr;
    std::vector<CNode*> m_collected;
    Qt::KeyboardModifiers m_inputModifiers;
    bool m_userInput = false;
    // set while the view itself changes items (no edits then)
    int m_settingUp = 0;
    bool m_clearing = false;
    // dragging
    QTreeWidgetItem* m_pressItem = nullptr;
    QPoint m_pressPoint;
    QTreeWidgetItem* m_dragItem = nullptr;
    QTreeWidgetItem* m_dropItem = nullptr;
    QTimer m_autoScroll;
    int m_scrollDirection = 0;
};

} // namespace orvia::scenes
