#pragma once

// CAccelListBox: the shortcut editor's list of a command's key combinations.
// Each row shows a combination's text and keeps its place in the command's
// list; built-in (locked) combinations are drawn in grey on the window
// background, also when selected.

#include "ui/accel/AccelsOb.h"

#include <QListWidget>

class CAccelListBox : public QListWidget
{
public:
    // Item data roles: the combination's index in its command, and its lock.
    static constexpr int kIndexRole = Qt::UserRole;
    static constexpr int kLockedRole = Qt::UserRole + 1;

    explicit CAccelListBox(QWidget* parent = nullptr);

    void AddAccel(const CAccelsOb& accel, int index);
    // The selected row's index in its command; -1 when none is selected.
    int SelectedIndex() const;
    bool IsLockedRow(int row) const;
};
