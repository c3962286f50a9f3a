#pragma once

// CutDirectionGroup: the controls of one direction of a cut-effect dialog,
// in their group box ("Effect In" or "Effect Out"): the list of kinds
// ("None", "Static", "Dissolve", "Push", "Wipe", "Hinge", "Page Turn"), the
// kind's "Configure" button and the "Render Last" box. The default effects
// dialog and a playlist line's effect dialog both lay them out this way.

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QWidget;

namespace orvia::ui {

struct CutDirectionGroup
{
    QGroupBox* group = nullptr;
    QComboBox* kinds = nullptr;
    QPushButton* configure = nullptr;
    QCheckBox* renderLast = nullptr;
};

// The group of direction 0 (in) or 1 (out), made on `parent`.
CutDirectionGroup MakeCutDirectionGroup(QWidget* parent, int direction);

} // namespace orvia::ui
