#pragma once

// CEventGPIOutParamsDlg: the parameter panel of a GPI Out event (10057):
// the GPI manager's pins the event does not drive yet ("Available GPIs"),
// those it drives ("GPIs to Activate"), each by its GPI number, one button
// that moves the selected pin across ("&Add >>" or "<< &Remove" by the list
// last selected in, hidden while that list is empty), and the event's
// operation ("Pulse", "Low", "High"). Every move is written into the event
// at once and, while a macro records, recorded as a SetParam statement.
// User-interface thread only.

#include <QString>
#include <QWidget>

class CPBEGPIOut;
class QLabel;
class QListWidget;
class QPushButton;

class CEventGPIOutParamsDlg : public QWidget
{
public:
    explicit CEventGPIOutParamsDlg(QWidget* parent = nullptr);

    // Shows `event` with the pins of the GPI manager; false, and nothing
    // edited, without an event.
    bool SetEvent(CPBEGPIOut* event);

    // "Pulse", "Low", "High"; empty for another operation.
    static QString OperationText(int32_t operation);

    QListWidget* AvailableList() const { return m_available; }
    QListWidget* ChosenList() const { return m_chosen; }
    QPushButton* MoveButton() const { return m_move; }
    QLabel* OperationLabel() const { return m_operation; }

private:
    void Fill();
    void ShowButtonFor(QListWidget* list, const QString& text);
    void OnMove();

    CPBEGPIOut* m_event = nullptr; // not owned
    QListWidget* m_available = nullptr;
    QListWidget* m_chosen = nullptr;
    QPushButton* m_move = nullptr;
    QLabel* m_operation = nullptr;
};
