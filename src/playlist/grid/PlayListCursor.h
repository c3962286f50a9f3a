#pragma once

// CPlayListCursor: the marker the panel moves beside the grid to show the
// cue line, or (highlighted) the line on air: a filled face in its colour
// with two sunken-and-raised frames, each brightened and darkened by 0x40
// per channel once more (saturating at 255 and 0).

#include <QColor>
#include <QWidget>

namespace orvia::playlist {

class CPlayListCursor : public QWidget
{
public:
    static constexpr int kShade = 0x40;

    CPlayListCursor(QColor normal, QColor highlight, QWidget* parent);

    void SetHighlight(bool highlight);
    bool IsHighlighted() const { return m_highlight; }
    QColor FaceColour() const { return m_highlight ? m_highlightColour : m_normalColour; }

    static QColor Brighten(QColor colour);
    static QColor Darken(QColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_normalColour;
    QColor m_highlightColour;
    bool m_highlight = false;
};

} // namespace orvia::playlist
