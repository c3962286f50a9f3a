#include "output/hdboard/HdDriverEntries.h"

#include "platform/log/Logger.h"

namespace orvia {

const char* const CHdDriverEntries::kNames[kEntryCount] = {
    "DSolvaneHDOpen", "DSolvaneHDClose", "DSolvaneHDSetRegister", "DSolvaneHDGetRegister",
    "DSolvaneHDGetVideoStandard", "DSolvaneHDSetVideoStandard", "DSolvaneHDGetFrameValues",
    "DSolvaneHDWriteFrame", "DSolvaneHDWriteFrameExt", "DSolvaneHDEnterAnimation", "DSolvaneHDExitAnimation",
    "DSolvaneHDStopAnimation", "DSolvaneHDStartAnimation", "DSolvaneHDSetGPIOState", "DSolvaneHDSetGPIO",
    "DSolvaneHDGetGPIO", "DSolvaneHDStoreSettings", "DSolvaneHDCountCards", "DSolvaneHDCaptureFrame",
    "DSolvaneHDLoadAudioFile", "DSolvaneHDPlayAudioFile", "DSolvaneHDStopPlayAudioFile",
    "DSolvaneHDSetNotifyFunc", "DSolvaneHDCreateGPIOEvent", "DSolvaneHDCreateDMAEvent",
    "DSolvaneHDDeleteGPIOEvent", "DSolvaneHDDeleteDMAEvent", "DSolvaneHDReStoreSettings", "DSolvaneHDSetBGRA",
    "DSolvaneHDUnLoadAudioFile",
};

CHdDriverEntries::CHdDriverEntries(const CHdDriverEntries& other) : m_entries(other.m_entries) {}

CHdDriverEntries& CHdDriverEntries::operator=(const CHdDriverEntries& other)
{
    m_entries = other.m_entries;
    return *this;
}

void* CHdDriverEntries::Bound(Entry entry) const
{
    const size_t index = static_cast<size_t>(entry);
    if (m_entries[index])
        return m_entries[index];
    if (!m_missingLogged[index].exchange(true))
        CLogger::Instance().Log(7, "SolvaneHD", "The HD board driver has no entry %s: its calls are skipped",
                                kNames[index]);
    return nullptr;
}

int32_t CHdDriverEntries::Open(int32_t board, char* buffer) const
{
    auto fn = As<DSolvaneHDOpenFn>(kOpen);
    return fn ? fn(board, buffer) : 0;
}

int32_t CHdDriverEntries::Close(int32_t board) const
{
    auto fn = As<DSolvaneHDCloseFn>(kClose);
    return fn ? fn(board) : 0;
}

int32_t CHdDriverEntries::SetRegister(int32_t board, int32_t bar, uint32_t offset, uint32_t value,
                                      int32_t operation) const
{
    auto fn = As<DSolvaneHDSetRegisterFn>(kSetRegister);
    return fn ? fn(board, bar, offset, value, operation) : 0;
}

int32_t CHdDriverEntries::GetRegister(int32_t board, int32_t bar, uint32_t offset, uint32_t* value) const
{
    *value = 0;
    auto fn = As<DSolvaneHDGetRegisterFn>(kGetRegister);
    return fn ? fn(board, bar, offset, value) : 0;
}

int32_t CHdDriverEntries::GetVideoStandard(int32_t board, int32_t* code) const
{
    *code = -1;
    auto fn = As<DSolvaneHDGetVideoStandardFn>(kGetVideoStandard);
    return fn ? fn(board, code) : 0;
}

int32_t CHdDriverEntries::SetVideoStandard(int32_t board, int32_t code, char* buffer) const
{
    auto fn = As<DSolvaneHDSetVideoStandardFn>(kSetVideoStandard);
    return fn ? fn(board, code, buffer) : 0;
}

int32_t CHdDriverEntries::GetFrameValues(int32_t board, uint32_t* frameBytes, uint32_t* width,
                                         uint32_t* height) const
{
    *frameBytes = 0;
    *width = 0;
    *height = 0;
    auto fn = As<DSolvaneHDGetFrameValuesFn>(kGetFrameValues);
    return fn ? fn(board, frameBytes, width, height) : 0;
}

int32_t CHdDriverEntries::WriteFrame(int32_t board, const uint8_t* frame, int32_t frameNumber) const
{
    // The extended write is optional: its absence is not worth a note.
    if (auto ext = reinterpret_cast<DSolvaneHDWriteFrameExtFn>(m_entries[kWriteFrameExt]))
        return ext(board, frame, frameNumber);
    return WritePlainFrame(board, frame);
}

int32_t CHdDriverEntries::WritePlainFrame(int32_t board, const uint8_t* frame) const
{
    auto fn = As<DSolvaneHDWriteFrameFn>(kWriteFrame);
    return fn ? fn(board, frame) : kMissingWrite;
}

int32_t CHdDriverEntries::EnterAnimation(int32_t board) const
{
    auto fn = As<DSolvaneHDBoardFn>(kEnterAnimation);
    return fn ? fn(board) : 0;
}

int32_t CHdDriverEntries::ExitAnimation(int32_t board) const
{
    auto fn = As<DSolvaneHDBoardFn>(kExitAnimation);
    return fn ? fn(board) : 0;
}

int32_t CHdDriverEntries::StopAnimation(int32_t board) const
{
    auto fn = As<DSolvaneHDBoardFn>(kStopAnimation);
    return fn ? fn(board) : 0;
}

int32_t CHdDriverEntries::StartAnimation(int32_t board) const
{
    auto fn = As<DSolvaneHDBoardFn>(kStartAnimation);
    return fn ? fn(board) : 0;
}

int32_t CHdDriverEntries::SetGpioState(int32_t board, uint32_t state) const
{
    auto fn = As<DSolvaneHDSetGPIOStateFn>(kSetGpioState);
    return fn ? fn(board, state, 0) : 0;
}

int32_t CHdDriverEntries::SetGpio(int32_t board, int32_t pin, int32_t level) const
{
    auto fn = As<DSolvaneHDSetGPIOFn>(kSetGpio);
    return fn ? fn(board, pin, level) : 0;
}

int32_t CHdDriverEntries::GetGpio(int32_t board, uint32_t* inputs) const
{
    *inputs = 0;
    auto fn = As<DSolvaneHDGetGPIOFn>(kGetGpio);
    return fn ? fn(board, inputs) : 0;
}

int32_t CHdDriverEntries::StoreSettings(int32_t board) const
{
    char text[SOLVANEHD_TEXT_BYTES] = {};
    auto fn = As<DSolvaneHDSettingsFn>(kStoreSettings);
    return fn ? fn(board, text) : 0;
}

int32_t CHdDriverEntries::CountCards() const
{
    char text[SOLVANEHD_TEXT_BYTES] = {};
    int32_t count = 0;
    auto fn = As<DSolvaneHDCountCardsFn>(kCountCards);
    if (!fn)
        return 0;
    const int32_t answer = fn(&count, text);
    // Either form of the answer: the count written out, or returned.
    return count > 0 ? count : (answer > 0 ? answer : 0);
}

int32_t CHdDriverEntries::CaptureFrame(int32_t board, uint8_t* destination, int32_t firstSwitch,
                                       int32_t secondSwitch, int32_t argument) const
{
    auto fn = As<DSolvaneHDCaptureFrameFn>(kCaptureFrame);
    return fn ? fn(board, destination, firstSwitch, secondSwitch, argument) : 0;
}

int32_t CHdDriverEntries::SetNotifyFunc(int32_t board, SolvaneHDNotifyFn notify) const
{
    auto fn = As<DSolvaneHDSetNotifyFuncFn>(kSetNotifyFunc);
    return fn ? fn(board, notify) : 0;
}

int32_t CHdDriverEntries::CreateGpioEvent(int32_t board, int32_t* descriptor) const
{
    *descriptor = -1;
    auto fn = As<DSolvaneHDCreateEventFn>(kCreateGpioEvent);
    return fn ? fn(board, descriptor) : 0;
}

int32_t CHdDriverEntries::DeleteGpioEvent(int32_t board, int32_t descriptor) const
{
    auto fn = As<DSolvaneHDDeleteEventFn>(kDeleteGpioEvent);
    return fn ? fn(board, descriptor) : 0;
}

int32_t CHdDriverEntries::LoadAudioFile(int32_t board, const char* file) const
{
    auto fn = As<DSolvaneHDLoadAudioFileFn>(kLoadAudioFile);
    return fn && file ? fn(board, file) : 0;
}

int32_t CHdDriverEntries::PlayAudioFile(int32_t board) const
{
    auto fn = As<DSolvaneHDBoardFn>(kPlayAudioFile);
    return fn ? fn(board) : 0;
}

int32_t CHdDriverEntries::StopPlayAudioFile(int32_t board) const
{
    auto fn = As<DSolvaneHDBoardFn>(kStopPlayAudioFile);
    return fn ? fn(board) : 0;
}

} // namespace orvia
