#include "models3d/mesh/LayerImageUpload.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/mesh/MeshModel.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

namespace orvia {

namespace {

constexpr const char* kUploadLogChannel = "Textures";
constexpr int32_t kUploadLogLevel = 1;
constexpr int kPendingErrorLimit = 10;
constexpr int kUnpackAlignment = 4;
constexpr int32_t kRgbDepth = 3;
constexpr int32_t kRgbaDepth = 4;

} // namespace

uint32_t LayerPixelFormat(int32_t depth, bool nativeByteOrder)
{
    if (depth == kRgbDepth)
        return nativeByteOrder ? GL_RGB : GL_BGR_EXT;
    if (depth == kRgbaDepth)
        return nativeByteOrder ? GL_RGBA : GL_BGRA_EXT;
    return 0;
}

uint64_t LayerImageRowBytes(int32_t width, int32_t depth)
{
    if (width <= 0 || depth <= 0)
        return 0;
    const uint64_t row = uint64_t(width) * uint64_t(depth);
    return (row + kUnpackAlignment - 1) / kUnpackAlignment * kUnpackAlignment;
}

bool UploadLayerImage(MaterialLayer& layer)
{
    CGL& gl = *GL(ContextTypeCurrent);
    gl.ClearErrorStack(kPendingErrorLimit);
    layer.glTexture = 0;
    layer.pooled = false;
    gl.Enable(GL_TEXTURE_2D, nullptr);
    gl.GenTextures(1, &layer.glTexture);
    gl.BindTexture(GL_TEXTURE_2D, layer.glTexture);

    const LayerImage* image = layer.image.get();
    CLogger::Instance().Log(kUploadLogLevel, kUploadLogChannel, "GLM UPLOAD %s to texid %d (%d x %d)",
                            layer.textureFile.isEmpty() ? "????" : layer.textureFile.toUtf8().constData(),
                            static_cast<int>(layer.glTexture), image ? image->width : 0, image ? image->height : 0);

    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<int>(layer.wrapMode));
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<int>(layer.wrapMode));
    if (layer.textureParameter != 0) {
        gl.Enable(GL_TEXTURE_GEN_S, nullptr);
        gl.Enable(GL_TEXTURE_GEN_T, nullptr);
        gl.TexGeni(GL_S, GL_TEXTURE_GEN_MODE, layer.textureParameter);
        gl.TexGeni(GL_T, GL_TEXTURE_GEN_MODE, layer.textureParameter);
    } else {
        gl.Disable(GL_TEXTURE_GEN_S, nullptr);
        gl.Disable(GL_TEXTURE_GEN_T, nullptr);
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, kUnpackAlignment);

    const uint32_t format = LayerPixelFormat(layer.imageDepth, layer.nativeByteOrder);
    if (format == 0) {
        gl.Disable(GL_TEXTURE_2D, nullptr);
        return false;
    }
    if (image && image->width > 0 && image->height > 0) {
        // An image shorter than its size says would be read past its end.
        if (image->pixels.size() < LayerImageRowBytes(image->width, layer.imageDepth) * uint64_t(image->height)) {
            gl.Disable(GL_TEXTURE_2D, nullptr);
            return false;
        }
        gl.Build2DMipmaps(GL_TEXTURE_2D, layer.imageDepth, image->width, image->height, format, GL_UNSIGNED_BYTE,
                          image->pixels.data());
    }
    gl.Disable(GL_TEXTURE_2D, nullptr);
    return true;
}

} // namespace orvia
