#pragma once

// Fakes of the object-texture tests: a back end that pools fake targets (or
// real ones, made by a factory the test gives) for a FakeSceneOutput to hand
// out, and a primitive whose surfaces name their texture sources and keep the
// textures applied to them.

#include "../draw/DrawTestSupport.h"
#include "support/scene/FakeSceneOutput.h"

#include "scene/ports/ObjectTextureResources.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "scene/ports/PluginTextures.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvia::test {

class FakeTextureTarget : public orvia::IObjectTextureTarget
{
public:
    FakeTextureTarget(int32_t width, int32_t height, uint32_t texture) : m_width(width), m_height(height), m_texture(texture)
    {
    }
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    bool Bind() override
    {
        ++binds;
        bound = true;
        return true;
    }
    void Unbind() override { bound = false; }
    uint32_t GetTexture() const override { return m_texture; }

    int binds = 0;
    bool bound = false;

private:
    int32_t m_width;
    int32_t m_height;
    uint32_t m_texture;
};

class FakeTextureResources : public orvia::IObjectTextureResources
{
public:
    struct Made
    {
        int32_t width = 0;
        int32_t height = 0;
        int32_t startFrame = 0;
        uint32_t flags = 0;
        FakeTextureTarget* target = nullptr;
    };

    bool UsesFramebufferObjects() const override { return fbo; }
    bool HasCanvasView() const override { return view; }
    bool MakeViewContextCurrent() override
    {
        ++madeCurrent;
        return true;
    }
    void ReleaseViewContext() override { ++released; }
    void InvalidateView() override { ++invalidated; }
    orvia::IObjectTextureTarget* FindTarget(int32_t width, int32_t height, int32_t startFrame) override
    {
        for (const Made& made : created) {
            if (made.width == width && made.height == height && made.startFrame == startFrame) {
                return made.target;
            }
        }
        return nullptr;
    }
    orvia::IObjectTextureTarget* CreateTarget(int32_t width, int32_t height, int32_t startFrame,
                                              uint32_t flags) override
    {
        m_targets.push_back(std::make_unique<FakeTextureTarget>(width, height, 100 + static_cast<uint32_t>(created.size())));
        created.push_back({width, height, startFrame, flags, m_targets.back().get()});
        return m_targets.back().get();
    }
    bool RenderThroughPbuffer(const orvia::PbufferSnapshotRequest& request) override
    {
        pbufferSources.push_back(request.source);
        return true;
    }
    void SetUseObjectTextures(bool on) override { useObjectTextures = on; }

    bool fbo = true;
    bool view = true;
    int madeCurrent = 0;
    int released = 0;
    int invalidated = 0;
    bool useObjectTextures = false;
    std::vector<Made> created;
    std::vector<CNode*> pbufferSources;

private:
    std::vector<std::unique_ptr<FakeTextureTarget>> m_targets;
};

// Surfaces 1..surfaces; each (surface, layer) names a source of a kind.
class SurfacePrimitive : public TestPrimitive, public orvia::IObjectTextureSurfaceRole
{
public:
    struct Layer
    {
        int32_t kind = 0;
        std::string source;
    };

    explicit SurfacePrimitive(int32_t type) : TestPrimitive(type) {}
    int32_t GetSurfaceCount() const override { return surfaces; }
    bool GetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t* value) override
    {
        const auto found = layers.find({surface, channel});
        if (property != 14 || found == layers.end()) {
            return false;
        }
        *value = found->second.kind;
        return true;
    }
    bool GetSurfaceStringW(int32_t property, int32_t surface, int32_t channel, QString* value) override
    {
        const auto found = layers.find({surface, channel});
        if (property != 22 || found == layers.end()) {
            return false;
        }
        *value = QString::fromStdString(found->second.source);
        return true;
    }
    void RefreshSurface(int32_t, int32_t) override { ++refreshed; }
    bool GetObjectTextureSize(int32_t, int32_t, int32_t* width, int32_t* height) const override
    {
        *width = 64;
        *height = 32;
        return hasSize;
    }
    void ApplyObjectTexture(int32_t surface, int32_t layer, uint32_t texture) override
    {
        applied[{surface, layer}] = texture;
    }
    uint32_t GetObjectTexture(int32_t surface, int32_t layer) const override
    {
        const auto found = applied.find({surface, layer});
        return found == applied.end() ? 0 : found->second;
    }

    int32_t surfaces = 1;
    bool hasSize = true;
    int refreshed = 0;
    std::map<std::pair<int32_t, int32_t>, Layer> layers;
    std::map<std::pair<int32_t, int32_t>, uint32_t> applied;
};

} // namespace orvia::test
