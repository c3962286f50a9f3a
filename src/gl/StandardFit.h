#pragma once

// CStandardFit: how a picture of one standard (the source) is fitted onto
// another (the target): a scale per axis and the offset of the fitted picture
// in the target raster. Keeping the aspect, the picture is scaled as much as
// fits while its display aspect stays, and centred, with bars left and right
// or above and below.
//
// A source or target without a positive raster, or (keeping the aspect)
// without a positive pixel aspect, cannot be fitted: scales and offsets 0.

#include "gl/CS.h"

class CStandardFit
{
public:
    CStandardFit(const CS& source, const CS& target, bool keepAspect);

    void Set(const CS& source, const CS& target, bool keepAspect);
    // Multiplies width by the x scale and height by the y scale in place.
    void ScaleSize(float& width, float& height) const;

    float scaleX = 0.0f;
    float scaleY = 0.0f;
    int offsetX = 0;
    int offsetY = 0;
    CS source;
    CS target;
};
