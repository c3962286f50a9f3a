#include "automation/appproxies/ValueConversions.h"

#include "scene/graph/SceneSettingNames.h"

namespace orvia::automation {

bool VariantToFrames(int32_t* frames, const Variant& value, int32_t framesPerSecond)
{
    Variant plain;
    if (!frames || Failed(value.CopyDeref(&plain)))
        return false;
    switch (plain.Type()) {
    case VT_I2:
    case VT_I4:
        *frames = static_cast<int32_t>(plain.Int64());
        return true;
    case VT_BSTR:
        *frames = ParseTimeCode(plain.String(), framesPerSecond);
        return true;
    default:
        return false;
    }
}

} // namespace orvia::automation
