#pragma once

// CLoopPropPage: the "Events" page of the properties sheet. It keeps the
// loop and pause values of the events node at the current key frame and
// tells its owner which value changed (a change code, the attribute id of
// the key the value goes into: 15 loops enabled or start frame, 19 end
// frame, 20 iterations or endless, 21 pause switched, 22 pause kind, 23
// pause timeout or GPI); it writes no keys itself (CEventsPageKeys does). It lists the current scene's events nodes or data objects, makes
// the chosen one the document's selected node, steps the current frame to
// that node's previous or next key frame, adds events nodes (and data
// objects, through the canvas view's "Create a data object"), edits the
// chosen node's events at the current frame ("Event Actions"). Its "Data
// Object" group, enabled while the chosen node is a data object, shows the
// object's name, lets the operator choose its source again ("Bindings"),
// opens its "Data Triggers" and switches its "Preview on Read". "Modify
// Pause" edits the pause in
// the pause options dialog (IPauseDialog), which also gives the words the
// page describes the pause with.
//
// It follows the canvas's current frame and frame rate as a time view of
// CCurrentTime while it lives. User-interface thread only.

#include "document/ports/TimeView.h"
#include "ui/PropertyPage.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class CActivateEventParamsDlg;
class CActivateGblEventParamsDlg;
class CEventMacroParamsDlg;
class CActivateNetworkEventParamsDlg;
class CEventFrameNotifyParamsDlg;
class CEventGPIOutParamsDlg;
class CSaveAsActivationEventParamsDlg;
class ChildEventsDlg;
class CNode;
class CSceneGraph;
class DataObjectPrimitive;
class CTimelineDoc;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace orvia::ui {
class CTimeCode;
}

// The values the page keeps for its owner.
struct LoopPageValues
{
    bool loopsEnabled = false;
    bool endless = false;
    // 0 events nodes, 1 data objects.
    int32_t listChoice = 0;
    int32_t iterations = 0;
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    int32_t pauseTimeout = 0;
    int32_t pauseType = 1;
    // 0: no pause.
    int32_t pauseValue = 5;
    int32_t pauseGpi = 0;
};

class CLoopPropPage : public QWidget, public orvia::ui::IPropertyPage, public orvia::ITimeView
{
public:
    // Change codes handed to the owner.
    enum ChangeCode : int32_t {
        kLoopsChanged = 15,
        kEndFrameChanged = 19,
        kIterationsChanged = 20,
        kPauseSwitched = 21,
        kPauseKindChanged = 22,
        kPauseParameterChanged = 23,
    };
    // What releases a pause (the page's pause type).
    enum PauseRelease : int32_t {
        kPauseOffRelease = -1,
        kKeystrokeRelease = 1,
        kTimeoutRelease = 2,
        kGpiRelease = 3,
    };
    static constexpr int32_t kMostIterations = 50;
    static constexpr float kFrameRateWithoutTime = 30.0f;

    explicit CLoopPropPage(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CLoopPropPage() override;

    // Who hears of each changed value; nobody by default.
    void SetChangeHandler(std::function<void(int32_t code)> handler) { m_onChange = std::move(handler); }
    // Who hears which node (null: none) and frame the page shows, each time
    // either may have changed, so that it can fill the values; nobody by
    // default.
    void SetNodeHandler(std::function<void(CNode* node, int32_t frame)> handler)
    {
        m_onNode = std::move(handler);
    }

    const LoopPageValues& Values() const { return m_values; }
    // New values from the owner, shown at once.
    void SetValues(const LoopPageValues& values);

    // Refills the node list from the current scene.
    void OnSetActive() override { FillNodeList(true); }

    // ITimeView: the current frame decides the pause's first value; a new
    // frame rate changes what the time codes show, not the frames kept.
    void SetCurrentFrame(bool tracking, int32_t frame) override;
    void PostCurrentFrame(bool tracking, int32_t frame) override { SetCurrentFrame(tracking, frame); }
    void SetFrameRate(float framesPerSecond) override;

    // The controls, for the operator's input in tests.
    QCheckBox* LoopsEnabledBox() const { return m_loopsEnabled; }
    QCheckBox* EndlessBox() const { return m_endless; }
    QSpinBox* IterationsSpin() const { return m_iterationsSpin; }
    QSlider* IterationsSlider() const { return m_iterationsSlider; }
    orvia::ui::CTimeCode* StartFrameField() const { return m_start; }
    orvia::ui::CTimeCode* EndFrameField() const { return m_end; }
    QCheckBox* PauseEnabledBox() const { return m_pauseEnabled; }
    // "Modify Pause" and the pause's description ("Pause Information").
    QPushButton* ModifyPauseButton() const { return m_modifyPause; }
    QLabel* PauseDescription() const { return m_pauseText; }
    QRadioButton* EventNodeButton() const { return m_eventNodes; }
    QRadioButton* DataObjectButton() const { return m_dataObjects; }
    QListWidget* NodeList() const { return m_nodes; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* PreviousKeyButton() const { return m_previousKey; }
    QPushButton* NextKeyButton() const { return m_nextKey; }
    // The data-object group: the chosen data object's name, "Bindings" (its
    // data source chosen again and read), "Triggers" (its data triggers, in
    // a modal dialog) and "Preview on Read".
    QGroupBox* DataObjectGroup() const { return m_dataGroup; }
    QLineEdit* DataObjectName() const { return m_dataName; }
    QPushButton* BindingsButton() const { return m_bindings; }
    QPushButton* TriggersButton() const { return m_triggers; }
    QCheckBox* PreviewOnReadBox() const { return m_previewOnRead; }
    // The chosen node's events at the current key frame, with the panel of
    // the selected one.
    ChildEventsDlg* EventActions() const { return m_events; }
    CActivateEventParamsDlg* ActivationPanel() const;
    CActivateGblEventParamsDlg* GlobalActivationPanel() const;
    CEventMacroParamsDlg* MacroPanel() const;
    CActivateNetworkEventParamsDlg* NetworkActivationPanel() const;
    CEventFrameNotifyParamsDlg* FrameNotifyPanel() const;
    CEventGPIOutParamsDlg* GpiOutPanel() const;
    CSaveAsActivationEventParamsDlg* SaveAsPanel() const;

private:
    QWidget* BuildLoops();
    QWidget* BuildPauses();
    QWidget* BuildNodes();
    QWidget* BuildDataObject(QWidget* parent);
    // The group follows the chosen node: enabled with its name and flag for
    // a data object, else disabled and empty.
    void ShowDataObject();
    void OnBindings();
    void OnPreviewOnRead(bool on);
    // The values into the controls, without notices.
    void ShowValues();
    void Notify(int32_t code);
    void OnIterations(int32_t iterations);
    void OnPauseToggled();
    void OnModifyPause();
    // The pause's words from the pause dialog; its button follows the pause.
    void ShowPauseText();
    void OnListChoice(int32_t choice);
    void OnNodeChosen();
    void OnNew();
    void Step(bool later);
    void ShowEventPanel();
    void OnTriggers();
    CSceneGraph* Scene() const;
    CNode* ChosenNode() const;
    // The chosen node's data object, or null.
    DataObjectPrimitive* ChosenDataObject() const;
    // The nodes of the list choice's type; with `selectionChooses` the
    // document's selected node, when an events node or data object, first
    // decides the choice.
    void FillNodeList(bool selectionChooses);

    CTimelineDoc* m_document; // not owned
    LoopPageValues m_values;
    std::function<void(int32_t)> m_onChange;
    std::function<void(CNode*, int32_t)> m_onNode;
    int32_t m_currentFrame = 0;
    float m_frameRate = kFrameRateWithoutTime;
    bool m_registered = false;

    QCheckBox* m_loopsEnabled = nullptr;
    QCheckBox* m_endless = nullptr;
    QSpinBox* m_iterationsSpin = nullptr;
    QSlider* m_iterationsSlider = nullptr;
    orvia::ui::CTimeCode* m_start = nullptr;
    orvia::ui::CTimeCode* m_end = nullptr;
    QCheckBox* m_pauseEnabled = nullptr;
    QPushButton* m_modifyPause = nullptr;
    QLabel* m_pauseText = nullptr;
    QRadioButton* m_eventNodes = nullptr;
    QRadioButton* m_dataObjects = nullptr;
    QListWidget* m_nodes = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_previousKey = nullptr;
    QPushButton* m_nextKey = nullptr;
    QGroupBox* m_dataGroup = nullptr;
    QLineEdit* m_dataName = nullptr;
    QPushButton* m_bindings = nullptr;
    QPushButton* m_triggers = nullptr;
    QCheckBox* m_previewOnRead = nullptr;
    ChildEventsDlg* m_events = nullptr;
};
