#pragma once

// IRendererHardware: the renderer board's hardware object, which sends its
// notices to a message window. The main window's creation registers itself
// as that window when the object has none yet; the window tells the object
// when it goes.
//
// A service of the renderer board's devices; without it there is no board
// to register with.
//
// Implemented by: the Zarn device (src/ui/clipdevices/ZarnRendererHardware.h)

class QWidget;

namespace orvia::ui {

class IRendererHardware
{
public:
    virtual ~IRendererHardware() = default;
    virtual bool HasMessageWindow() const = 0;
    virtual void SetMessageWindow(QWidget* window) = 0;
    // `window` goes: the object forgets it when it is its message window.
    virtual void MessageWindowGone(QWidget* window) = 0;
};

} // namespace orvia::ui
