#pragma once

// IStyleEditor: the main frame's style editor, which the canvas document
// asks for the current style when no attached style view gives one.
//
// A service; the style pages are not built yet, so the program installs
// none and the document then has no current style.
//
// Implemented by: the style pages, not built yet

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
