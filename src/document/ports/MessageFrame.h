#pragma once

// IMessageFrame: what the message file, the save and record commands and the
// message-number search ask of the main frame: the canvas standard, the
// output standard of the current channel, the standards-conversion and
// logging switches, the message-naming and saving preferences, and the
// status line. The main frame implements it and installs it as a service.
//
// Without the service the document takes the answers of
// orvia::MessageFrameDefaults (MessageFrameDefaults.h): a 720 x 486 canvas
// at aspect 0.9 and 29.97 frames per second on an output of the same
// standard, no conversion, no event logging, numbered messages, a search
// count of 10, advance after save on, no overwrite confirmation, a
// status line that is only logged, no selection line, no legacy RGBA still
// and no safe-title area of its own.

#include "gl/CS.h"

#include <QString>

#include <optional>

class CNode;

namespace orvia {

class IMessageFrame
{
public:
    virtual ~IMessageFrame() = default;

    // The canvas standard of the canvas resolution setting.
    virtual CS GetCanvasCS() const = 0;
    // The output standard of the current channel; false without a channel.
    virtual bool GetOutputCS(CS* standard) const = 0;
    // Whether a message read into the current output is converted to its standard.
    virtual bool IsAutoStandardsConversion() const = 0;
    virtual bool IsEventLogging() const = 0;
    // "Show &Preview Frame".
    virtual bool GetShowPreviewFrame() const = 0;
    // Messages carry names rather than numbers ("USE ALPHANUMERIC MSG").
    virtual bool IsNamedMessageMode() const = 0;
    // How many consecutive free numbers the next-number search reports.
    virtual int GetMessageSearchCount() const = 0;
    virtual bool GetAdvanceAfterSave() const = 0;
    // "CONFIRMONOVERWRITE".
    virtual bool ConfirmOnOverwrite() const = 0;
    // The editor is in play-out mode: nothing is pasted into the canvas.
    virtual bool IsPlayoutMode() const = 0;
    virtual void ShowStatusText(const QString& text) = 0;
    // The legacy character generator's RGBA still of the canvas under
    // `path` ("Save Animation"'s legacy kind); false when it was not written
    // (the main frame has said why).
    virtual bool ExportLegacyRgba(const QString& path) = 0;

    // The safe-title area in pixels of the canvas standard, from its top
    // left corner; none while the operator has set none.
    struct SafeTitleRect
    {
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    virtual std::optional<SafeTitleRect> GetSafeTitleRect() const = 0;
};

} // namespace orvia
