// The executor's handling of a line's Control: the waits it stores for the
// line's take, loops, jumps and the end of the run, and the move to the
// next line to run.

#include "devices/zarn/ZarnHardware.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"
#include "playlist/executor/PlayListExecutorPrivate.h"
#include "playlist/lines/ColumnInfo.h"
#include "playlist/lines/PlayListLine.h"
#include "playlist/take/PlayListRunState.h"
#include "playlist/timing/PlayListWaitParams.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace orvia::playlist {

namespace {

constexpr const char* kInputWord = " - Input";
constexpr const char* kOutputWord = " - Output";
// A Zarn board's GPIs, and the values of an output pulse.
constexpr int32_t kZarnGpisPerBoard = 8;
constexpr int32_t kZarnPulse = 2;

bool SameNoCase(const std::string& a, const char* b)
{
    return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool NamesSqueeze(const std::string& effect)
{
    return effect == "Sqz-In" || effect == "Sqz-Out";
}

// "%d" of the text: false when it starts with no number.
bool ScanNumber(const std::string& text, int32_t* number)
{
    return std::sscanf(text.c_str(), "%d", number) == 1;
}

} // namespace

int32_t PlayListGpiNumber(const std::string& parameter, std::string* direction)
{
    std::size_t at = parameter.find(kInputWord);
    if (at != std::string::npos) {
        *direction = "Input";
    } else if ((at = parameter.find(kOutputWord)) != std::string::npos) {
        *direction = "Output";
    } else {
        direction->clear();
        return -1;
    }
    return std::atoi(parameter.substr(0, at).c_str());
}

bool CPlayListExecutorRun::ExecuteControl(int32_t row)
{
    const RowTexts texts = Read(row);
    if (!texts.exists) {
        Advance();
        return false;
    }
    const bool plays = !texts.fileName.empty() || NamesSqueeze(texts.effect);
    PostMessage(m_block.panel, msg::UWM_PLAYLIST_STATUS, 0, 0, MakePayload<QString>(QString::fromStdString(texts.control)));
    {
        std::lock_guard lock(m_block.state->lineLock);
        if (CPlayListLine* line = m_block.lines[static_cast<std::size_t>(row)]) {
            line->takePending = true;
            line->takeTime = -1;
        }
    }
    const std::string& control = texts.control;
    const bool waits = control == "Wait For Key" || control == "Delay" || control == "Timecode" || control == "GPI";
    if (waits && !plays) {
        Advance();
        return false;
    }
    if (control == "Wait For Key") {
        if (!m_block.boardPanel)
            StoreKeyWait();
        return true;
    }
    if (control == "Delay") {
        if (!m_block.boardPanel)
            StoreDelayWait(texts.parameter);
        return true;
    }
    if (control == "Timecode") {
        RequestTimecodeWait(row, texts);
        return true;
    }
    if (control == "GPI") {
        if (!m_block.boardPanel)
            RequestGpiWait(texts.parameter);
        return true;
    }
    if (control == "Loop")
        return BeginLoop(texts);
    if (control == "Goto") {
        GotoLine(texts.parameter);
        return false;
    }
    if (control == "End") {
        EndRun();
        return false;
    }
    Advance();
    return false;
}

// ---- waits ----

void CPlayListExecutorRun::StoreWait(std::unique_ptr<CPlayListWaitParams> params, bool storeOnly, bool send)
{
    std::shared_ptr<CPlayListWaitParams> shared(std::move(params));
    auto payload = MakePayload<std::shared_ptr<CPlayListWaitParams>>(std::move(shared));
    const uintptr_t mode = storeOnly ? kStoreWait : kShowStoredWait;
    if (send)
        SendMessage(m_block.panel, msg::UWM_PLAYLIST_SHOW_WAIT, mode, 0, std::move(payload), kInfinite);
    else
        PostMessage(m_block.panel, msg::UWM_PLAYLIST_SHOW_WAIT, mode, 0, std::move(payload));
}

void CPlayListExecutorRun::StoreKeyWait()
{
    m_currentWait = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
    auto params = std::make_unique<CPlayListWaitParams>();
    params->kind = WaitKind::Key;
    params->event = m_currentWait;
    StoreWait(std::move(params), true, false);
}

void CPlayListExecutorRun::StoreDelayWait(const std::string& parameter)
{
    const CPlayListTimeCode delay(parameter, m_block.frameRate);
    if (delay.Total() < 1)
        return;
    m_currentWait = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
    auto params = std::make_unique<CPlayListWaitParams>();
    params->kind = WaitKind::Delay;
    params->event = m_currentWait;
    params->timeCode = delay;
    StoreWait(std::move(params), true, false);
}

void CPlayListExecutorRun::RequestTimecodeWait(int32_t row, const RowTexts& texts)
{
    CPlayListTimeCode target(texts.parameter, m_block.frameRate);
    if (m_block.relativeStart != 0)
        target.Add(CPlayListTimeCode::FromBcd(m_block.relativeStart, m_block.frameRate));
    {
        std::lock_guard lock(m_block.state->lineLock);
        if (CPlayListLine* line = m_block.lines[static_cast<std::size_t>(row)])
            line->takeTime = static_cast<int32_t>(target.ToBcd());
    }
    auto params = std::make_unique<CPlayListWaitParams>();
    params->kind = WaitKind::TimeCode;
    params->timeCode = target;
    const bool storeOnly = texts.channel.empty();
    if (storeOnly || m_block.boardPanel) {
        m_currentWait = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
        params->event = m_currentWait;
    }
    // A line on a named channel waits here, in the panel's dialog.
    StoreWait(std::move(params), storeOnly, true);
}

void CPlayListExecutorRun::RequestGpiWait(const std::string& parameter)
{
    std::string direction;
    const int32_t number = PlayListGpiNumber(parameter, &direction);
    // GPI waits of the ordinary mode are armed on the Zarn boards' GPIs;
    // without an open board, or for a GPI the boards have not connected,
    // the line is read and taken without a wait.
    devices::CZarnHardware* zarn = Service<devices::CZarnHardware>();
    if (!zarn || zarn->IsClosed() || !zarn->IsGPIConfigured(number)) {
        Log(3, "GPI %d (%s): no renderer GPI board, the line plays without a wait", number, direction.c_str());
        return;
    }
    const int32_t board = (number - 1) / kZarnGpisPerBoard;
    const int32_t pin = (number - 1) % kZarnGpisPerBoard;
    const bool wantsInput = direction == "Input";
    const QString refused = QStringLiteral("GPI device is configured for %1 -- \nCannot issue %2 command!");
    switch (zarn->GetGPIDirection(number)) {
    case devices::CZarnHardware::kGpiInput: {
        if (!wantsInput) {
            if (m_block.host)
                m_block.host->ShowMessage(refused.arg(QStringLiteral("Input"), QString::fromStdString(direction)));
            return;
        }
        ThreadEvent* event = zarn->WaitForGPIInput(board, pin);
        if (!event)
            return;
        event->Reset();
        // The event is the board's: the wait holds it without owning it.
        m_currentWait = std::shared_ptr<ThreadEvent>(std::shared_ptr<ThreadEvent>(), event);
        auto params = std::make_unique<CPlayListWaitParams>();
        params->kind = WaitKind::Gpi;
        params->event = m_currentWait;
        StoreWait(std::move(params), true, false);
        return;
    }
    case devices::CZarnHardware::kGpiOutput:
        if (wantsInput) {
            if (m_block.host)
                m_block.host->ShowMessage(refused.arg(QStringLiteral("Output"), QString::fromStdString(direction)));
            return;
        }
        zarn->GPIOutput(board, pin, kZarnPulse, -1, -1);
        return;
    default: return;
    }
}

// ---- loops and jumps ----

int32_t CPlayListExecutorRun::FindLastRowOfLine(int32_t lineNumber)
{
    int32_t found = -1;
    std::lock_guard lock(m_block.state->lineLock);
    for (int32_t row = 0; row < LineCount(); ++row) {
        const CPlayListLine* line = m_block.lines[static_cast<std::size_t>(row)];
        if (line && line->groupNumber == lineNumber)
            found = row;
    }
    return found;
}

void CPlayListExecutorRun::FailLoop(const char* message)
{
    Log(7, "%s", message);
    if (m_block.host)
        m_block.host->ShowMessage(QString::fromLatin1(message));
    PostMessage(m_block.panel, msg::UWM_PLAYLIST_CUE_TO, 0);
    ++m_current;
    m_continue = false;
    m_block.state->stop->Set();
}

bool CPlayListExecutorRun::BeginLoop(const RowTexts& texts)
{
    for (const auto& loop : m_loops) {
        if (loop->loopLine == m_current)
            return true;
    }
    const std::size_t comma = texts.parameter.find(',');
    int32_t target = 0;
    if (comma == std::string::npos) {
        FailLoop("Invalid Loop Parameter");
        return false;
    }
    const int32_t targetRow = ScanNumber(texts.parameter.substr(0, comma), &target) ? FindLastRowOfLine(target) : -1;
    if (targetRow < 0) {
        FailLoop("Invalid Line Number for Loop");
        return false;
    }
    auto loop = std::make_unique<LoopControl>();
    loop->targetLine = targetRow;
    loop->count = std::atoi(texts.parameter.substr(comma + 1).c_str());
    loop->remaining = loop->count == 0 ? LoopControl::kForEver : loop->count;
    loop->loopLine = m_current;
    m_loops.push_back(std::move(loop));
    return false;
}

void CPlayListExecutorRun::RefreshLoops()
{
    for (int32_t row = 0; row < kLastRow && row < LineCount(); ++row) {
        const RowTexts texts = Read(row);
        if (!SameNoCase(texts.control, "Loop"))
            continue;
        const std::size_t comma = texts.parameter.find(',');
        int32_t target = 0;
        if (comma == std::string::npos || !ScanNumber(texts.parameter.substr(0, comma), &target) ||
            FindLastRowOfLine(target) < 0)
            continue;
        const int32_t count = std::atoi(texts.parameter.substr(comma + 1).c_str());
        for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it) {
            if ((*it)->loopLine == row && (*it)->count != count) {
                (*it)->count = count;
                (*it)->remaining = count;
            }
        }
    }
}

void CPlayListExecutorRun::GotoLine(const std::string& parameter)
{
    const int32_t target = FindLastRowOfLine(std::atoi(parameter.c_str()));
    if (target < 0 || target == m_current) {
        // The same line would run again at once, for ever.
        Log(7, "Goto %s: %s; the run ends", parameter.c_str(), target < 0 ? "no such line" : "its own line");
        EndRun();
        return;
    }
    m_current = target;
}

void CPlayListExecutorRun::EndRun()
{
    PostMessage(m_block.panel, msg::UWM_PLAYLIST_CUE_TO, 0);
    ++m_current;
    m_continue = false;
    m_block.state->stop->Set();
}

void CPlayListExecutorRun::Advance()
{
    RefreshLoops();
    for (int32_t index = static_cast<int32_t>(m_loops.size()) - 1; index >= 0; --index) {
        LoopControl& loop = *m_loops[static_cast<std::size_t>(index)];
        if (loop.loopLine != m_current)
            continue;
        if (loop.remaining != LoopControl::kForEver)
            --loop.remaining;
        if (loop.remaining == LoopControl::kForEver || loop.remaining > 0) {
            // The jump goes to the first row of the target's line.
            const int32_t lineNumber = Read(loop.targetLine).lineNumber;
            int32_t first = loop.targetLine;
            for (int32_t row = 0; row < LineCount(); ++row) {
                if (Read(row).lineNumber == lineNumber) {
                    first = row;
                    break;
                }
            }
            m_current = first;
            return;
        }
        m_loops.erase(m_loops.begin() + index);
    }
    const int32_t start = m_current + 1;
    while (true) {
        m_current = m_current + 1 >= kRowWrap ? 0 : m_current + 1;
        if (m_current >= LineCount())
            return;
        const RowTexts texts = Read(m_current);
        if (!texts.exists)
            return;
        if (m_current != kLastRow) {
            if (!texts.control.empty() || !texts.effect.empty())
                return;
            continue;
        }
        if (SameNoCase(texts.control, "End") || SameNoCase(texts.control, "Loop") || SameNoCase(texts.control, "Goto"))
            return;
        m_current = texts.control.empty() ? start : kLastRow;
        SendMessage(m_block.panel, msg::UWM_PLAYLIST_END_ROW, static_cast<uintptr_t>(m_current.load()), 0, nullptr,
                    kInfinite);
        return;
    }
}

} // namespace orvia::playlist
