#pragma once

// DataTriggersDlg ("Data Triggers", 10200): the data triggers of one data
// object, "End of Data" and "On MoveEnd" ... "On StopRepeat", each line
// naming the events the trigger fires; the "Loop Data Set" option; and the
// selected trigger's events edited in an embedded "Event Actions" panel. The
// "Events" page opens it, modal, for the chosen data object.
// User-interface thread only.

#include <QDialog>

#include <cstdint>

class ChildEventsDlg;
class CNode;
class CTimelineDoc;
class QCheckBox;
class QListWidget;
class QToolButton;

class DataTriggersDlg : public QDialog
{
public:
    static constexpr const char* kHelpTitle = "Data Triggers";
    static constexpr const char* kHelpText =
        "\nData Triggers are asynchronous (non-timeline based) events that can be set up to execute upon "
        "completion of the listed data commands or End of Data (EOD).\n\nPlease see Help File for details.";
    // The trigger a new dialog shows: "End of Data".
    static constexpr int32_t kFirstShownTrigger = 3;
    static constexpr int32_t kFirstTrigger = 3;
    static constexpr int32_t kLastTrigger = 14;

    explicit DataTriggersDlg(CTimelineDoc* document, QWidget* owner = nullptr);

    // Takes the node, hands it to the embedded panel and, for a data object,
    // shows its "Loop Data Set".
    void SetNode(CNode* node);
    CNode* GetNode() const { return m_pNode; }
    // The trigger of the selected line, 0 when none.
    int32_t GetSelectedTrigger() const;
    // With `select`, selects the trigger's line; the embedded panel then
    // shows the trigger.
    void SelectTrigger(int32_t trigger, bool select);
    // The panel's lists and the trigger lines again, the selection kept.
    void Refresh();

    QListWidget* TriggerList() const { return m_triggers; }
    QCheckBox* LoopDataSetBox() const { return m_loop; }
    QToolButton* HelpButton() const { return m_help; }
    ChildEventsDlg* EventActions() const { return m_events; }

private:
    void FillTriggers();
    void OnTriggerSelected();
    void OnLoopDataSet(bool on);
    void OnHelp();

    CNode* m_pNode = nullptr; // not owned
    bool m_bLoopDataSet = false;
    QListWidget* m_triggers = nullptr;
    QToolButton* m_help = nullptr;
    QCheckBox* m_loop = nullptr;
    ChildEventsDlg* m_events = nullptr;
};
