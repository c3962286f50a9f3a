#pragma once

// CColorSample: the colour picker's sample: the picker's colour at its
// transparency drawn with OpenGL over black (so transparency 100 shows
// black). Painting it marks the shown colour as the edited one (the
// picker's direct colour).

#include "ui/colour/PickerGlCanvas.h"

#include <QImage>
#include <QWidget>

class CColorDlg;

class CColorSample : public QWidget
{
public:
    explicit CColorSample(CColorDlg* picker);

    // The picture of the last drawing (null before it or without OpenGL).
    const QImage& Picture() const { return m_picture; }
    // Draws the sample now.
    const QImage& Render();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CColorDlg* m_picker = nullptr;
    orvia::ui::CPickerGlCanvas m_canvas;
    QImage m_picture;
};
