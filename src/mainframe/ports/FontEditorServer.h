#pragma once

// IFontEditorServer: the custom font editor, a program of its own that
// edits the bitmap fonts of the legacy text engine, as the main frame
// drives it: one editor per request, each opened empty, on a font file or
// on a font record of a browser database, and asked later whether the
// operator still has it open. The editor is the session-bus service
// "CFE.Application" (docs/formats/font-editor-dbus.md).
//
// Implemented by: automation/fonteditor/FontEditorBusClient.h, installed
// at start-up; sim/fonteditor/ is a simulated editor for machines without
// the real one.

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {

// One editor the server made. Every call answers an empty text when it
// succeeded, else the server's error text. Destroying the session lets
// the server go of the editor (the editor's window stays as the operator
// left it).
class IFontEditorSession
{
public:
    virtual ~IFontEditorSession() = default;
    // The editor's open state: 1 while the operator has it open.
    virtual QString OpenState(int32_t* state) = 0;
    // Opens a font by a text (a font file's path; empty: a new font).
    virtual QString OpenFont(const QString& text, int32_t first, int32_t second) = 0;
    // Opens record `record` of the font database file `database`.
    virtual QString OpenRecord(const QString& database, int32_t record, int32_t first, int32_t second) = 0;
};

class IFontEditorServer
{
public:
    virtual ~IFontEditorServer() = default;
    // A new editor; null when the server is not installed or cannot start.
    virtual std::unique_ptr<IFontEditorSession> CreateEditor() = 0;
};

} // namespace orvia
