#pragma once

// IPauseDialog: the pause options dialog ("Pause Options") as the "Events"
// page opens it from "Modify Pause", and the words that describe a pause.
//
// The page hands the dialog the pause of the events node at the current key
// frame: where it stops (the page's pause value: 1 on the way in, 5 on the
// way out), what releases it (1 keystroke, 2 time-out, 3 GPI, 4 replay)
// and the release's parameter (the time-out in frames, or the GPI pin for a
// GPI pause) at the page's frame rate. On OK the dialog answers its choice
// and its description.
//
// A service of the general dialogs; without it "Modify Pause" opens
// nothing and the page describes no pause.
//
// Implemented by: src/ui/dialogs/PauseDialogRunner.h

#include <QString>

#include <cstdint>

class QWidget;

namespace orvia::ui {

struct PauseOptions
{
    float frameRate = 29.97f;
    // Where the pause stops (0: no pause).
    int32_t place = 0;
    // What releases it.
    int32_t release = 1;
    // The time-out in frames, or the GPI pin of a GPI pause.
    int32_t parameter = 0;
    // Set by the dialog on OK: the GPI pin chosen (-1: none) and the
    // description of the chosen pause.
    int32_t gpi = -1;
    QString text;
};

class IPauseDialog
{
public:
    virtual ~IPauseDialog() = default;
    // Shows the dialog over `owner` for `options`; true on OK, with
    // `options` holding the operator's choice.
    virtual bool Edit(QWidget* owner, PauseOptions& options) = 0;
    // The description of a pause: release -1 (a pause switched off) and any
    // release the dialog does not know describe no pause.
    virtual QString PauseText(int32_t place, int32_t release, int32_t parameter, float frameRate) const = 0;
};

} // namespace orvia::ui
