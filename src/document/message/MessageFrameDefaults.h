#pragma once

// orvia::MessageFrameDefaults: the main frame's answers to the message file
// and the save commands when no main frame is installed (tools, tests, a
// program still starting); see ports/MessageFrame.h. The status line goes to
// the log on channel "Main" and is kept as the last text shown.

#include "document/ports/MessageFrame.h"

namespace orvia {

class MessageFrameDefaults : public IMessageFrame
{
public:
    CS GetCanvasCS() const override { return CS(720, 486, 9, 10, 0, 0, 29.97f); }
    bool GetOutputCS(CS* standard) const override;
    bool IsAutoStandardsConversion() const override { return false; }
    bool IsEventLogging() const override { return false; }
    bool GetShowPreviewFrame() const override { return false; }
    bool IsNamedMessageMode() const override { return false; }
    int GetMessageSearchCount() const override { return 10; }
    bool GetAdvanceAfterSave() const override { return true; }
    bool ConfirmOnOverwrite() const override { return false; }
    bool IsPlayoutMode() const override { return false; }
    void ShowStatusText(const QString& text) override;
    bool ExportLegacyRgba(const QString&) override { return false; }
    std::optional<SafeTitleRect> GetSafeTitleRect() const override { return std::nullopt; }

    const QString& LastStatusText() const { return m_status; }

private:
    QString m_status;
};

} // namespace orvia
