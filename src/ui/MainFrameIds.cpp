#include "ui/MainFrameIds.h"

namespace orvia::ui {

const std::vector<uint32_t>& MainFramePanes()
{
    static const std::vector<uint32_t> panes = {kPaneMessage,
                                                orvia::cmd::ID_INDICATOR_VERSION,
                                                orvia::cmd::ID_INDICATOR_MACRO,
                                                orvia::cmd::ID_INDICATOR_POSITION,
                                                orvia::cmd::ID_INDICATOR_REMOTE,
                                                orvia::cmd::ID_INDICATOR_TRANSITION,
                                                orvia::cmd::ID_INDICATOR_COLOR,
                                                orvia::cmd::ID_INDICATOR_LOCK,
                                                orvia::cmd::ID_INDICATOR_CAPS,
                                                orvia::cmd::ID_INDICATOR_NUM,
                                                orvia::cmd::ID_INDICATOR_OVERSTRIKE};
    return panes;
}

QString DefaultPaneText(uint32_t id)
{
    switch (id) {
    case orvia::cmd::ID_INDICATOR_MACRO:
        return QStringLiteral(" ");
    case orvia::cmd::ID_INDICATOR_POSITION:
        return QStringLiteral("X:       Y:      Z: ");
    case orvia::cmd::ID_INDICATOR_REMOTE:
        return QStringLiteral("VL-#");
    case orvia::cmd::ID_INDICATOR_TRANSITION:
        return QStringLiteral("TRNS");
    case orvia::cmd::ID_INDICATOR_COLOR:
        return QStringLiteral("COL");
    case orvia::cmd::ID_INDICATOR_LOCK:
        return QStringLiteral("LOCK");
    case orvia::cmd::ID_INDICATOR_CAPS:
        return QStringLiteral("CAP");
    case orvia::cmd::ID_INDICATOR_NUM:
        return QStringLiteral("NUM");
    case orvia::cmd::ID_INDICATOR_OVERSTRIKE:
        return QStringLiteral("OVR");
    case orvia::cmd::ID_INDICATOR_PERFORMANCE_1:
    case orvia::cmd::ID_INDICATOR_PERFORMANCE_2:
        return QStringLiteral("Performance");
    default:
        return QString();
    }
}

int32_t DefaultPaneWidth(uint32_t id)
{
    switch (id) {
    case orvia::cmd::ID_INDICATOR_VERSION:
    case orvia::cmd::ID_INDICATOR_POSITION:
        return -1;
    case orvia::cmd::ID_INDICATOR_MACRO:
        return 15;
    case orvia::cmd::ID_INDICATOR_PERFORMANCE_1:
    case orvia::cmd::ID_INDICATOR_PERFORMANCE_2:
        return 170;
    default:
        return 0;
    }
}

} // namespace orvia::ui
