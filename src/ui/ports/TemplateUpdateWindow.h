#pragma once

// ITemplateUpdateWindow: the template-update view's frame, which the main
// window places by its "Template Update" record over its default place.
//
// A service of the subsystem that makes the template-update view; without
// it there is no such view and nothing is placed.
//
// Implemented by: src/xmltemplates/update/TemplateUpdateWindows.h, installed at start-up

class QMdiSubWindow;

namespace orvia::ui {

class ITemplateUpdateWindow
{
public:
    virtual ~ITemplateUpdateWindow() = default;
    // Null when the view is not open.
    virtual QMdiSubWindow* TemplateUpdateFrame() = 0;
};

} // namespace orvia::ui
