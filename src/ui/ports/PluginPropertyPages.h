#pragma once

// IPluginPropertyPages: the properties window's "3D Primitive" page, which
// shows the parameter dialog of the selected plug-in object's library (and
// "The selected node is not a 3D Primitive." for any other node). The
// window makes one page at its construction and hands it each selection.
//
// Implemented by: the plug-in object pages (plugins/objects3d/dialogs/PluginPropPageMaker.h),
// installed at start-up; without it the window has no such page.

class CPrimitive;
class QWidget;

namespace orvia::ui {

class IPluginPropertyPage
{
public:
    virtual ~IPluginPropertyPage() = default;
    virtual QWidget* GetPageWidget() = 0;
    // The primitive of the selected node (null: none), shown at once.
    virtual void SetObject(CPrimitive* primitive) = 0;
};

class IPluginPropertyPages
{
public:
    virtual ~IPluginPropertyPages() = default;
    // A new page; the window's sheet takes its widget.
    virtual IPluginPropertyPage* MakePluginPage() = 0;
};

} // namespace orvia::ui
