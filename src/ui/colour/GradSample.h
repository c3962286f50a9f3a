#pragma once

// CGradSample: the colour picker's ramp preview: the ramp's cells
// (RampCells.h) drawn with OpenGL, each colour multiplied by its alpha over
// nothing (alpha 0 draws black). A click while the picker picks up reads
// the pixel under it (colour and alpha) into the picker; otherwise a click
// switches the picker to Ramp. In Ramp a right-click offers "Copy ramp" and
// "Paste ramp".

#include "ui/colour/PickerGlCanvas.h"

#include <QImage>
#include <QWidget>

class CColorDlg;

class CGradSample : public QWidget
{
public:
    explicit CGradSample(CColorDlg* picker);

    // Draws the picker's ramp now; the picture (top row first).
    const QImage& Render();
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    CColorDlg* m_picker = nullptr;
    orvia::ui::CPickerGlCanvas m_canvas;
    QImage m_picture;
};
