#pragma once

// ISceneElementsCanvas: the canvas standards that a play item (scene
// elements) keeps for its scene, as the message loader uses them. A play
// item stores the canvas standard of the output its message was made for
// and the canvas standard of the output it plays on now; with bit 1 of its
// flag word set, a loaded camera keeps the picture's proportions on the new
// output (CSceneGraph::RescaleLoadedCameraAspect). The play item implements
// it and hands it to its scene with AttachSceneElements.

#include <QString>

#include <cstdint>

class CS;

namespace orvia {

class ISceneElementsCanvas
{
public:
    // Bit of the flag word: a loaded camera's aspect is rescaled.
    static constexpr uint32_t kRescaleCamera = 0x2;

    virtual ~ISceneElementsCanvas() = default;

    virtual uint32_t GetFlagWord() const = 0;
    // The canvas standard the message was stored for / the one it plays on
    // now; false when the play item keeps none.
    virtual bool GetStoredStandard(CS* standard) const = 0;
    virtual bool GetCurrentStandard(CS* standard) const = 0;
    // Compares the modification date of the play item's message file with
    // a day: 1 when the file is older, 2 when it was changed on that day,
    // 3 when later, when the item has no file or its date cannot be read.
    virtual int32_t CompareFileDate(int year, int month, int day) const
    {
        (void)year;
        (void)month;
        (void)day;
        return 3;
    }
    // The play item's name as status texts show it; empty without one.
    virtual QString GetItemName() const { return QString(); }
};

} // namespace orvia
