#pragma once

// CMessagePropPage: the "Message" page of the properties window. It edits
// the current scene of the canvas document, the scene's active transition
// and the playback flags of the nodes taking part in that transition, in
// three group boxes:
//   "Message Properties": name, description, "&Persistent", "&Swap Update
//     Priority", "Use Quaternions", the "Scene Priority" slider (position 5
//     is priority 1), "Conditional Transition" and "Config HotSpots";
//   "Node Properties" ("'%s' Properties", "Multiple Nodes Properties",
//     "Properties N/A"): three-state "&Loop", "Hold First Frame", "&Hold
//     Last Frame", "Continuous &Update" (mixed selections show mixed), smooth
//     loop, "Inherit State" ("States..." opens CInheritStateDlg), "Inherit
//     Texture Frame", the inherit sources and the node's description;
//   "Transition Properties" ("'%s' Properties"): the "Available" and
//     "Active" node lists with "&Add >>" / "<< &Remove" between them (hidden
//     while the base transform set is active), the transition's flags and its
//     hot key and GPI (CTransitionHotKeyPage).
// Every edit goes to the live scene at once; while a macro records, edits
// add their script statement, names as VBScript string literals.
//
// The page is a view of the document: a change another view announces
// shows the scene again (its own announcements do not). User-interface
// thread only.

#include "document/ports/DocumentView.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class CNode;
class CSceneGraph;
class CTimelineDoc;
class CTransformEvent;
class CTransitionHotKeyPage;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;

class CMessagePropPage : public QWidget, public orvia::IDocumentView
{
public:
    // The node-flag summary: two bits a flag, each field one of these.
    enum FlagField : uint16_t
    {
        kFieldOff = 0,
        kFieldOn = 1,
        kFieldMixed = 2,
        kFieldUnseen = 3,
    };
    enum FlagShift : int
    {
        kHoldFirstShift = 0,
        kHoldLastShift = 2,
        kLoopShift = 4,
        kContinuousShift = 6,
        kInheritStateShift = 8,
        kInheritFrameShift = 10,
        kSmoothLoopShift = 12,
        kAllowSmoothShift = 14,
    };
    static constexpr int kMaxTextLength = 255;
    // Announced after a scene name or description change (views showing
    // scene lists take the new text).
    static constexpr uint32_t kHintSceneText = 1615;
    // Announced after the transition's nodes or the node selection changed.
    static constexpr uint32_t kHintTransitionNodes = 22;
    // Announced after the transition's visible flag changed.
    static constexpr uint32_t kHintTransitionVisible = 23;

    explicit CMessagePropPage(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CMessagePropPage() override;

    // ---- orvia::IDocumentView ----
    void OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;

    // Shows `scene` (null: the document's current scene) again.
    void UpdatePage(CSceneGraph* scene = nullptr);

    // The summary of the nodes' flags (fields kFieldUnseen for no node).
    static uint16_t SummarizeFlags(const std::vector<CNode*>& nodes);
    static uint16_t Field(uint16_t summary, int shift) { return (summary >> shift) & 0x3; }
    // The node box's title for the nodes.
    static QString NodeBoxTitle(const std::vector<CNode*>& nodes);

    // The nodes selected in "Active".
    std::vector<CNode*> ActiveSelection() const;

    // ---- the controls, for the operator's input in tests ----
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* DescriptionEdit() const { return m_description; }
    QCheckBox* PersistentBox() const { return m_persistent; }
    QCheckBox* SwapUpdateBox() const { return m_swapUpdate; }
    QCheckBox* QuaternionBox() const { return m_quaternions; }
    QSlider* PrioritySlider() const { return m_priority; }
    QLabel* PriorityNumber() const { return m_priorityNumber; }
    QPushButton* ConditionalButton() const { return m_conditional; }
    QPushButton* HotSpotButton() const { return m_hotSpots; }
    QGroupBox* NodeGroup() const { return m_nodeGroup; }
    QCheckBox* LoopBox() const { return m_loop; }
    QCheckBox* HoldFirstBox() const { return m_holdFirst; }
    QCheckBox* HoldLastBox() const { return m_holdLast; }
    QCheckBox* ContinuousBox() const { return m_continuous; }
    QCheckBox* AllowSmoothBox() const { return m_allowSmooth; }
    QCheckBox* SmoothLoopBox() const { return m_smoothLoop; }
    QCheckBox* InheritStateBox() const { return m_inheritState; }
    QCheckBox* InheritFrameBox() const { return m_inheritFrame; }
    QPushButton* StatesButton() const { return m_states; }
    QLineEdit* FromNodeEdit() const { return m_fromNode; }
    QComboBox* FromNodeKind() const { return m_fromNodeKind; }
    QLineEdit* FromSceneEdit() const { return m_fromScene; }
    QComboBox* FromSceneKind() const { return m_fromSceneKind; }
    QLineEdit* NodeDescriptionEdit() const { return m_nodeDescription; }
    QGroupBox* TransitionGroup() const { return m_transitionGroup; }
    QListWidget* AvailableList() const { return m_available; }
    QListWidget* ActiveList() const { return m_active; }
    QPushButton* AddRemoveButton() const { return m_addRemove; }
    QCheckBox* AddAtCurrentFrameBox() const { return m_addAtCurrent; }
    QCheckBox* VisibleBox() const { return m_visible; }
    QCheckBox* PreventReactivationBox() const { return m_preventReactivation; }
    CTransitionHotKeyPage* HotKeys() const { return m_hotKeys; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the sheet holding the page shows it now.
    bool IsActiveSheetPage() const;
    void BuildMessageGroup();
    void BuildNodeGroup();
    void BuildTransitionGroup();
    void Connect();

    CSceneGraph* Scene() const;
    CTransformEvent* ActiveTransition() const;
    void Announce(uint32_t hint);

    // ---- refresh (MessagePropPage.cpp) ----
    void FillLists(CSceneGraph& scene);
    void ShowAddRemove(CSceneGraph& scene);
    void ShowNodeFlags();
    void ShowTransition();
    void ShowScene(CSceneGraph& scene);
    void ShowInheritance();
    void EnableInheritance();

    // ---- edits (MessagePropPageEdits.cpp) ----
    void OnNameEdited();
    void OnNameDone();
    void OnDescriptionEdited();
    void OnDescriptionDone();
    void OnPersistent();
    void OnQuaternions();
    void OnSwapUpdate();
    void OnPriorityMoved(int position);
    void OnPriorityReleased();
    void OnConditional();
    void OnHotSpots();
    void OnVisible();
    void OnPreventReactivation();
    void OnAddRemove();
    void AddToTransition();
    void OnListSelection(QListWidget* list);
    void OnNodeFlag(int shift);
    void ApplyNodeFlag(int shift, bool on);
    void OnAllowSmooth();
    void OnFromNode();
    void OnFromScene();
    void OnFromNodeKind(int index);
    void OnFromSceneKind(int index);
    void OnNodeDescription();
    void OnStates();

    CTimelineDoc* m_document; // not owned
    bool m_listGuard = true;  // off while the page itself fills or selects
    bool m_showing = false;   // on while the page shows values (edits ignored)
    uint16_t m_summary = 0xFFFF;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    QCheckBox* m_persistent = nullptr;
    QCheckBox* m_swapUpdate = nullptr;
    QCheckBox* m_quaternions = nullptr;
    QSlider* m_priority = nullptr;
    QLabel* m_priorityNumber = nullptr;
    QPushButton* m_conditional = nullptr;
    QPushButton* m_hotSpots = nullptr;

    QGroupBox* m_nodeGroup = nullptr;
    QCheckBox* m_loop = nullptr;
    QCheckBox* m_holdFirst = nullptr;
    QCheckBox* m_holdLast = nullptr;
    QCheckBox* m_continuous = nullptr;
    QCheckBox* m_allowSmooth = nullptr;
    QCheckBox* m_smoothLoop = nullptr;
    QCheckBox* m_inheritState = nullptr;
    QCheckBox* m_inheritFrame = nullptr;
    QPushButton* m_states = nullptr;
    QLabel* m_fromNodeLabel = nullptr;
    QLineEdit* m_fromNode = nullptr;
    QComboBox* m_fromNodeKind = nullptr;
    QLabel* m_fromSceneLabel = nullptr;
    QLineEdit* m_fromScene = nullptr;
    QComboBox* m_fromSceneKind = nullptr;
    QLineEdit* m_nodeDescription = nullptr;

    QGroupBox* m_transitionGroup = nullptr;
    QListWidget* m_available = nullptr;
    QListWidget* m_active = nullptr;
    QPushButton* m_addRemove = nullptr;
    QCheckBox* m_addAtCurrent = nullptr;
    QCheckBox* m_visible = nullptr;
    QCheckBox* m_preventReactivation = nullptr;
    CTransitionHotKeyPage* m_hotKeys = nullptr;
};
