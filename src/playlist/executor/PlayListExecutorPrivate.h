#pragma once

// The state and steps of one executor run (PlayListExecutor.h), used only
// by the executor's own files.

#include "effects/cuts/CutEffectParams.h"
#include "playlist/executor/PlayListExecutor.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvia {
class ThreadEvent;
}

namespace orvia::playlist {

struct CPlayListWaitParams;

// One running loop: its Loop row, the passes still to jump back (-10 for
// ever), the count last read, the row it jumps to.
struct LoopControl
{
    static constexpr int32_t kForEver = -10;
    int32_t loopLine = 0;
    int32_t remaining = 0;
    int32_t count = 0;
    int32_t targetLine = 0;
};

// A line's texts as one step reads them (under the line lock).
struct RowTexts
{
    bool exists = false;
    std::string control;
    std::string parameter;
    std::string effect;
    std::string speed;
    std::string fileName;
    std::string channel;
    QString pairName;
    // Copies of the line's own effect parameters, for its take.
    std::shared_ptr<const CCutEffectParams> inParams;
    std::shared_ptr<const CCutEffectParams> outParams;
    int32_t lineNumber = 0;
    bool takePending = false;
    int32_t takeTime = -1;
    int32_t waitWord = 0;
};

class CPlayListExecutorRun
{
public:
    static constexpr int32_t kLastRow = 499;
    static constexpr int32_t kRowWrap = 500;

    explicit CPlayListExecutorRun(PlayListStartBlock block);
    ~CPlayListExecutorRun();

    void Run();
    bool RemoveLine(int32_t row);

private:
    // ---- the run ----
    void Step();
    bool ProcessRow();
    RowTexts Read(int32_t row);
    int32_t LineCount() const { return static_cast<int32_t>(m_block.lines.size()); }
    bool Stopped() const;
    void Log(int level, const char* format, ...) const;

    // ---- controls (PlayListExecutorControls.cpp) ----
    bool ExecuteControl(int32_t row);
    void StoreKeyWait();
    void StoreDelayWait(const std::string& parameter);
    void RequestTimecodeWait(int32_t row, const RowTexts& texts);
    void RequestGpiWait(const std::string& parameter);
    bool BeginLoop(const RowTexts& texts);
    void RefreshLoops();
    int32_t FindLastRowOfLine(int32_t lineNumber);
    void GotoLine(const std::string& parameter);
    void EndRun();
    void FailLoop(const char* message);
    void Advance();
    void StoreWait(std::unique_ptr<CPlayListWaitParams> params, bool storeOnly, bool send);

    // ---- reads and takes (PlayListExecutorTake.cpp) ----
    void ReadRow(int32_t row);
    void TakeRow(int32_t row);
    bool WaitForTakeCompletion(const std::optional<PlayListTakeScene>& scene);
    bool BoardPanelWait(const RowTexts& texts);
    bool WaitOnEvent(const std::shared_ptr<ThreadEvent>& event);
    bool CueClipPass();
    bool WaitForDone(ThreadEvent& done);

    PlayListStartBlock m_block;
    std::vector<std::unique_ptr<LoopControl>> m_loops;
    std::shared_ptr<ThreadEvent> m_currentWait;
    bool m_continue = false;
    // Moved back by RemoveLine on the user-interface thread.
    std::atomic<int32_t> m_current{0};
    std::atomic<int32_t> m_stepStart{0};
    std::string m_clipName;
    bool m_clipLoop = false;
};

// The GPI number a GPI line's Parameter names (before " - Input" or
// " - Output"); -1 when it names neither, and its direction word.
int32_t PlayListGpiNumber(const std::string& parameter, std::string* direction);

} // namespace orvia::playlist
