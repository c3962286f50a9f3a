// The panel's side of a line's own cut effects: the line effect editor
// (the "x" key and Effect Properties) and the set-up of every line's
// effects on its output after a load.

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "mainframe/PlaylistLineTransitions.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/panel/PlayListDialogPrivate.h"
#include "ui/effectdialogs/LineCutEffectDlg.h"

#include <cstdlib>

namespace orvia::playlist {

namespace {

// The output a line's Channel names (its number read as atoi reads it).
CFrameBuffer* LineEffectOutput(const std::string& channel)
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    if (!manager || channel.empty())
        return nullptr;
    return dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(std::atoi(channel.c_str())));
}

// An Effect text naming a pair whose effects the line has not made yet
// (set as text by automation or a paste).
bool HasUnparsedEffect(const CPlayListLine& line)
{
    const std::string effect = CPlayListLine::WithoutLineEffectMarks(line.Text(field::kEffect));
    return effect.find('/') != std::string::npos && line.TransitionPairName().isEmpty() && !line.InParams()
           && !line.OutParams();
}

int32_t RowOfLine(const CPlayListBody& body, const CPlayListLine* line)
{
    for (int32_t row = 0; row < body.LineCount(); ++row) {
        if (body.Line(row) == line)
            return row;
    }
    return -1;
}

int32_t SetUpLineEffects(CFrameBuffer& buffer, const CPlayListLine& line)
{
    CMainFrame* frame = Service<CMainFrame>();
    if (!frame)
        return 0;
    PlaylistLineTransitions transitions{line.TransitionPairName(), nullptr, nullptr};
    if (line.InParams())
        transitions.inParams = line.InParams()->Clone();
    if (line.OutParams())
        transitions.outParams = line.OutParams()->Clone();
    return frame->ApplyLineTransitions(buffer, transitions);
}

} // namespace

bool CPlayListDialog::EditLineEffect(CPlayListLine* line)
{
    const bool given = line != nullptr;
    const int32_t row = given ? RowOfLine(m_grid->Body(), line) : m_grid->CursorRow();
    if (!given)
        line = m_grid->Body().Line(row);
    if (!line)
        return false;
    if (HasUnparsedEffect(*line))
        line->ParseTransitionPair(CPlayListLine::WithoutLineEffectMarks(line->Text(field::kEffect)));
    ui::CLineCutEffectDlg dialog(line->InParams(), line->OutParams(), m_data->frameRate, nullptr, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const std::string effect = dialog.KindName(ui::CLineCutEffectDlg::kIn).toStdString() + "/"
                               + dialog.KindName(ui::CLineCutEffectDlg::kOut).toStdString();
    line->SetTransitionPair(dialog.TakeParams(ui::CLineCutEffectDlg::kIn),
                            dialog.TakeParams(ui::CLineCutEffectDlg::kOut));
    if (row >= 0)
        m_grid->SetCell(row, field::kEffect, effect);
    else
        line->SetFieldText(field::kEffect, effect);
    m_grid->viewport()->update();
    if (CFrameBuffer* buffer = LineEffectOutput(line->Text(field::kChannel)))
        SetUpLineEffects(*buffer, *line);
    // The edited line's effects go to the other selected lines too.
    if (!given)
        m_grid->OnCommand(cmd::ID_PLAYLIST_APPLY);
    return true;
}

void CPlayListDialog::ReapplyLineEffects(CFrameBuffer* buffer, bool clear)
{
    CPlayListBody& body = m_grid->Body();
    std::string lastChannel;
    CFrameBuffer* lineBuffer = nullptr;
    bool looked = false;
    for (int32_t row = 0; row < body.LineCount(); ++row) {
        CPlayListLine* line = body.Line(row);
        const std::string channel = line->Text(field::kChannel);
        // One look-up while the channel text repeats.
        if (!looked || channel != lastChannel) {
            lineBuffer = LineEffectOutput(channel);
            lastChannel = channel;
            looked = true;
        }
        if (!clear && (!lineBuffer || (buffer && lineBuffer != buffer)))
            continue;
        if (HasUnparsedEffect(*line)) {
            if (!clear)
                line->ParseTransitionPair(CPlayListLine::WithoutLineEffectMarks(line->Text(field::kEffect)));
            continue;
        }
        // The line holds parameters only; the output makes its effects
        // from them, so a clear has nothing of the line's to let go.
        if (!clear && lineBuffer)
            SetUpLineEffects(*lineBuffer, *line);
    }
}

} // namespace orvia::playlist
