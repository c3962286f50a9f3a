#pragma once

// IDefaultEffectsDialog: "Configure Default Effects" as the canvas view
// opens it for "Set up default effect.": the operator picks the outputs'
// default cut effects in and out by name, edits their parameters and
// chooses which is drawn last; the dialog replaces the effects of every
// output as the choices change and, when it applies them (OK or Record),
// gives them the current output's picture size.
//
// Without it (no dialog installed) the command leaves the effects as they
// are.
//
// Implemented by: ui/effectdialogs/DefaultEffectsEditor.h, installed by the application.

class CTimelineDoc;
class QWidget;

namespace orvia {
class CFrameBuffer;
}

namespace orvia::views {

class IDefaultEffectsDialog
{
public:
    virtual ~IDefaultEffectsDialog() = default;
    // Modal on the document's outputs, `current` the output whose effects
    // it shows; true when the operator applied the choices.
    virtual bool Run(CTimelineDoc& document, CFrameBuffer& current, QWidget* parent) = 0;
};

} // namespace orvia::views
