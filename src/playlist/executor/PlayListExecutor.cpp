#include "playlist/executor/PlayListExecutor.h"

#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/threads/ThreadEvent.h"
#include "playlist/executor/PlayListExecutorPrivate.h"
#include "playlist/lines/ColumnInfo.h"
#include "playlist/lines/PlayListLine.h"
#include "playlist/take/PlayListRunState.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <pthread.h>

namespace orvia::playlist {

namespace {

constexpr const char* kExecutorChannel = "Playlist";

} // namespace

// ---- the thread ----

CPlayListExecutor::CPlayListExecutor(PlayListStartBlock block)
    : m_run(std::make_unique<CPlayListExecutorRun>(std::move(block)))
{
}

CPlayListExecutor::~CPlayListExecutor()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CPlayListExecutor::Start()
{
    m_running.store(true);
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "PlaylistRun");
        m_run->Run();
        m_running.store(false);
    });
}

bool CPlayListExecutor::WaitForEnd(uint32_t timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_running.load()) {
        if (timeoutMs != kInfinite && std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_thread.joinable())
        m_thread.join();
    return true;
}

bool CPlayListExecutor::RemoveLine(int32_t row)
{
    return m_run->RemoveLine(row);
}

// ---- the run ----

CPlayListExecutorRun::CPlayListExecutorRun(PlayListStartBlock block) : m_block(std::move(block))
{
    m_current = m_block.startLine;
    m_continue = m_block.continuous;
}

CPlayListExecutorRun::~CPlayListExecutorRun() = default;

bool CPlayListExecutorRun::Stopped() const
{
    return m_block.state->stop->IsSet();
}

void CPlayListExecutorRun::Log(int level, const char* format, ...) const
{
    CLogger& logger = CLogger::Instance();
    if (!logger.IsEnabled())
        return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    logger.Log(level, kExecutorChannel, "%s", text);
}

void CPlayListExecutorRun::Run()
{
    while (!Stopped()) {
        Step();
        if (!m_continue)
            break;
    }
    m_block.state->runningRow.store(-1);
    PostMessage(m_block.panel, msg::UWM_PLAYLIST_STOPPED);
}

void CPlayListExecutorRun::Step()
{
    if (m_current >= LineCount()) {
        // Nothing is left to run: a continuous run would spin here.
        m_continue = false;
        return;
    }
    const int32_t lineNumber = Read(m_current).lineNumber;
    bool more = true;
    do {
        m_stepStart = m_current.load();
        more = ProcessRow();
    } while (more && m_current < LineCount() && m_current == m_stepStart && Read(m_current).lineNumber == lineNumber);
    PostMessage(m_block.panel, msg::UWM_PLAYLIST_CUE_TO, static_cast<uintptr_t>(m_current));
}

bool CPlayListExecutorRun::ProcessRow()
{
    PlayListRunState& state = *m_block.state;
    if (state.takeState.load() != PlayListRunState::kTakeCleared) {
        if (m_block.cueClip && !CueClipPass())
            return m_continue;
        if (Read(m_current).takePending)
            TakeRow(m_current);
        state.takeState.store(PlayListRunState::kTakeCleared);
        if (Stopped()) {
            m_continue = false;
            return false;
        }
        Advance();
    }
    if (m_current < LineCount() && ExecuteControl(m_current)) {
        state.cueRead.store(m_block.cueClip);
        ReadRow(m_current);
        state.cueRead.store(false);
        if (state.takeState.load() == PlayListRunState::kTakeCleared) {
            // Nothing was loaded: the wait stored for it goes.
            PostMessage(m_block.panel, msg::UWM_PLAYLIST_SHOW_WAIT, kCloseStoredWait);
            Advance();
        }
    }
    return m_continue;
}

RowTexts CPlayListExecutorRun::Read(int32_t row)
{
    RowTexts texts;
    std::lock_guard lock(m_block.state->lineLock);
    if (row < 0 || row >= LineCount() || !m_block.lines[static_cast<std::size_t>(row)])
        return texts;
    const CPlayListLine& line = *m_block.lines[static_cast<std::size_t>(row)];
    texts.exists = true;
    texts.control = line.Text(field::kControl);
    texts.parameter = line.Text(field::kParameter);
    texts.effect = line.Text(field::kEffect);
    texts.speed = line.Text(field::kSpeed);
    texts.fileName = line.Text(field::kFileName);
    texts.channel = line.Text(field::kChannel);
    texts.pairName = line.TransitionPairName();
    if (line.InParams())
        texts.inParams = line.InParams()->Clone();
    if (line.OutParams())
        texts.outParams = line.OutParams()->Clone();
    texts.lineNumber = line.groupNumber;
    texts.takePending = line.takePending;
    texts.takeTime = line.takeTime;
    texts.waitWord = line.waitWord;
    return texts;
}

bool CPlayListExecutorRun::RemoveLine(int32_t row)
{
    std::lock_guard lock(m_block.state->lineLock);
    if (row < 0 || row >= LineCount())
        return false;
    CPlayListLine* line = m_block.lines[static_cast<std::size_t>(row)];
    m_block.lines.erase(m_block.lines.begin() + row);
    if (line)
        line->Reset();
    m_block.lines.push_back(line);
    if (m_current > row) {
        --m_current;
        --m_stepStart;
    }
    return true;
}

} // namespace orvia::playlist
