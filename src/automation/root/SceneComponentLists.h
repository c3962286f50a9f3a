#pragma once

// The lists of what a scene uses that a client asks for by component kind
// (GetComponents): 2 the clips with video, 3 the image files of every
// object (each object asked once, its names each listed once), 4 the
// graphics embedded in the text windows' text, 5 the fonts of the text
// windows and 3D templates, 6 one entry per flipbook (its
// frame files, a tab after each), 10 the clips with audio, 15 the data
// files of the data objects that exist on disk. The nodes are those of the
// scene's active named transform (all nodes for "Default").

#include <QString>
#include <QStringList>

#include <cstdint>

class CSceneGraph;

namespace orvia::automation {

struct SceneComponent
{
    static constexpr int32_t kVideoClips = 2;
    static constexpr int32_t kObjectImages = 3;
    static constexpr int32_t kEmbeddedGraphics = 4;
    static constexpr int32_t kFonts = 5;
    static constexpr int32_t kImageSequences = 6;
    static constexpr int32_t kAudioClips = 10;
    static constexpr int32_t kDataFiles = 15;
};

// The texts of that kind in `scene`; empty for any other kind.
QStringList CollectSceneComponents(const CSceneGraph& scene, int32_t kind);

} // namespace orvia::automation
