#pragma once

// IOutputPlugins: the loaded plug-ins as the output back-ends see them. An
// output of a device library is associated with the first plug-in whose
// file lies in the library's folder (that plug-in then answers the
// output's system events); a board back-end finds
// its control plug-in by title. The answers name a plug-in by its
// identity (never a pointer), so an output that keeps one across calls
// finds it again, or finds it gone, through the same service. A board
// back-end asks its plug-in things by method name (CallPlugin) and hands
// its audio plug-in the sound it plays, a frame at a time (LoadAudio).
//
// Asked on the user-interface thread (outputs open and close there).
//
// Implemented by: the plug-in host (src/plugins/host/PluginHostOutputs.cpp)

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia {

class Variant;

struct OutputPluginIdentity
{
    QString progId;   // unique among the loaded plug-ins
    QString title;
    QString fileName; // the library's full path
    bool IsNull() const { return progId.isEmpty(); }
};

// One output frame's sound as a board hands it to its audio plug-in
// (method "LoadAudio"): the samples stay the caller's and are read during
// the call only.
struct OutputAudioBlock
{
    QString source;                   // the sound's primitive, by its node's name
    const int16_t* samples = nullptr; // interleaved: frames x channels
    int32_t frames = 0;               // sample frames
    int32_t channels = 0;
    int32_t sampleRate = 0;           // samples a second
    bool first = false;               // the block starts the source's sound
    int32_t frame = 0;                // the frame of the sound it belongs to (from the sound's start)
    float gain = 1.0f;
};

class IOutputPlugins
{
public:
    virtual ~IOutputPlugins() = default;
    // The first loaded plug-in whose library lies directly in `folder`
    // (compared without regard to case), else a null identity.
    virtual OutputPluginIdentity FindPluginByFolder(const QString& folder) const = 0;
    // The loaded plug-in titled `title` (exact), else a null identity.
    virtual OutputPluginIdentity FindPluginByTitle(const QString& title) const = 0;
    // Calls method `method` of the loaded plug-in `plugin` with `arguments`:
    // true when the plug-in took the call, its numeric answer in `*answer`
    // (0 when it gave none); false when it is no longer loaded, lacks the
    // method, refused the call or failed it.
    virtual bool CallPlugin(const OutputPluginIdentity& plugin, const QString& method,
                            const std::vector<Variant>& arguments, int32_t* answer) const = 0;
    // Hands `block` to the loaded plug-in `plugin` ("LoadAudio", the samples
    // by reference): the plug-in's own result code; E_NOTIMPL (0x80004001)
    // when it is not loaded or lacks the method, E_FAIL when it threw.
    virtual int32_t LoadAudio(const OutputPluginIdentity& plugin, const OutputAudioBlock& block) const = 0;
};

} // namespace orvia
