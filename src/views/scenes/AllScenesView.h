#pragma once

// CAllScenesView: the "Scene Tree" window's tree: every scene loaded on the
// canvas document's current frame buffer in two groups, "Canvas" (the
// scenes of the buffer's canvas scene manager, open for editing) and
// "Output" (those of its output scene manager), each scene with its name
// and an image telling whether it is persistent (a blue infinity sign) or
// not (a dotted line). The canvas manager's active scene, and the group the
// buffer's output-selected flag names, show in bold.
//
// Choosing a scene makes the document show it; Up and Down step through the
// scenes of a group (wrapping), Delete takes a scene off (the canvas always
// keeps one). The view rebuilds on hints 18 (any argument) and 1615 (the
// buffer's scene list changed) and empties the canvas group on hint 17.
// User-interface thread only.

#include "document/ports/SceneEntriesView.h"

#include <QTreeWidget>

#include <cstdint>

class CTimelineDoc;

namespace orvia {

class CFrameBuffer;
class CPlayItem;
class CSceneManager;

namespace scenes {

class CAllScenesView : public QTreeWidget, public IAllScenesView
{
public:
    CAllScenesView(CTimelineDoc& document, IDocumentFrame* frame, QWidget* parent = nullptr);
    ~CAllScenesView() override;

    // The tree filled, the first canvas scene chosen (the document shows it).
    void OnInitialUpdate();

    // ---- orvia::IDocumentView ----
    void OnUpdate(IDocumentView* sender, uint32_t hint, void* object) override;
    IDocumentFrame* GetParentFrame() const override { return m_frame; }

    // ---- orvia::IAllScenesView ----
    // The scene's item shows its name and persistent flag anew (the tree
    // is rebuilt first when the scene has no item yet).
    void RefreshSceneEntry(CSceneGraph& scene) override;
    // The scene graph window shows the node's item anew.
    void UpdateSceneTreeItem(CNode& node) override;

    // ---- the tree ----
    void Rebuild();
    QTreeWidgetItem* CanvasGroup() const { return m_canvasGroup; }
    QTreeWidgetItem* OutputGroup() const { return m_outputGroup; }
    static CPlayItem* SceneOf(const QTreeWidgetItem* item);
    static bool ShowsPersistent(const QTreeWidgetItem* item);
    // The caret's scene entry; null for a group item or no caret.
    CPlayItem* GetSelectedScene() const override { return SceneOf(currentItem()); }
    // The buffer selects its scene here: the caret moves to the entry's
    // item and the choice is acted on (the document shows the scene).
    bool ChooseScene(CPlayItem& entry) override;
    // The entry's item becomes the caret; nothing else happens.
    void SelectScene(CPlayItem* entry);
    void RefreshSceneImage(CPlayItem* entry);
    // "Canvas", a canvas scene's text, "Output" or an output scene's text.
    QTreeWidgetItem* FindItemByName(const QString& text) const;
    QTreeWidgetItem* FindSceneItem(const CPlayItem* entry) const;
    bool IsOutputGroupSelected() const { return m_outputGroup && currentItem() == m_outputGroup; }

    // ---- keys ----
    void SelectPreviousScene();
    void SelectNextScene();
    void DeleteSelectedScene();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CFrameBuffer* FrameBuffer() const;
    void MakeGroups();
    void FillGroup(QTreeWidgetItem* group, CSceneManager* manager);
    void RemoveSceneItems(QTreeWidgetItem* group);
    void ApplyBoldMarks();
    void SetBold(QTreeWidgetItem* item, bool bold);
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    CSceneManager* SelectedSideManager() const;
    void SetCaretByKey(QTreeWidgetItem* item);

    CTimelineDoc& m_document;
    IDocumentFrame* m_frame;
    QTreeWidgetItem* m_canvasGroup = nullptr;
    QTreeWidgetItem* m_outputGroup = nullptr;
    // Set while the view itself selects items or empties a group.
    bool m_programmatic = false;
};

} // namespace scenes
} // namespace orvia
