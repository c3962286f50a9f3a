#include "gl/DVIGL.h"

#include "gl/GLSelect.h"

bool CDVIGL::MakeCurrent(void* context, void* device)
{
    return SwitchContext(context, device, ContextTypeDVI, false);
}
