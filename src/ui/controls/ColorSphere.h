#pragma once

// CColorSphere: the fill button of a light's colour: the swatch drawn as a
// round sphere with a rim in its colour. It keeps the colour's brightness,
// so that a new hue (SetHue) keeps the light as bright as it was. Its clicks
// open the common colour dialog.

#include "ui/controls/FillButton.h"

class CColorSphere : public CFillButton
{
public:
    static constexpr int kRimWidth = 3;

    explicit CColorSphere(QWidget* parent = nullptr);

    void SetColor(uint32_t bgr) override;
    // The hue and saturation of `bgr` at the kept brightness.
    virtual void SetHue(uint32_t bgr);
    // The value part of the colour, 0 to 100.
    int32_t Brightness() const { return m_brightness; }

protected:
    void DrawSwatch(QPainter& painter, const QRect& area) override;

private:
    int32_t m_brightness = 100;
};
