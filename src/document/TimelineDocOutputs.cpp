// The canvas document's output commands: choosing the current channel (the
// next free one, the one the canvas starts on, a channel button), swapping
// what two channels show, and erasing outputs. They work through the
// channel control that the application installs (ports/OutputChannelControl.h);
// while none is installed (tools, a program still starting) they change
// nothing.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/DocumentCommands.h"
#include "document/commands/PluginCommandOffer.h"
#include "document/message/ToggleFile.h"
#include "document/ports/ClockTimerDialog.h"
#include "document/ports/DocumentChoices.h"
#include "document/ports/DocumentView.h"
#include "document/ports/OutputChannelControl.h"
#include "document/ports/OutputEraseStatus.h"
#include "output/FrameBufferManager.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kPreviewRole = 2;
// Channels above this number are never offered for a swap.
constexpr int32_t kLastSwapCandidate = 4;

} // namespace

// The installed channel control of the outputs (a service); null without one.
orvia::IOutputChannelControl* CTimelineDoc::GetOutputControl() const
{
    return orvia::Service<orvia::IOutputChannelControl>();
}

// "Activating FB%d", then the channel becomes current.
void CTimelineDoc::ActivateFrameBuffer(int32_t number, int32_t option)
{
    CLogger::Instance().Log(3, "Main", "Activating FB%d", number);
    if (orvia::IOutputChannelControl* control = GetOutputControl())
        control->SelectFrameBuffer(number, option, 1);
}

// The channel (-1: the next free one after the current, else 1) becomes
// current; the previous current number.
int32_t CTimelineDoc::SelectNextFrameBuffer(int32_t number)
{
    const int32_t current = m_state->m_frameBuffers->GetCurrentNumber();
    orvia::IOutputChannelControl* control = GetOutputControl();
    if (current < 0 || !control)
        return current;
    if (number == -1) {
        number = 1;
        for (int32_t candidate = current + 1; candidate <= control->GetLastNumber(); ++candidate) {
            if (control->Exists(candidate) && control->GetInUse(candidate) == 0) {
                number = candidate;
                break;
            }
        }
    }
    if (number == current)
        return current;
    PassToCanvasView(orvia::cmd::ID_SELECT_NEXT_OUTPUT);
    ActivateFrameBuffer(number, 1);
    return current;
}

// The channel the canvas starts on when there are no hardware outputs;
// false (nothing chosen) with hardware outputs.
bool CTimelineDoc::SelectInitialFrameBuffer()
{
    orvia::IOutputChannelControl* control = GetOutputControl();
    if (!control || control->CountHardwareOutputs() > 0)
        return false;
    int32_t chosen = 0;
    if ((control->Exists(0) && control->IsLiveOutput(0)) || !control->Exists(1))
        chosen = 0;
    else if (!control->IsLiveOutput(1))
        chosen = 0;
    else if (control->GetInUse(1) == 0)
        chosen = 1;
    else
        chosen = control->Exists(2) ? 2 : 1;
    ActivateFrameBuffer(chosen, 1);
    return true;
}

// Channel commands ID_PREVIEW_CHANNEL_1 to ID_PREVIEW_CHANNEL_4 and ID_EDIT_FB1 to ID_EDIT_FB4.
int32_t CTimelineDoc::PreviewChannelOf(uint32_t id)
{
    if (id >= orvia::cmd::ID_EDIT_FB1 && id <= orvia::cmd::ID_EDIT_FB1 + 3)
        return static_cast<int32_t>(id - orvia::cmd::ID_EDIT_FB1) + 1;
    if (id >= orvia::cmd::ID_PREVIEW_CHANNEL_1 && id <= orvia::cmd::ID_PREVIEW_CHANNEL_1 + 3)
        return static_cast<int32_t>(id - orvia::cmd::ID_PREVIEW_CHANNEL_1) + 1;
    return -1;
}

void CTimelineDoc::PreviewChannel(uint32_t id)
{
    const int32_t channel = PreviewChannelOf(id);
    if (channel < 0)
        return;
    CLogger::Instance().Log(3, "Main", "Activating FB%d", channel);
    if (orvia::IOutputChannelControl* control = GetOutputControl())
        control->SelectFrameBuffer(channel, 1, 1);
    // The canvas view knows the channel buttons by their menu ids.
    const uint32_t viewId = orvia::cmd::ID_PREVIEW_CHANNEL_1 + static_cast<uint32_t>(channel - 1);
    PassToCanvasView(viewId);
}

void CTimelineDoc::UpdatePreviewChannel(uint32_t id, orvia::cmd::CommandState& state)
{
    const int32_t channel = PreviewChannelOf(id);
    orvia::IOutputChannelControl* control = GetOutputControl();
    if (channel < 0 || !control) {
        state.enabled = false;
        state.checked = false;
        return;
    }
    const int32_t current = m_state->m_frameBuffers->GetCurrentNumber();
    const bool channelFree = control->Exists(channel) && control->GetRole(channel) != kPreviewRole
        && control->GetInUse(channel) == 0;
    state.enabled = control->IsLiveOutput(current) && channelFree && channel <= control->GetLastNumber();
    state.checked = channel == current && control->GetInUse(current) == 0 && control->GetRole(current) != kPreviewRole;
}

// The canvas view has no part of its own in the swap: it learns of it from
// the update hints the exchange sends, and its hold flag may refuse it.
void CTimelineDoc::SwapOutput()
{
    orvia::IOutputChannelControl* control = GetOutputControl();
    const int32_t current = m_state->m_frameBuffers->GetCurrentNumber();
    if (!control || current < 0)
        return;
    std::vector<int32_t> candidates;
    const int32_t group = control->GetOutputGroup(current);
    const int32_t last = std::min(control->GetLastNumber(), kLastSwapCandidate);
    for (int32_t number = 1; number <= last; ++number) {
        if (number != current && control->Exists(number) && control->GetOutputGroup(number) == group)
            candidates.push_back(number);
    }
    int32_t chosen = -1;
    if (candidates.size() == 1) {
        chosen = candidates.front();
    } else if (candidates.size() > 1) {
        orvia::IDocumentDialogs* dialogs = orvia::Service<orvia::IDocumentDialogs>();
        chosen = dialogs ? dialogs->ChooseSwapOutput(candidates) : -1;
        if (std::find(candidates.begin(), candidates.end(), chosen) == candidates.end())
            chosen = -1;
    }
    if (chosen >= 0)
        control->SwapContents(current, chosen);
}

void CTimelineDoc::TakeSwapOutput()
{
    if (!orvia::cmd::OfferSwapOutputToPlugins())
        SwapOutput();
}

void CTimelineDoc::UpdateSwapOutput(uint32_t id, orvia::cmd::CommandState& state)
{
    orvia::IOutputChannelControl* control = GetOutputControl();
    const int32_t current = m_state->m_frameBuffers->GetCurrentNumber();
    const bool swapIds = id == orvia::cmd::ID_SWAP_OUTPUT || id == orvia::cmd::ID_SWAP_OUTPUT_CHANNELS;
    if (control && swapIds && current >= 0 && control->IsHardwareOutput(current)) {
        const int32_t group = control->GetOutputGroup(current);
        int32_t usable = 0;
        for (int32_t number = 1; number <= control->GetLastNumber(); ++number) {
            if (control->Exists(number) && control->GetOutputGroup(number) == group && !control->IsBusy(number, 0)
                && control->GetRole(number) != kPreviewRole)
                ++usable;
        }
        state.enabled = !control->IsBusy(current, 0) && !control->IsBusy(current, 1) && usable >= 2;
        return;
    }
    state.enabled = m_state->m_frameBuffers->GetCount() > 1;
}

// The channel (-1: every output) is erased.
void CTimelineDoc::EraseOutputs(int32_t number)
{
    CLogger& log = CLogger::Instance();
    orvia::IOutputChannelControl* control = GetOutputControl();
    if (number >= 0) {
        if (control && control->IsHardwareOutput(number)) {
            log.Log(3, "Main", "Erase FB%d", number);
            control->Erase(number, 1, 0);
            if (orvia::IOutputEraseStatus* status = orvia::Service<orvia::IOutputEraseStatus>())
                status->OnOutputErased(number);
        }
        return;
    }
    log.Log(3, "Main", "Erasing all outputs");
    const int32_t current = m_state->m_frameBuffers->GetCurrentNumber();
    log.Log(3, "Main", "Erase FB%d", current);
    if (control && control->IsLiveOutput(current)) {
        control->EraseAllOutputs();
        if (orvia::IOutputEraseStatus* status = orvia::Service<orvia::IOutputEraseStatus>())
            status->OnAllOutputsErased();
        if (orvia::IClockTimerDialog* timers = orvia::Service<orvia::IClockTimerDialog>())
            timers->Refresh();
    }
}

void CTimelineDoc::EraseActiveOutputCommand()
{
    EraseOutputs(m_state->m_frameBuffers->GetCurrentNumber());
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Erase(EraseActiveOutput)\r\n"));
}

void CTimelineDoc::EraseAllOutputsCommand()
{
    EraseOutputs(-1);
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Erase(EraseAllOutput)\r\n"));
}

// The message is copied onto the output `target` (-1: the next free one,
// SelectNextFrameBuffer) through memory, program event 0 goes out with
// that output's number, and the previous output becomes current again
// with the document's name; false when there was no other output or
// the copy failed (reported).
bool CTimelineDoc::TransferToNextOutput(bool forward, int32_t target)
{
    // The message travels through memory, as the toggle between messages does.
    CToggleFile memory(CToggleFile::kMessageCopyGrowth);
    try {
        WriteMessage(memory, true);
    } catch (const CException& error) {
        ReportLoadError(QString(), &error, true);
        return false;
    }
    const QString messageFile = m_state->m_messageFile;
    const QString displayName = m_state->m_displayName;
    const int32_t previous = SelectNextFrameBuffer(target);
    const int32_t current = m_state->m_frameBuffers->GetCurrentNumber();
    if (current == previous) {
        CLogger::Instance().Log(3, "Main", "No other output to transfer FB%d to", previous);
        return false;
    }
    CLogger::Instance().Log(3, "Main", "Transferring FB%d to FB%d", previous, current);
    const bool read = ReadFromFile(&memory, true, nullptr);
    FireProgramEvent(0, current);
    SelectNextFrameBuffer(previous);
    m_state->m_messageFile = messageFile;
    if (displayName.isEmpty())
        m_state->m_displayName.clear();
    else
        SetPathNameW(displayName, true);
    if (forward) {
        // The main frame's follow-on command is not joined to the document yet.
        CLogger::Instance().Log(3, "Main", "Transfer to FB%d done; the main frame's next step is not joined", current);
    }
    return read;
}

// Erases the current output and then every output from 1 on with kind
// 28 (their canvases empty).
void CTimelineDoc::EraseAllFrameBuffers()
{
    orvia::IOutputChannelControl* control = GetOutputControl();
    if (!control)
        return;
    const int32_t current = m_state->m_frameBuffers->GetCurrentNumber();
    if (current >= 0)
        control->Erase(current, kEraseEverything, 0);
    for (int32_t number = 1; number <= control->GetLastNumber(); ++number) {
        if (number != current && control->Exists(number))
            control->Erase(number, kEraseEverything, 0);
    }
    UpdateAllViews(nullptr, orvia::hint::kRefresh, GetCurrentScene());
}

// The output (-1: the current one) erases with the kind and option.
void CTimelineDoc::EraseOutputAndReport(int32_t kind, int32_t option, int32_t number)
{
    orvia::IOutputChannelControl* control = GetOutputControl();
    if (number < 0)
        number = m_state->m_frameBuffers->GetCurrentNumber();
    if (control && number >= 0 && control->Exists(number))
        control->Erase(number, kind, option);
}

// Flips the re-activation toggle and selects the current output again.
void CTimelineDoc::ToggleAndReactivate()
{
    m_state->m_reactivateToggle = !m_state->m_reactivateToggle;
    ActivateFrameBuffer(m_state->m_frameBuffers->GetCurrentNumber(), 1);
}

// Questions of the older SD board family: always no.
bool CTimelineDoc::IsBoardOptionSet(int32_t option) const
{
    (void)option;
    return false;
}

bool CTimelineDoc::IsBoardModeSet(int32_t mode) const
{
    (void)mode;
    return false;
}
