#include "platform/egl/GLEntries.h"

#include "platform/egl/GLProc.h"

namespace orvia {

namespace {

GLEntries ResolveProcessGL()
{
    GLEntries entries;
#define ORVIA_GL_ENTRY(type, name) entries.name = GetGLProcAs<type>("gl" #name);
#include "platform/egl/GLEntries.def"
#undef ORVIA_GL_ENTRY
    return entries;
}

} // namespace

const GLEntries& ProcessGL()
{
    // Made on first use: a caller may be a static object being made.
    static const GLEntries entries = ResolveProcessGL();
    return entries;
}

} // namespace orvia
