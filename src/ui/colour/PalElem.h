#pragma once

// CPalElem: one of the colour picker's sixteen palette swatches (entry =
// control id - 1717 of the picker's current page). A solid entry shows its
// colour; a ramp entry its ramp (rendered by the 2D text library) over
// white. A click selects the entry; in Ramp a right-click offers "Copy
// ramp" and "Paste ramp".

#include <QImage>
#include <QWidget>

#include <array>

class CColorDlg;

class CPalElem : public QWidget
{
public:
    CPalElem(CColorDlg* picker, int entry);

    int EntryIndex() const { return m_entry; }
    // The picture shown by the last paint of each page's ramp.
    const QImage& RampPicture(int page) const { return m_pictures[static_cast<size_t>(page)]; }
    // What the swatch shows now, at its size.
    QImage Picture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CColorDlg* m_picker = nullptr;
    int m_entry = 0;
    std::array<QImage, 7> m_pictures{};
};
