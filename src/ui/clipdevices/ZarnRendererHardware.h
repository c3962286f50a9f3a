#pragma once

// CZarnRendererHardware: the Zarn device as the main window sees the
// renderer board's hardware object: the main window becomes the window its
// GPI notices go to (the main frame's message receiver), once, and is
// forgotten when it goes.

#include "platform/messaging/ReceiverRef.h"
#include "ui/ports/RendererHardware.h"

namespace orvia::devices {
class CZarnHardware;
}

namespace orvia::ui {

class CZarnRendererHardware final : public IRendererHardware
{
public:
    explicit CZarnRendererHardware(devices::CZarnHardware& zarn);

    bool HasMessageWindow() const override;
    // Only the main window has a receiver to give: other windows are ignored.
    void SetMessageWindow(QWidget* window) override;
    void MessageWindowGone(QWidget* window) override;

private:
    devices::CZarnHardware& m_zarn;
    QWidget* m_window = nullptr;
    ReceiverRef m_receiver;
};

} // namespace orvia::ui
