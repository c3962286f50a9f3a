#include "gl/glsl/GLSLAttributes.h"

#include "gl/glsl/GLSLAttribute.h"

bool CGLSLAttributes::Refresh()
{
    return RefreshWith(GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, GL_ACTIVE_ATTRIBUTES,
                       [](CGLVariables* owner) -> CGLVariable* { return new CGLSLAttribute(owner); });
}
