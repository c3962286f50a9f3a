// Fuzz target: what the program makes of the HD board driver's answers. The
// input is a run of records, each a selector byte and the answer words the
// driver gives for it (32-bit little-endian, any value):
// - 0: a frame notification (kind, board, frame) into the process binding,
//   whose board 0 and 1 are owned by recording owners;
// - 1: a board count (the count written out, and the answer) through the
//   entries' CountCards;
// - 2: a standard code, looked up as the driver reports it, and its word
//   looked up again;
// - 3: a control-register word and a standard word for the delay limits;
// - 4: a register read answer (result and value) and a frame write answer
//   through entries with and without the extended write.
//
// Checked besides crashes:
// - an owner hears only frame notifications (kind 1, frame other than -1)
//   of its own board, each with the board's previous report as `previous`;
// - a count is never negative and never more than the driver claimed;
// - a code's word maps back to the same code; an unknown code has none;
// - delay limits are ordered (minimum <= default <= maximum, vertical 0..20);
// - a register that was not read reads as 0; a write's answer is passed on.

#include "FuzzSupport.h"

#include "output/hdboard/HdBoardStandards.h"
#include "output/hdboard/HdDriverEntries.h"
#include "output/hdboard/HdDriverLibrary.h"

#include <algorithm>
#include <cstring>

using orvia::fuzz::Fail;

namespace {

struct HdAnswerInput
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;

    bool Done() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Word()
    {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= static_cast<uint32_t>(Byte()) << shift;
        int32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    }
};

HdAnswerInput g_hdInput;
int32_t g_hdCount = 0;
int32_t g_hdAnswer = 0;
int32_t g_hdRegisterResult = 0;
uint32_t g_hdRegisterValue = 0;

int32_t HdFuzzCountCards(int32_t* count, char*)
{
    *count = g_hdCount;
    return g_hdAnswer;
}

int32_t HdFuzzGetRegister(int32_t, int32_t, uint32_t, uint32_t* value)
{
    *value = g_hdRegisterResult != 0 ? g_hdRegisterValue : 0;
    return g_hdRegisterResult;
}

int32_t HdFuzzWrite(int32_t, const uint8_t*)
{
    return g_hdAnswer;
}

int32_t HdFuzzWriteExt(int32_t, const uint8_t*, int32_t)
{
    return g_hdAnswer;
}

class HdRecordingOwner : public orvia::IHdBoardOwner
{
public:
    explicit HdRecordingOwner(int32_t number) : m_number(number) {}
    void OnFrameNotified(int32_t previous, int32_t frame) override
    {
        if (frame == -1)
            Fail("an owner heard frame -1");
        if (previous != last)
            Fail("an owner heard previous %d after its board's last report %d", previous, last);
        last = frame;
    }
    int32_t OwnerNumber() const override { return m_number; }
    int32_t last = -1;

private:
    int32_t m_number;
};

void HdFuzzNotification(HdRecordingOwner* owners)
{
    const int32_t kind = g_hdInput.Word();
    const int32_t board = g_hdInput.Word();
    const int32_t frame = g_hdInput.Word();
    const int32_t before[2] = {owners[0].last, owners[1].last};
    orvia::CHdDriverLibrary::Process().Dispatch(kind, board, frame);
    for (int32_t b = 0; b < 2; ++b) {
        const bool heard = owners[b].last != before[b];
        const bool expected = kind == 1 && frame != -1 && board == b;
        if (heard && !expected)
            Fail("owner of board %d heard kind %d for board %d frame %d", b, kind, board, frame);
    }
}

void HdFuzzCount()
{
    g_hdCount = g_hdInput.Word();
    g_hdAnswer = g_hdInput.Word();
    orvia::CHdDriverEntries entries;
    entries.Set(orvia::CHdDriverEntries::kCountCards, reinterpret_cast<void*>(&HdFuzzCountCards));
    const int32_t count = entries.CountCards();
    // A negative answer counts no boards: zero is always a sound count.
    if (count < 0 || count > std::max({0, g_hdCount, g_hdAnswer}))
        Fail("a count of %d from the answers %d and %d", count, g_hdCount, g_hdAnswer);
}

void HdFuzzStandard()
{
    const int32_t code = g_hdInput.Word();
    const orvia::HdBoardStandard* standard = orvia::FindHdStandardByCode(code);
    if (!standard)
        return;
    const orvia::HdBoardStandard* again = orvia::FindHdStandardByWord(standard->word);
    if (!again || again->driverCode != code)
        Fail("code %d's word 0x%x does not map back", code, standard->word);
}

void HdFuzzDelays()
{
    const uint32_t control = static_cast<uint32_t>(g_hdInput.Word());
    const uint32_t word = static_cast<uint32_t>(g_hdInput.Word());
    const orvia::HdDelayLimits limits = orvia::GetHdDelayLimits(word, control);
    if (limits.horizontalMin > limits.horizontalDefault || limits.horizontalDefault > limits.horizontalMax ||
        limits.verticalMin != 0 || limits.verticalDefault > limits.verticalMax || limits.verticalMax != 20)
        Fail("delay limits out of order for word 0x%x, control 0x%x", word, control);
}

void HdFuzzRegisterAndWrite()
{
    g_hdRegisterResult = g_hdInput.Word();
    g_hdRegisterValue = static_cast<uint32_t>(g_hdInput.Word());
    g_hdAnswer = g_hdInput.Word();
    const bool extended = (g_hdInput.Byte() & 1) != 0;
    orvia::CHdDriverEntries entries;
    entries.Set(orvia::CHdDriverEntries::kGetRegister, reinterpret_cast<void*>(&HdFuzzGetRegister));
    entries.Set(orvia::CHdDriverEntries::kWriteFrame, reinterpret_cast<void*>(&HdFuzzWrite));
    if (extended)
        entries.Set(orvia::CHdDriverEntries::kWriteFrameExt, reinterpret_cast<void*>(&HdFuzzWriteExt));
    uint32_t value = 0xDEADBEEF;
    if (entries.GetRegister(0, 0, 0x3C, &value) == 0 && value != 0)
        Fail("a register that was not read reads 0x%x", value);
    const uint8_t frame[4] = {};
    if (entries.WriteFrame(0, frame, 1) != g_hdAnswer)
        Fail("a write's answer was not passed on");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_hdInput = HdAnswerInput{data, size, 0};
    HdRecordingOwner owners[2] = {HdRecordingOwner(1), HdRecordingOwner(2)};
    orvia::CHdDriverLibrary& library = orvia::CHdDriverLibrary::Process();
    for (int32_t board = 0; board < 2; ++board) {
        library.ResetLastFrame(board);
        library.Own(board, &owners[board]);
    }
    while (!g_hdInput.Done()) {
        switch (g_hdInput.Byte() % 5) {
        case 0: HdFuzzNotification(owners); break;
        case 1: HdFuzzCount(); break;
        case 2: HdFuzzStandard(); break;
        case 3: HdFuzzDelays(); break;
        default: HdFuzzRegisterAndWrite(); break;
        }
    }
    for (int32_t board = 0; board < 2; ++board)
        library.Own(board, nullptr);
    return 0;
}
