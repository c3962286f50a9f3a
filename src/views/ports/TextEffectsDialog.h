#pragma once

// ITextEffectsDialog: "Advanced Text Effects" as the canvas view opens it
// for "Advanced Text Effects...": the operator builds, saves and recalls the
// in and out character animations of one text window or 3D template and
// applies them to it. The dialog lists the ".tfx" files of the effects
// folder it is given and shows durations as time codes at the given frame
// rate.
//
// Without it (no dialog installed) the command changes nothing.
//
// Implemented by: ui/effectdialogs/TextEffectsEditor.h, installed by the application.

#include <QString>

#include <cstdint>

class CPrimitive;
class QWidget;

namespace orvia::views {

class ITextEffectsDialog
{
public:
    virtual ~ITextEffectsDialog() = default;
    // Modal on `target` (a text window or a 3D template); `canvasWidth`
    // gives the default travel. True when the dialog applied records to
    // the target before it closed.
    virtual bool Run(CPrimitive& target, const QString& effectsFolder, float framesPerSecond,
                     int32_t canvasWidth, QWidget* parent) = 0;
};

} // namespace orvia::views
