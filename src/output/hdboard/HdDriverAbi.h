#pragma once

// The C interface of the HD board driver library "SolvaneHDD.so": its 30
// entry names and their signatures (docs/formats/hd-driver-abi.md). Plain C
// types only: a board is its index counted from 0, registers are 32-bit
// words addressed by BAR and byte offset, frames are width x height 32-bit
// pixels, "buffer" is a zeroed text area of kSolvaneHdTextBytes bytes the
// driver may write a message into. Results are 32-bit integers; 0 means
// failure unless an entry says otherwise.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOLVANEHD_TEXT_BYTES 256

// SetRegister's operations.
#define SOLVANEHD_REG_WRITE 0
#define SOLVANEHD_REG_OR 1
#define SOLVANEHD_REG_AND 2

// WriteFrame's busy answers: the board has no room for the frame yet.
#define SOLVANEHD_WRITE_BUSY (-1)
#define SOLVANEHD_WRITE_BUSY_DMA (-2)

// The notification kind of a frame that reached air.
#define SOLVANEHD_NOTIFY_FRAME_ON_AIR 1

// The frame notification: called on a thread of the driver's own.
typedef void (*SolvaneHDNotifyFn)(int32_t kind, int32_t board, int32_t frame);

typedef int32_t (*DSolvaneHDOpenFn)(int32_t board, char* buffer);
typedef int32_t (*DSolvaneHDCloseFn)(int32_t board);
typedef int32_t (*DSolvaneHDSetRegisterFn)(int32_t board, int32_t bar, uint32_t offset, uint32_t value,
                                           int32_t operation);
typedef int32_t (*DSolvaneHDGetRegisterFn)(int32_t board, int32_t bar, uint32_t offset, uint32_t* value);
typedef int32_t (*DSolvaneHDGetVideoStandardFn)(int32_t board, int32_t* code);
typedef int32_t (*DSolvaneHDSetVideoStandardFn)(int32_t board, int32_t code, char* buffer);
typedef int32_t (*DSolvaneHDGetFrameValuesFn)(int32_t board, uint32_t* frameBytes, uint32_t* width,
                                              uint32_t* height);
typedef int32_t (*DSolvaneHDWriteFrameFn)(int32_t board, const uint8_t* frame);
typedef int32_t (*DSolvaneHDWriteFrameExtFn)(int32_t board, const uint8_t* frame, int32_t frameNumber);
typedef int32_t (*DSolvaneHDBoardFn)(int32_t board); // Enter/Exit/Stop/StartAnimation, audio play and stop
typedef int32_t (*DSolvaneHDSetGPIOStateFn)(int32_t board, uint32_t state, int32_t reserved);
typedef int32_t (*DSolvaneHDSetGPIOFn)(int32_t board, int32_t pin, int32_t level);
typedef int32_t (*DSolvaneHDGetGPIOFn)(int32_t board, uint32_t* inputs);
typedef int32_t (*DSolvaneHDSettingsFn)(int32_t board, char* buffer); // Store/ReStoreSettings
typedef int32_t (*DSolvaneHDCountCardsFn)(int32_t* count, char* buffer);
typedef int32_t (*DSolvaneHDCaptureFrameFn)(int32_t board, uint8_t* destination, int32_t firstSwitch,
                                            int32_t secondSwitch, int32_t argument);
typedef int32_t (*DSolvaneHDLoadAudioFileFn)(int32_t board, const char* file);
typedef int32_t (*DSolvaneHDSetNotifyFuncFn)(int32_t board, SolvaneHDNotifyFn notify);
// A file descriptor readable whenever the board's GPI inputs change
// (read it to clear), or 0 when the board has none; its Delete closes it.
typedef int32_t (*DSolvaneHDCreateEventFn)(int32_t board, int32_t* descriptor);
typedef int32_t (*DSolvaneHDDeleteEventFn)(int32_t board, int32_t descriptor);
typedef int32_t (*DSolvaneHDSetBGRAFn)(int32_t board, int32_t on);

#ifdef __cplusplus
}
#endif
