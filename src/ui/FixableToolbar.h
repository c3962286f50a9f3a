#pragma once

// CFixableToolbar: a tool bar that stays as the operator docked it: it is
// dragged as any other, but a double-click does not float or dock it and a
// right-button click opens no menu (the window's list of bars does not come
// up over it). The "Standard Tools" and "Pelmar Tools" bars are such bars.
// User-interface thread only.

#include <QToolBar>

class CFixableToolbar : public QToolBar
{
public:
    CFixableToolbar(const QString& title, QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
