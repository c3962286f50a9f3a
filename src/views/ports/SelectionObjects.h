#pragma once

// The canvas view's selection object: the automation object scripts reach
// as "ActiveCanvas.Selection", which types keys and runs commands in the
// view, and which turns the keys pressed in the view while a macro is
// recorded into statements of the same object. The macro host makes one
// per view (ISelectionObjects, a service); without it the view has none,
// and keys and commands are recorded by name only.
//
// Key codes are the virtual-key codes the view's key handling uses (8
// Backspace, 9 Tab, 13 Enter, 27 Escape, 35 End ... 46 Delete, 'A' to 'Z',
// '0' to '9', 0xBA to 0xDE the punctuation keys).
//
// Implemented by: the macro host (src/macros/selection/).

#include <QString>

#include <cstdint>

namespace orvia {
class CDispatchObject;
}

namespace orvia::views {

// The keys held with a key press.
struct SelectionKeyState
{
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool capsLock = false;
};

// The canvas view as its selection object drives it.
class ISelectionTarget
{
public:
    virtual ~ISelectionTarget() = default;
    // One key pressed and released in the view with `modifiers` held (its
    // Caps Lock unused), `repeat` times in one press; `text` is what the key
    // types (empty for a key that types nothing).
    virtual void SendSelectionKey(uint32_t virtualKey, uint32_t repeat, const SelectionKeyState& modifiers,
                                  const QString& text) = 0;
    // A character that no key of the layout types, handed over as a
    // character of its own.
    virtual void SendSelectionCharacter(char16_t character) = 0;
    // A character typed through the view's Unicode-character input.
    virtual void TypeUnicodeCharacter(char16_t character) = 0;
    virtual void SendSelectionCommand(uint32_t command) = 0;
    // The command's state as the view's (or its document's) update handler
    // reports it; false when neither handles it.
    virtual bool SelectionCommandState(uint32_t command, bool* enabled, bool* checked) = 0;
};

// One view's selection object.
class ISelectionObject
{
public:
    virtual ~ISelectionObject() = default;
    // Its automation object, not counted.
    virtual CDispatchObject* Dispatch() = 0;
    // A command scripts run by name; an id registered already keeps its
    // first name.
    virtual void RegisterCommand(uint32_t command, const QString& name) = 0;
    // Records the statement of one key-down of the view (`repeat` as the
    // key gave it, `keyFlags` bit 0x100 the extended key) with the keys
    // held; `objectPrefix` goes before ".Selection" (empty: "Selection").
    // The recorder's answer (0 for keys that record nothing).
    virtual int32_t RecordKey(const QString& objectPrefix, uint32_t virtualKey, uint32_t repeat, uint32_t keyFlags,
                              const SelectionKeyState& state) = 0;
    // Records a command by its registered name: 0, or 0xA001F20D for an id
    // without one.
    virtual int32_t RecordCommand(uint32_t command, bool toggle, bool enable) = 0;
    // The view goes: nothing reaches it any more, and its reference goes back
    // (scripts may keep theirs).
    virtual void Detach() = 0;
};

class ISelectionObjects
{
public:
    virtual ~ISelectionObjects() = default;
    // A new selection object over `target`, held by the caller until Detach.
    virtual ISelectionObject* CreateSelection(ISelectionTarget& target) = 0;
};

} // namespace orvia::views
