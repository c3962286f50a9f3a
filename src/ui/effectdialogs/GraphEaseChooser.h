#pragma once

// CGraphEaseChooser: the keyframe graph's "Ease Options" (CEaseDlg) for its
// Ease interpolation command (views/ports/GraphEaseOptions.h).

#include "views/ports/GraphEaseOptions.h"

namespace orvia::ui {

class CGraphEaseChooser : public views::IGraphEaseOptions
{
public:
    bool ChooseEase(QWidget* parent, float framesPerSecond, int32_t& kind, int32_t& easeTime) override;
};

} // namespace orvia::ui
