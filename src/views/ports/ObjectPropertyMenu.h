#pragma once

// IObjectPropertyMenu: the custom-property entries of the canvas view's
// object context menu. A right-click on a selected object asks for the
// entries of the object's class, one per custom-property namespace that
// applies to it; the entry the operator chooses runs that namespace's
// editor for the object.
//
// A service; without it (tests, tools, before the plug-ins load) the object
// menu has no custom-property entries.
//
// Implemented by: the plug-in host's registry of custom properties
// (src/plugins/properties/CustomProperties.h)

#include <cstdint>

class CPrimitive;
class QMenu;
class QWidget;

namespace orvia::views {

class IObjectPropertyMenu
{
public:
    virtual ~IObjectPropertyMenu() = default;

    // Adds (or, with `add` false, takes out again) the entries of the
    // namespaces that apply to the class; each entry's data is its command id.
    virtual void BuildContextMenu(QMenu& menu, int32_t classId, bool add) const = 0;
    // Runs the editor of the namespace the command names for the object,
    // modal on `parent`. False when the command names no namespace or no
    // editor ran.
    virtual bool RunEditorCommand(CPrimitive& primitive, int32_t commandId, int32_t classId, QWidget* parent) = 0;
};

} // namespace orvia::views
