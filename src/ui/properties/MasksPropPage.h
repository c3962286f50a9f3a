#pragma once

// CMasksPropPage: the "Masking" page of the properties window. It edits
// which objects of the current scene mask which others. In the scene's group
// masking mode (4 and up) each object can be a mask source or target of the
// groups "Layer 1" to "Layer 8" ("Global": sources without a group): the page
// lists, for the chosen group, the objects that could become sources, the
// group's sources, the objects that could become targets and the group's
// targets; ">" and "<" move the selected objects (with all their children)
// between them, "Reset" takes them out of masking, and "Invert", "Luma Mask"
// and "Show" set the options of the selected sources (indeterminate while
// several are selected). Selecting rows selects the objects in the scene.
// "Use Stencil Masking" switches the scene to stencil masking (3) or back to
// groups (4) after a warning, since the switch clears every object's masking
// data.
//
// A primitive takes part as a source when its mask word has 0x20, as a
// target with 0x40. The properties view refreshes the page on every canvas
// update (OnDocumentUpdate). User-interface thread only.

#include "ui/PropertyPage.h"

#include <QWidget>

#include <cstdint>

class CNode;
class CSceneGraph;
class CTimelineDoc;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;

class CMasksPropPage : public QWidget, public orvia::ui::IPropertyPage
{
public:
    static constexpr uint32_t kMaskTargetAllowed = 0x40;
    static constexpr int32_t kStencilMaskingMode = 3;
    static constexpr int32_t kGroupMaskingMode = 4;
    static constexpr int kGroupCount = 8;
    enum ListKind
    {
        kAvailableSources,
        kActiveSources,
        kAvailableTargets,
        kActiveTargets,
        kListCount
    };
    enum SourceOption
    {
        kInvert,
        kLuma,
        kShow
    };

    explicit CMasksPropPage(CTimelineDoc* document, QWidget* parent = nullptr);

    void OnSetActive() override { Refresh(); }
    // From the properties view after a canvas change: unless the page is
    // changing the scene itself, and in group mode, the lists are rebuilt.
    void OnDocumentUpdate();
    void Refresh();

    // 0 "Global", 1 to 8 the groups.
    void SelectGroup(int group);
    int SelectedGroup() const { return m_group; }

    void MoveSources(bool toActive);
    void MoveTargets(bool toActive);
    void ResetSelected(ListKind list);
    void SetSourceOption(SourceOption option, bool on);
    // "Use Stencil Masking" as the operator clicks it; Cancel at the warning
    // keeps the box and the masking data.
    void OnStencilClicked();

    QListWidget* List(ListKind kind) const { return m_lists[kind]; }
    QCheckBox* OptionBox(SourceOption option) const;
    QCheckBox* StencilBox() const { return m_stencil; }
    QGroupBox* TargetsGroup() const { return m_targets; }
    QGroupBox* SourcesGroup() const { return m_sources; }

private:
    CSceneGraph* Scene() const;
    bool InGroup(const CNode& node) const;
    void FillLists();
    void MarkSelection();
    void ShowModeControls();
    void OnListSelectionChanged(ListKind kind);
    void AfterChange();
    // The selected rows' nodes of the list.
    std::vector<CNode*> SelectedNodes(ListKind kind) const;

    CTimelineDoc* m_document;
    int m_group = 0;
    bool m_updating = false;
    QComboBox* m_groups = nullptr;
    QListWidget* m_lists[kListCount] = {};
    QPushButton* m_sourceIn = nullptr;
    QPushButton* m_sourceOut = nullptr;
    QPushButton* m_sourceReset = nullptr;
    QPushButton* m_targetIn = nullptr;
    QPushButton* m_targetOut = nullptr;
    QPushButton* m_targetReset = nullptr;
    QCheckBox* m_invert = nullptr;
    QCheckBox* m_luma = nullptr;
    QCheckBox* m_show = nullptr;
    QCheckBox* m_stencil = nullptr;
    QGroupBox* m_sources = nullptr;
    QGroupBox* m_targets = nullptr;
};
