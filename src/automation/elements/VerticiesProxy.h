#pragma once

// CVerticiesProxy: the size of a 2D image's quad as scripts read it: X, the
// quad's width in scene units as drawn (the pixel aspect included), and Y,
// its height. It reads the image at every call (it keeps no copy), through
// the image's node liveness token: a deleted image is an invalid item, and a
// proxy without an image reads 0.
//
// Members, in map order: X, Y.

#include "automation/elements/ElementTarget.h"
#include "platform/dispatch/DispatchObject.h"

namespace orvia::automation {

class CVerticiesProxy : public CDispatchObject
{
public:
    explicit CVerticiesProxy(const CElementTarget& image) : m_image(image) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CVerticiesProxy"; }

    double X();
    double Y();

private:
    CElementTarget m_image;
};

} // namespace orvia::automation
