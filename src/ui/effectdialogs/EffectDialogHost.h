#pragma once

// The settings dialogs the "Effects" page hosts, by object-effect kind:
// glow, colour shift, metallic paint, toon, refraction, the text window's
// edge glow, soft mask and the 3D edge border have theirs; the kinds not
// built (particle systems, edge rays, sketch, shadow caster) get none.

#include <QWidget>

#include <cstdint>

namespace orvia {
class IObjectEffect;
}

namespace orvia::ui {

// A new, hidden settings dialog for effects of `kind`, a child of `parent`;
// null for a kind without one.
QWidget* CreateEffectDialog(int32_t kind, QWidget* parent);
// Gives `dialog` (made by CreateEffectDialog) the effect and fills its controls.
void SetDialogEffect(QWidget& dialog, IObjectEffect* effect);

} // namespace orvia::ui
