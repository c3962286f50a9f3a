#include "models3d/primitive/FrameBufferField.h"

#include "scene/ports/SceneOutput.h"

namespace orvia {

int32_t GetFrameBufferField(const ISceneOutput* output)
{
    if (!output)
        return 0;
    const int32_t field = output->GetCurrentField();
    if (output->IsFieldOneFirst() || field == 0)
        return field;
    return field == 1 ? 2 : field == 2 ? 1 : field;
}

} // namespace orvia
