#pragma once

// IWarningDialogs: the main frame's warning boxes in windows: the warning
// with a "Skip Warnings" check box, the modeless "Message Reading Error"
// window and the help pages. The main frame decides whether a box shows
// (prompts suppressed, a skip flag already set); this service only shows it.
//
// Implemented by: ui's CMainFrameWarningBoxes, installed with the main window.
//
// User-interface thread only.

#include <QString>

#include <cstdint>

namespace orvia {

struct WarningBoxRequest
{
    QString text;
    // The low 4 bits a message-box type: 0 OK, 1 OK/Cancel, 2 Abort/Retry/
    // Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel.
    int32_t type = 0;
    // The caller's own skip flag the check box changes (null: the profile's
    // "SkipWarnings", shared with the legacy translator).
    uint8_t* skipFlag = nullptr;
};

class IWarningDialogs
{
public:
    virtual ~IWarningDialogs() = default;
    // Runs the warning box modally; the result code of the button that ended
    // it (1 OK ... 7 No), 0 when it could not be shown.
    virtual int32_t RunWarningBox(const WarningBoxRequest& request) = 0;
    // The modeless message-reading warning over the canvas (replacing an
    // earlier one), topmost and focused.
    virtual void ShowMessageReadingError(const QString& text) = 0;
    virtual void CloseMessageReadingError() = 0;
    // Opens the help file (a local HTML file) at its default page (`topic`
    // 0) or at the page of a topic number; false when it could not be shown.
    virtual bool ShowHelp(const QString& helpFile, uint32_t topic) = 0;
};

} // namespace orvia
