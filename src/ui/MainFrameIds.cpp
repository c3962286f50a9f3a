#include "ui/MainFrameIds.h"

namespace orvia::ui {

const std::vector<uint32_t>& MainFramePanes()
{
    static const std::vector<uint32_t> panes = {kPaneMessage, kPaneVersion, kPaneMacro,     kPanePosition,
                                                kPaneRemote,  kPaneTransition, kPaneColor, kPaneLock,
                                                kPaneCaps,    kPaneNum,       kPaneOverstrike};
    return panes;
}

QString DefaultPaneText(uint32_t id)
{
    switch (id) {
    case kPaneMacro:
        return QStringLiteral(" ");
    case kPanePosition:
        return QStringLiteral("X:       Y:      Z: ");
    case kPaneRemote:
        return QStringLiteral("VL-#");
    case kPaneTransition:
        return QStringLiteral("TRNS");
    case kPaneColor:
        return QStringLiteral("COL");
    case kPaneLock:
        return QStringLiteral("LOCK");
    case kPaneCaps:
        return QStringLiteral("CAP");
    case kPaneNum:
        return QStringLiteral("NUM");
    case kPaneOverstrike:
        return QStringLiteral("OVR");
    case kPanePerformance1:
    case kPanePerformance2:
        return QStringLiteral("Performance");
    default:
        return QString();
    }
}

int32_t DefaultPaneWidth(uint32_t id)
{
    switch (id) {
    case kPaneVersion:
    case kPanePosition:
        return -1;
    case kPaneMacro:
        return 15;
    case kPanePerformance1:
    case kPanePerformance2:
        return 170;
    default:
        return 0;
    }
}

} // namespace orvia::ui
