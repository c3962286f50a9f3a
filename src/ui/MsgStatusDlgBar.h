#pragma once

// CMsgStatusDlgBar: the main window's "Message Status" bar: one row for
// each output frame buffer with the buffer's name ("FB"), the message on
// its canvas ("Preview") and the message on its output ("Output",
// "<Cleared>" or "<None>"). It is the main frame's view of the frame
// buffers' changes (orvia::IFrameBufferStatusView): the main frame's
// PostFBViewUpdate writes one cell of a buffer's row, on the user-interface
// thread only.
//
// Rows: with more than one frame buffer, buffers 1, 2, ... up to the first
// number without a buffer (buffer 0, the canvas, has none); with buffer 0
// alone, the one row "FB0".

#include "document/commands/CommandIds.h"
#include "mainframe/ports/FrameBufferStatusView.h"

#include <QDockWidget>
#include <QString>

#include <cstdint>

class QTreeWidget;

namespace orvia {
class IFrameBufferManager;
}

class CMsgStatusDlgBar : public QDockWidget, public orvia::IFrameBufferStatusView
{
public:
    static constexpr int32_t kBarId = orvia::cmd::ID_VIEW_MESSAGE_STATUS_BAR;
    static constexpr int kColumnBuffer = 0;
    static constexpr int kColumnPreview = 1;
    static constexpr int kColumnOutput = 2;

    // The manager (not owned, may be null) gives the rows.
    CMsgStatusDlgBar(QWidget* parent, orvia::IFrameBufferManager* manager);

    // Rebuilds every row for the manager's buffers (null: no rows) and fits
    // the bar's height to them; the number of rows.
    int32_t Fill(orvia::IFrameBufferManager* manager) override;
    // Kind 0: "Preview" becomes the canvas's active message; kind 1:
    // "Output" the output's active message; kind 2: "Output" "<Cleared>";
    // a missing manager or message gives "<Cleared>". False when the buffer
    // has no row.
    bool SetStatus(orvia::CFrameBuffer& buffer, int32_t kind) override;

    int32_t GetRowCount() const;
    QString GetCellText(int32_t row, int column) const;

private:
    void FitHeight();

    QTreeWidget* m_list = nullptr;
    orvia::IFrameBufferManager* m_manager = nullptr;
};
