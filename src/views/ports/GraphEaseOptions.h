#pragma once

// IGraphEaseOptions: the "Ease Options" dialog the keyframe graph opens for
// its Ease interpolation command. The dialog lives in the user-interface
// folder, after the views.
//
// Implemented by: ui/effectdialogs/GraphEaseChooser (installed at start-up).

#include <cstdint>

class QWidget;

namespace orvia::views {

class IGraphEaseOptions
{
public:
    virtual ~IGraphEaseOptions() = default;
    // Runs the dialog from the kind and ease time given; false on Cancel,
    // else both hold the operator's choice (kind -1: no ease).
    virtual bool ChooseEase(QWidget* parent, float framesPerSecond, int32_t& kind, int32_t& easeTime) = 0;
};

} // namespace orvia::views
