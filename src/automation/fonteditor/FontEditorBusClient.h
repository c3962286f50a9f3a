#pragma once

// CFontEditorBusClient: the custom font editor reached on the session bus
// (orvia::IFontEditorServer): each editor is an application object the
// service "CFE.Application" makes on request, with its document object
// that opens fonts and answers its open state. docs/formats/
// font-editor-dbus.md gives the service, its objects and their calls.
//
// The connection to the session bus is made at the first request; a bus
// that cannot be reached, or no such service (neither running nor
// startable by the bus), makes no editor. Calls wait at most kCallTimeout
// (a server the bus starts takes a moment); a call that fails answers the
// error's text.

#include "mainframe/ports/FontEditorServer.h"

#include <chrono>

namespace orvia::automation {

class CFontEditorBusClient final : public IFontEditorServer
{
public:
    static constexpr const char* kServiceName = "CFE.Application";
    static constexpr const char* kServerPath = "/CFE";
    static constexpr const char* kServerInterface = "CFE.Server";
    static constexpr const char* kApplicationInterface = "CFE.Application";
    static constexpr const char* kDocumentInterface = "CFE.Document";
    static constexpr std::chrono::milliseconds kCallTimeout{10000};

    std::unique_ptr<IFontEditorSession> CreateEditor() override;
};

} // namespace orvia::automation
