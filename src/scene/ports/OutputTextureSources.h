#pragma once

// IOutputTextureSources: the texture sources an output keeps (streaming
// video that surfaces of its scenes show). A frame buffer with such sources
// derives from it beside ISceneOutput; a primitive finds it on its scene's
// output with dynamic_cast. An output without the role has no source.
//
// Asked on the thread that draws or edits the scene.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvia {

// The texture a streaming source shows now, with the two values the source
// gives with it.
struct StreamingTexture
{
    uint32_t textureId = 0;
    int32_t values[2] = {0, 0};
};

class IOutputTextureSources
{
public:
    virtual ~IOutputTextureSources() = default;
    // The current texture of the source whose name equals `name`; false
    // when the output has no source of that name.
    virtual bool GetStreamingTexture(const QString& name, StreamingTexture* texture) = 0;
    // The names of the sources that can give a picture now, in order.
    virtual QStringList AvailableSourceNames() const { return {}; }
};

} // namespace orvia
