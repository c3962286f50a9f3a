#pragma once

// COverlayElement: one outline that DrawList lays over the canvas view, a
// square or a line one view pixel wide (the view sets the GL line width that
// makes one of its pixels) in its record's colour (alpha 1). A
// relative shape is placed at each lay-out: x at x * width, y at
// height - y * height, each rounded to the nearest pixel.

#include "automation/root/OverlayRecords.h"
#include "document/ports/ITVElement.h"

namespace orvia::automation {

class COverlayElement : public IITVElement
{
public:
    explicit COverlayElement(const OverlayShape& shape);

    void LayOut(double width, double height) override;
    void Draw() override;

    // The corners in view pixels (y downward) after the last lay-out.
    double Left() const { return m_x1; }
    double Top() const { return m_y1; }
    double Right() const { return m_x2; }
    double Bottom() const { return m_y2; }
    const OverlayShape& Shape() const { return m_shape; }

private:
    OverlayShape m_shape;
    double m_x1;
    double m_y1;
    double m_x2;
    double m_y2;
};

} // namespace orvia::automation
