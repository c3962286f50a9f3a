#pragma once

// ChildEventsDlg ("Event Actions", 10199): the events of one trigger of one
// event node, embedded in the "Events" page (trigger 1, the node's key frame
// at the current frame) and in "Data Triggers" (a data trigger of a data
// object). It lists the event kinds the node may still take for the trigger
// ("Available Events"), those it holds ("Active Events"), adds and removes
// them with one button ("&Add >>" / "<< &Remove"), and shows the parameter
// panel of the selected event below. Every change is told to the owner (its
// change handler). User-interface thread only.

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class CActivateEventParamsDlg;
class CActivateGblEventParamsDlg;
class CActivateNetworkEventParamsDlg;
class CEventFrameNotifyParamsDlg;
class CEventGPIOutParamsDlg;
class CEventMacroParamsDlg;
class CEventPrimitive;
class CEventTimerNotifyParamsDlg;
class CNode;
class CPlaybackEvent;
class CSaveAsActivationEventParamsDlg;
class CSceneGraph;
class CTimelineDoc;
class DataCommandDlg;
class QListWidget;
class QPushButton;

class ChildEventsDlg : public QWidget
{
public:
    static constexpr const char* kAddText = "&Add >>";
    static constexpr const char* kRemoveText = "<< &Remove";
    // The document's views hear of a node whose events changed.
    static constexpr uint32_t kHintNodeEventsChanged = 4;

    explicit ChildEventsDlg(CTimelineDoc* document, QWidget* parent = nullptr);

    // Who hears of each change; nobody by default.
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

    // Takes the node (null allowed) when its primitive is an event
    // primitive; false, and the node kept, for any other node.
    bool SetNode(CNode* node);
    CNode* GetNode() const { return m_pNode; }
    void SetTrigger(int32_t trigger);
    int32_t GetTrigger() const { return m_nTrigger; }
    // Both lists from the node's events of the trigger at the current frame.
    void RefreshLists();
    // Shows the panel of the event's kind with the event (none for kinds
    // without one, or without an event); every other panel is hidden.
    void ShowEventParameters(CPlaybackEvent* event);
    void SetFrameRate(float framesPerSecond);

    // The controls, for the operator's clicks in tests.
    QListWidget* AvailableList() const { return m_available; }
    QListWidget* ActiveList() const { return m_active; }
    QPushButton* AddRemoveButton() const { return m_addRemove; }
    CActivateEventParamsDlg* ActivationPanel() const { return m_activation; }
    CActivateGblEventParamsDlg* GlobalActivationPanel() const { return m_globalActivation; }
    CActivateNetworkEventParamsDlg* NetworkActivationPanel() const { return m_network; }
    CEventMacroParamsDlg* MacroPanel() const { return m_macro; }
    CEventGPIOutParamsDlg* GpiOutPanel() const { return m_gpiOut; }
    CEventFrameNotifyParamsDlg* FrameNotifyPanel() const { return m_frameNotify; }
    CEventTimerNotifyParamsDlg* TimerPanel() const { return m_timer; }
    CSaveAsActivationEventParamsDlg* SaveAsPanel() const { return m_saveAs; }
    DataCommandDlg* DataCommandPanel() const { return m_dataCommand; }

private:
    QWidget* BuildLists();
    void BuildPanels();
    void HidePanels();
    void OnActiveSelection();
    void OnAvailableSelection();
    void OnAddOrRemove();
    // Adds the kind; false when the operator declined the transition.
    void AddKind(const QString& name);
    void RemoveKind(const QString& name);
    // Whether the scene's events nodes leave the add button to be shown.
    bool MayAddEvents(CSceneGraph* scene) const;
    void NotifyOwner();
    CSceneGraph* Scene() const;
    int32_t CurrentFrame() const;
    // The node edited: the one set, else the scene's events node (made
    // when missing).
    CNode* EditedNode(CSceneGraph* scene) const;
    static CEventPrimitive* EventsOf(CNode* node);

    CTimelineDoc* m_document; // not owned
    CNode* m_pNode = nullptr; // not owned
    int32_t m_nTrigger = 1;
    std::function<void()> m_onChange;

    QListWidget* m_available = nullptr;
    QListWidget* m_active = nullptr;
    QPushButton* m_addRemove = nullptr;
    CActivateEventParamsDlg* m_activation = nullptr;
    CActivateGblEventParamsDlg* m_globalActivation = nullptr;
    CActivateNetworkEventParamsDlg* m_network = nullptr;
    CEventMacroParamsDlg* m_macro = nullptr;
    CEventGPIOutParamsDlg* m_gpiOut = nullptr;
    CEventFrameNotifyParamsDlg* m_frameNotify = nullptr;
    CEventTimerNotifyParamsDlg* m_timer = nullptr;
    CSaveAsActivationEventParamsDlg* m_saveAs = nullptr;
    DataCommandDlg* m_dataCommand = nullptr;
};
