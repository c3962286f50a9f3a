#include "gl/StandardHelpers.h"

#include "gl/StandardFit.h"
#include "platform/registry/RegistryStore.h"
#include "platform/codepages/CodePage.h"

#include <cmath>

namespace {

int TruncSize(float value)
{
    if (!(std::fabs(value) < 2147483520.0f))
        return 0;
    return static_cast<int>(value);
}

} // namespace

void FitImageSize(float out[3], const CS& target, const float size[2], const int aspect[2])
{
    const CS source(TruncSize(size[0]), TruncSize(size[1]), aspect[0], aspect[1], 0, 0, 29.97f);
    const CStandardFit fit(source, target, true);
    out[0] = fit.scaleX * size[0];
    out[1] = fit.scaleY * size[1];
    out[2] = 0.0f;
}

bool AlignExtent(unsigned flags, const float container[3], const float extent[3], float out[3])
{
    bool fits = true;
    for (int axis = 0; axis < 3; ++axis) {
        const unsigned start = 1u << (3 * axis);
        const unsigned centre = start << 1;
        const unsigned end = start << 2;
        const float room = container[axis] - extent[axis];
        if (flags & start)
            out[axis] = 0.0f;
        else if (flags & centre)
            out[axis] = room / 2.0f;
        else if (flags & end)
            out[axis] = room;
        if (extent[axis] > container[axis])
            fits = false;
    }
    return fits;
}

double SafeFmod(double x, double y)
{
    return std::fmod(x, y);
}

bool WriteRegistryString(CRegistryStore& store, const QString& key, const char* name, const char* text)
{
    if (!name)
        return false;
    return store.SetString(key, orvia::Cp1252ToUtf16(name), orvia::Cp1252ToUtf16(text ? text : ""));
}
