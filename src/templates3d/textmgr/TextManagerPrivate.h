#pragma once

// C3DTextMgr::Data: the manager's fields, private to its own files.

#include "templates3d/textmgr/RenderUnit.h"
#include "templates3d/textmgr/TextManager.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

struct C3DTextMgr::Data
{
    using UnitList = std::list<std::unique_ptr<ThreeDRenderUnit>>;

    UnitList units;      // the active units, front the oldest
    UnitList pending;    // held updates
    ThreeDRenderUnit* loopStart = nullptr;
    ThreeDRenderUnit* loopEnd = nullptr;
    ThreeDRenderUnit* loopTail = nullptr;
    ThreeDRenderUnit* firingUnit = nullptr;
    ThreeDRenderUnit* current = nullptr;
    double pixelScale = 0.0;
    double speed = 0.0;
    double fieldSpeed = 0.0;
    double gap = 0.0;
    bool holdUpdates = false;
    bool vertical = false;
    int32_t mode = kStatic;
    RectD window;
    std::array<double, 2> saved{0.0, 0.0};
    int32_t state = kStopped;
    uint32_t frame = 0;
    bool forceInPlace = false;
    bool forceAppend = false;
    int32_t hold = 0;
    bool held = false;
    bool started = false;
    bool scaled = false;
    double refScaleX = 1.0;
    double refScaleY = 1.0;
    bool loop = false;
    double loopGap = 0.0;
    double restartGap = 0.0;
    std::array<double, 3> bkgMargins{5.0, 5.0, 1.0};
    // Set while the frame hooks walk the units: a command that removes
    // units (flush, clear) leaves them to be released after the walk.
    bool walking = false;
    UnitList retired;
    // Units that left the window during the walk and come round again.
    std::vector<ThreeDRenderUnit*> recycled;

    UnitList::iterator Find(const ThreeDRenderUnit* unit)
    {
        for (auto it = units.begin(); it != units.end(); ++it) {
            if (it->get() == unit)
                return it;
        }
        return units.end();
    }
};
