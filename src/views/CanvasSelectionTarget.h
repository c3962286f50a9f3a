#pragma once

// CCanvasSelectionTarget: the canvas view as its selection object drives
// it: keys arrive as the key events a keyboard gives (press and release,
// with the modifiers held), characters no key types through the view's
// Unicode-character handling, commands through the view's command table
// and their states through its update handlers (then its document's). It
// holds the view's selection object and detaches it when it goes.

#include "views/ports/SelectionObjects.h"

class CMfcglView;

namespace orvia::views {

class CCanvasSelectionTarget final : public ISelectionTarget
{
public:
    explicit CCanvasSelectionTarget(CMfcglView& view);
    ~CCanvasSelectionTarget() override;
    CCanvasSelectionTarget(const CCanvasSelectionTarget&) = delete;
    CCanvasSelectionTarget& operator=(const CCanvasSelectionTarget&) = delete;

    // The selection object the factory made over this target (null without one).
    ISelectionObject* Selection() const { return m_selection; }

    void SendSelectionKey(uint32_t virtualKey, uint32_t repeat, const SelectionKeyState& modifiers,
                          const QString& text) override;
    void SendSelectionCharacter(char16_t character) override;
    void TypeUnicodeCharacter(char16_t character) override;
    void SendSelectionCommand(uint32_t command) override;
    bool SelectionCommandState(uint32_t command, bool* enabled, bool* checked) override;

private:
    CMfcglView& m_view;
    ISelectionObject* m_selection = nullptr;
};

} // namespace orvia::views
