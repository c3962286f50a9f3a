#pragma once

// IPluginTextureSources: the texture sources that plug-ins publish, as the
// root object's texture-source members reach them: made for the plug-in
// whose OnInitialize runs (one per plug-in), found by name, and set up:
// the texture names of each input, the most textures, the flags and the
// display name. The plug-in host implements it and installs it as a
// service; without one no texture source exists.
//
// Implemented by: the plug-in host (src/plugins/host/PluginHost.h)

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace orvia::automation {

class IPluginTextureSource
{
public:
    // The flag bits SetTextureSourceProperty names.
    static constexpr uint32_t kFlipV = 0x1;
    static constexpr uint32_t kFlipH = 0x2;
    static constexpr uint32_t kFlipVToggle = 0x4;
    static constexpr uint32_t kFlipHToggle = 0x8;
    static constexpr uint32_t kForceRefresh = 0x10;
    static constexpr uint32_t kSingleRefresh = 0x20;

    virtual ~IPluginTextureSource() = default;
    // The input's texture names emptied (the textures made for it deleted)
    // and the non-empty `names` added in order.
    virtual void SetInputTextureNames(const QString& input, const std::vector<QString>& names) = 0;
    virtual void SetMaxTextures(int32_t count) = 0;
    virtual void SetFlag(uint32_t flag, bool on) = 0;
    virtual void SetDisplayName(const QString& name) = 0;
};

class IPluginTextureSources
{
public:
    virtual ~IPluginTextureSources() = default;
    // A new source named `name` (also its display name) for the plug-in whose
    // OnInitialize runs, with its three integers (-1 when not given); false
    // outside an OnInitialize or when that plug-in has a source already.
    virtual bool CreateForInitializingPlugin(const QString& name, const std::array<int32_t, 3>& integers) = 0;
    // The source of that name among the loaded plug-ins; null when none.
    virtual IPluginTextureSource* Find(const QString& name) = 0;
};

inline IPluginTextureSources* PluginTextureSources()
{
    return Service<IPluginTextureSources>();
}

} // namespace orvia::automation
