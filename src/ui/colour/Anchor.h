#pragma once

// CAnchor: the 13 x 13 window of one ramp anchor beside the colour
// picker's ramp: a circle in the anchor's colour, a black frame when it is
// the current anchor in Ramp, and a line towards its buddy when tied. A
// left press makes it current (a mid anchor then follows the mouse along
// its side); a right press opens its menu.

#include <QWidget>

class CColorDlg;

class CAnchor : public QWidget
{
public:
    CAnchor(CColorDlg* picker, int index);

    int Index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OpenMenu(const QPoint& global);

    CColorDlg* m_picker = nullptr;
    int m_index = 0;
    QPoint m_lastPoint; // screen coordinates
    bool m_dragging = false;
};
