#pragma once

// CColorQuad: the colour picker's hue/saturation field. The spectrum (120 x
// 121, hue 0 at the left to 239 at the right, saturation 240 at the top to
// 0 at the bottom, all at luminance 120) is stretched over the field; a
// cross marks the picker's hue and saturation. A click or drag chooses
// both: hue = (x x 239) / (w - 1), saturation = ((h - y - 1) x 240) / (h - 1).

#include <QImage>
#include <QWidget>

class CColorDlg;

class CColorQuad : public QWidget
{
public:
    static constexpr int kSpectrumWidth = 120;
    static constexpr int kSpectrumHeight = 121;

    explicit CColorQuad(CColorDlg* picker);

    // The spectrum picture (made with HslToRgb).
    static QImage Spectrum();
    // Hue and saturation at a point of a field of `size`.
    static int HueAt(int x, int width);
    static int SaturationAt(int y, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The end of a drag: the picker's target draws its elements again.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PickAt(const QPoint& point, bool moving);

    CColorDlg* m_picker = nullptr;
    QImage m_spectrum;
};
