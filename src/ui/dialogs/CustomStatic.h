#pragma once

// CCustomStatic: one item of the stretch-or-centre popup. It paints its text
// in the highlight colours while the pointer is over it (the hover flag),
// else black on the button face.

#include <QLabel>

class CCustomStatic : public QLabel
{
public:
    CCustomStatic(const QString& text, QWidget* parent);

    bool IsHovered() const { return m_hover; }
    // Sets the hover flag to whether `global` lies on the item; repaints
    // when the flag changed.
    void TrackPoint(const QPoint& global);

private:
    void paintEvent(QPaintEvent* event) override;

    bool m_hover = false;
};
