#pragma once

// The kind controls of the image-effect dialogs, one table per kind: check
// boxes, spin edits, sliders and radio groups with their labels and
// ranges, each bound to one field of the kind's record. A control may be
// hidden (rows and columns the dialog shows but never changes), disabled
// (fields stored but not edited here), or enabled or shown only while a
// check box of the same table is ticked.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvia {
class CEffectParams2D;
}

namespace orvia::ui {

struct ImageEffectControl
{
    enum Type { Check, Spin, Slider, Radios };
    Type type = Check;
    QString label;
    int32_t minimum = 0;
    int32_t maximum = 1;
    QStringList choices; // radio labels, the index is the value
    std::function<int32_t(const CEffectParams2D&)> get;
    std::function<void(CEffectParams2D&, int32_t)> set;
    bool hidden = false;   // kept as it is, never written
    bool disabled = false; // shown, never written
    int32_t enabledBy = -1; // the check box (index in the table) that enables it
    int32_t shownBy = -1;   // the check box that shows it
};

// The controls of a kind (empty for a kind without its own).
std::vector<ImageEffectControl> ImageEffectControls(int32_t kind);
// The dialog's caption for a kind.
QString ImageEffectDialogTitle(int32_t kind);

} // namespace orvia::ui
