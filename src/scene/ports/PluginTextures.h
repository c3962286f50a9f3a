#pragma once

// The plug-in host's texture services as the scene's object-texture pass
// uses them. A surface layer whose texture source is of kind 7 names a
// plug-in object and one of its texture objects: "Name{GUID}". The plug-in
// object lists, per GUID, the scene nodes it wants rendered into the
// texture, and takes the texture update after they were rendered.
//
// The plug-in host implements IPluginTextureHost and installs it as a
// service (Service<IPluginTextureHost>()); without one (tests, tools before the host starts)
// no plug-in object is found and plug-in layers are skipped.
//
// Implemented by: the plug-in host (src/plugins/host/PluginHost.h)

#include "platform/services/ServiceSlot.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvia {

// What a plug-in object is told after its texture was brought up to date.
struct PluginTextureUpdate
{
    QString guid;
    uint32_t texture = 0;        // the GL texture name of the target layer
    int32_t frame = -1;          // relative to the target node's start, not below -1
    int32_t field = 0;
    int32_t playId = -1;         // the scene's play item, -1 without one
    bool onOutput = false;
    QString nodeName;            // the target node's name
    QString transformName;       // the name of its active transformation
};

class IPluginTextureSource
{
public:
    // Flag values of the plug-in object's flag word.
    static constexpr uint32_t kFlipVToggle = 0x4;
    static constexpr uint32_t kFlipHToggle = 0x8;
    static constexpr uint32_t kAlwaysUpdate = 0x10;
    static constexpr uint32_t kTextureChanged = 0x20;

    virtual ~IPluginTextureSource() = default;
    // Reads and clears the texture-changed flag.
    virtual bool TakeTextureChanged() = 0;
    virtual bool AlwaysUpdates() const = 0;
    // The node names of the texture objects of the GUID, in their order.
    virtual QStringList GetTextureNodeNames(const QString& guid) const = 0;
    virtual void UpdateTexture(const PluginTextureUpdate& update) = 0;
    // A surface took the plug-in as its texture source ("Name{GUID}").
    virtual void OnTextureSourceSet(const QString& source) { (void)source; }
    // The object's flag word (the values above).
    virtual uint32_t GetFlags() const { return 0; }
    // The surface page shows a texture of this object: the texture's braced
    // GUID (empty: none of its textures any longer), the surface index and
    // the channel. The object passes on changes only.
    virtual void OnTextureSelection(const QString& guid, int32_t surface, int32_t channel)
    {
        (void)guid;
        (void)surface;
        (void)channel;
    }
};

// A loaded plug-in object that offers textures: the name the operator sees
// and the reference a surface stores ("Name{GUID}" or the bare name).
struct PluginTextureObject
{
    QString displayName;
    QString reference;
};

class IPluginTextureHost
{
public:
    virtual ~IPluginTextureHost() = default;
    // The loaded plug-in object of the name, or null.
    virtual IPluginTextureSource* FindPluginObjectByName(const QString& name) = 0;
    // The texture name a surface read from a message uses for its stored
    // plug-in texture name "Name{GUID}": the instance GUID replaced by the
    // one the host gives it for the rest of the run. A name without a
    // trailing braced GUID comes back as it is.
    virtual QString ResolvePluginTextureName(const QString& textureName) { return textureName; }
    // The loaded plug-in objects that offer textures, in load order.
    virtual std::vector<PluginTextureObject> ListTextureObjects() const { return {}; }
};

// Splits "Name{GUID}" into the name and the GUID with its braces; false
// (both left empty) when the text does not end in a braced GUID.
inline bool SplitNameAndGuid(const QString& text, QString* name, QString* guid)
{
    name->clear();
    guid->clear();
    const qsizetype open = text.lastIndexOf(QLatin1Char('{'));
    if (open < 0 || !text.endsWith(QLatin1Char('}')) || text.size() - open < 3) {
        return false;
    }
    *name = text.left(open).trimmed();
    *guid = text.mid(open);
    return true;
}

} // namespace orvia
