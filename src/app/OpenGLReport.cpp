#include "app/OpenGLReport.h"

namespace orvia {

std::string MissingOpenGLFeatures(const GLCapabilities& capabilities, int colourDepth)
{
    std::string lines;
    if (colourDepth != 0 && colourDepth != 32)
        lines += "True Color\n";
    if (!capabilities.pbuffer)
        lines += "pbuffers\n";
    if (!capabilities.framebufferObject)
        lines += "FBOs\n";
    else if (!capabilities.framebufferBlit)
        lines += "FBO blit\n";
    if (!capabilities.multitexture)
        lines += "multi-texturing\n";
    if (!capabilities.pixelBufferObject)
        lines += "PBOs\n";
    if (lines.empty())
        return {};
    return "The following OpenGL features are not supported by the current VGA configuration\n"
           "Some features may not be available or yield unexpected results\n\n" +
           lines;
}

} // namespace orvia
