#pragma once

// CLumSel: the colour picker's luminance bar (28 pixels wide): a ramp 14
// pixels wide of the picker's hue and saturation from luminance 240 at the
// top to 0 at the bottom, and a marker beside it at the picker's
// luminance. A click or drag chooses the luminance
// ((h - y - 1) x 240) / (h - 1).

#include <QWidget>

class CColorDlg;

class CLumSel : public QWidget
{
public:
    static constexpr int kWidth = 28;
    static constexpr int kRampWidth = 14;

    explicit CLumSel(CColorDlg* picker);

    static int LuminanceAt(int y, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The end of a drag: the picker's target draws its elements again.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PickAt(int y, bool moving);

    CColorDlg* m_picker = nullptr;
};
