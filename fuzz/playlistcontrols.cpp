// Fuzz target: a playlist run by the executor, with the lines' CONTROL,
// PARAMETER, CHANNEL, SPEED and EFFECT texts from the input, against a
// fake main frame and panel.
//
// Input: lines of five tab-separated texts (control, parameter, channel,
// speed, effect), one playlist line each (at most 12, from row 0); each
// line plays message "1". The first byte's low bit chooses board-panel
// mode, its second bit continuous play.
//
// 1. Every run ends, by itself or within its time after the stop (loops
//    "n,0" run until stopped): the executor never hangs.
// 2. Nothing is read or taken past the playlist's 500 lines, and each
//    take's frame buffer is 0 (ordinary mode) or from the CHANNEL's last
//    digit or a squeezeback number (11 to 30).

#include "FuzzSupport.h"

#include "support/playlist/PlayListRunHarness.h"

#include <QByteArray>
#include <QList>

using orvia::fuzz::Fail;

namespace {

constexpr int kFuzzRows = 12;
constexpr int32_t kFuzzStopMs = 150;
constexpr int32_t kFuzzStopReads = 40;
constexpr int32_t kLastSqueezeNumber = 30;

std::string Part(const QList<QByteArray>& parts, int index)
{
    return index < parts.size() ? parts[index].toStdString() : std::string();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool boardPanel = (data[0] & 1) != 0;
    const bool continuous = (data[0] & 2) != 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    orvia::test::PlayListRunHarness run;
    const QList<QByteArray> lines = bytes.split('\n');
    for (int row = 0; row < kFuzzRows && row < lines.size(); ++row) {
        const QList<QByteArray> parts = lines[row].split('\t');
        run.SetLine(row, Part(parts, 0), Part(parts, 1), "1", Part(parts, 2), Part(parts, 4), Part(parts, 3));
    }
    orvia::playlist::PlayListStartBlock block = run.Block(0, continuous);
    block.boardPanel = boardPanel;
    if (!run.Run(std::move(block), kFuzzStopReads, kFuzzStopMs))
        Fail("the run did not end after its stop");
    for (int32_t number : run.takeNumbers) {
        if (number < 0 || number > kLastSqueezeNumber || (!boardPanel && number != 0))
            Fail("a take went to frame buffer %d", number);
    }
    return 0;
}
