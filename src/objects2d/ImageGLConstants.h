#pragma once

// The OpenGL enum values that the 2D image's draw files pass through CGL.

namespace orvia::image2d {

constexpr unsigned kGLTexture2D = 0x0DE1;
constexpr unsigned kGLQuads = 0x0007;
constexpr unsigned kGLStencilTest = 0x0B90;
constexpr unsigned kGLAlphaTest = 0x0BC0;
constexpr unsigned kGLKeep = 0x1E00;
constexpr unsigned kGLReplace = 0x1E01;
constexpr unsigned kGLEqual = 0x0202;
constexpr unsigned kGLGreater = 0x0204;
constexpr unsigned kGLTextureEnv = 0x2300;
constexpr unsigned kGLTextureEnvMode = 0x2200;
constexpr unsigned kGLModulate = 0x2100;
constexpr unsigned kGLTextureFilterControl = 0x8500;
constexpr unsigned kGLTextureLodBias = 0x8501;
constexpr unsigned kGLTextureBaseLevel = 0x813C;
constexpr unsigned kGLTextureMaxLevel = 0x813D;
constexpr unsigned kGLTextureWidth = 0x1000;
constexpr unsigned kGLTextureHeight = 0x1001;
constexpr unsigned kGLTextureWrapS = 0x2802;
constexpr unsigned kGLTextureWrapT = 0x2803;
constexpr unsigned kGLTexture = 0x1702;
constexpr unsigned kGLModelView = 0x1700;

} // namespace orvia::image2d
