#pragma once

// CEdgeFillSwatch: the swatch of a fill on the edge and border panel: a
// solid colour, the four corners of a gradient (top-left, bottom-left,
// bottom-right, top-right), or an image file shown by its name. A plain
// swatch: choosing a colour or an image belongs to the colour picker, which
// sets the swatch's fill and tells the panel.

#include "templates3d/edge/EdgeBorderTypes.h"

#include <QPushButton>
#include <QString>

#include <array>

class CEdgeFillSwatch : public QPushButton
{
public:
    // What the swatch shows.
    enum class Fill
    {
        None,
        Image,    // an asset name
        Solid,    // one colour
        Gradient, // four corner colours
    };

    explicit CEdgeFillSwatch(QWidget* parent);

    // Four corners: equal colours and alphas show as a solid fill.
    void SetCorners(const std::array<orvia::edge::CornerColour, 4>& corners);
    void SetImageName(const QString& name);
    void ClearFill();
    Fill GetFill() const { return m_fill; }
    const QString& GetFillText() const { return m_text; }
    const std::array<orvia::edge::CornerColour, 4>& GetCorners() const { return m_corners; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fill m_fill = Fill::None;
    QString m_text;
    std::array<orvia::edge::CornerColour, 4> m_corners{};
};
