#pragma once

// CUndoDialog: the history list of the canvas document's undo history. In
// undo mode it lists the undoable events, oldest first, with the newest
// selected ("Undo List", "Undoable States", "Undo To"); in redo mode the
// redoable ones, from the position on, with the first selected ("Redo List",
// "Redoable States", "Redo To"). Each event's name is brought up to date
// before it is shown.
//
// Its result is a step count: picking a line takes in every event between it
// and the position (undo: lines - index; redo: index + 1). The dialog
// changes nothing itself; whoever opens it runs that many steps after "OK".
// User-interface thread only.

#include <QDialog>

class CUndoList;
class QLabel;
class QListWidget;
class QPushButton;

class CUndoDialog : public QDialog
{
public:
    // Control ids of the dialog's list and its title text.
    static constexpr int kListId = 1386;
    static constexpr int kTitleId = 1387;

    CUndoDialog(CUndoList& history, bool undoMode, QWidget* parent = nullptr);
    // The same list from the events' names, oldest first (the undoable ones
    // in undo mode, the redoable ones in redo mode).
    CUndoDialog(const QStringList& oldestFirst, bool undoMode, QWidget* parent = nullptr);

    // Steps to run after "OK" (1 until a line is picked; 0 with an empty list).
    int GetCount() const { return m_count; }
    bool IsUndoMode() const { return m_undoMode; }
    QListWidget* List() const { return m_list; }
    QLabel* Title() const { return m_title; }
    QPushButton* OkButton() const { return m_ok; }

    // Runs the count the dialog gave on `history` (undo or redo steps), one
    // at a time, stopping at the first step refused; the steps taken.
    static int RunSteps(CUndoList& history, bool undoMode, int count);

private:
    void Build();
    void Fill(const QStringList& names);
    static QStringList NamesOf(CUndoList& history, bool undoMode);
    void OnSelectionChanged(int row);

    QListWidget* m_list = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_ok = nullptr;
    int m_count = 0;
    bool m_undoMode;
};
