#pragma once

// GLCapabilities: what the driver offers, read once per process by the first
// context whose function tables initialise (CGlewContext::ReadCapabilities)
// and tested by the frame-buffer-object, texture, vertex-buffer and output
// code. Until then every flag is false and every limit 0.

namespace orvia {

struct GLCapabilities
{
    bool read = false;   // set once the values below are known

    // Window-system flags (CEGLFunctionTable).
    bool pbuffer = false;
    bool surfaceless = false;

    // OpenGL flags (CGLFunctionTable), framebuffer-object support among them.
    bool multitexture = false;
    bool vertexBufferObject = false;
    bool pixelBufferObject = false;
    bool framebufferObject = false;
    bool framebufferBlit = false;
    bool framebufferMultisample = false;
    bool shaderObjects = false;
    bool textureNonPowerOfTwo = false;
    bool textureRectangle = false;
    bool textureFilterAnisotropic = false;
    bool generateMipmap = false;
    bool blendFuncSeparate = false;
    bool packedDepthStencil = false;

    // Frame-buffer-object limits.
    int maxColorAttachments = 0;
    int maxRenderbufferSize = 0;
    int maxSamples = 0;
    int maxIntegerSamples = 0;
};

// A copy of the process's capabilities (read == false until they are known).
GLCapabilities Capabilities();
bool CapabilitiesRead();

// Stores the capabilities once; false (and nothing changes) when they were
// stored before.
bool StoreCapabilities(const GLCapabilities& capabilities);

} // namespace orvia
