#pragma once

// CSelection: the selection object of one canvas view ("ActiveCanvas.
// Selection"). Its members type keys into the view (Tab, Backspace, End,
// Home, Left, Up, Right, Down, NewLine, Delete, Escape, each with the
// modifier mask scCtrl/scAlt/scShift as `extend` and a repeat count), type
// text (Text, the default value, and UnicodeText; both read empty), type
// the lines of a text file (ImportText), and run the view's commands by
// name (Execute, Toggle; an unknown name does nothing). On the recording
// side it writes the statements of the view's key-downs and commands.
//
// The object lives as long as its references: the view's (given back by
// Detach) and the scripts'. After Detach no key or command reaches a view.

#include "platform/dispatch/DispatchObject.h"
#include "views/ports/SelectionObjects.h"

#include <QString>

#include <cstdint>
#include <map>

namespace orvia::macros {

class CSelection final : public CDispatchObject, public views::ISelectionObject
{
public:
    // Dispatch-map positions (ids from 1).
    static constexpr int kMemberCount = 17;

    explicit CSelection(views::ISelectionTarget* target);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CSelection"; }

    // ---- members ----
    QString GetText();
    void SetText(const QString& text);
    Variant GetUnicodeText();
    void SetUnicodeText(const Variant& text);
    // Sends `virtualKey` with the modifiers of `extend` `repeat` times.
    void SendKeyMember(const char* member, uint32_t virtualKey, const Variant& extend, const Variant& repeat);
    void Execute(const QString& operation);
    void Toggle(const QString& operation, bool enable);
    bool ImportText(const QString& fileName);

    // ---- ISelectionObject ----
    CDispatchObject* Dispatch() override { return this; }
    void RegisterCommand(uint32_t command, const QString& name) override;
    int32_t RecordKey(const QString& objectPrefix, uint32_t virtualKey, uint32_t repeat, uint32_t keyFlags,
                      const views::SelectionKeyState& state) override;
    int32_t RecordCommand(uint32_t command, bool toggle, bool enable) override;
    void Detach() override;

    // The registered name of `command`; empty when it has none.
    QString GetCommandName(uint32_t command) const;
    // The command registered as `name` (no case; the lowest id first); 0 for none.
    uint32_t FindCommand(const QString& name) const;

protected:
    ~CSelection() override = default;

private:
    void SendKey(uint32_t virtualKey, const views::SelectionKeyState& modifiers, uint32_t repeat, const QString& text);
    void TypeText(const QString& text);

    views::ISelectionTarget* m_target;
    std::map<uint32_t, QString> m_commands;
};

} // namespace orvia::macros
