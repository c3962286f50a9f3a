#pragma once

// IStyleEditor: the main frame's style editor, which the canvas document
// asks for the current style when no attached style view gives one.
//
// A service, installed while the properties window exists.
//
// Implemented by: CStyleFrame (ui/properties), the properties window

namespace orvia {

class ICurrentStyle;

class IStyleEditor
{
public:
    virtual ~IStyleEditor() = default;

    // The style the editor works on; null when it has none.
    virtual ICurrentStyle* GetCurrentStyle() = 0;
};

} // namespace orvia
