#pragma once

// The scene stream sections that the scene-stream target reads and the seed
// generator writes. No subsystem of the scene library registers sections of
// its own, so the fuzz programs register these: the texture section is one
// DWORD that must be 0 (an empty pool), a background image is refused
// (badSchema) and there is no rules manager (the trailer then holds the empty
// form, which the scene reads itself).

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "scene/ports/SceneStreamSections.h"

#include <cstdint>

namespace orvia::fuzz {

class SceneFuzzSections : public orvia::ISceneStreamSections
{
public:
    void SerializeTextures(CSceneGraph&, CArchive& ar, int32_t) override
    {
        if (ar.IsStoring()) {
            ar << static_cast<uint32_t>(0);
            return;
        }
        uint32_t count = 0;
        ar >> count;
        if (count != 0) {
            throw CArchiveException(CArchiveException::badSchema);
        }
    }
    bool HasBackgroundImage(CSceneGraph&) override { return false; }
    void SerializeBackground(CSceneGraph&, CArchive&) override
    {
        throw CArchiveException(CArchiveException::badSchema);
    }
    bool SerializeTransitionRules(CSceneGraph&, CArchive&) override { return false; }
};

} // namespace orvia::fuzz
