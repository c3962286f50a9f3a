#pragma once

// The C interface of the SD board access library "BlixBoardDCAL.so": its 23
// entry names and their signatures (docs/formats/sd-board-abi.md). Plain C
// types only: a board is its index counted from 0, every count and result is
// a 32-bit integer, texts are 8-bit characters, pictures are 32-bit pixels.
// A result of 0 means failure unless an entry says otherwise.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The callback the board calls at each field of a registered field event.
typedef void (*BlixFieldSignal)(void* context);
// The GPI and alert callbacks a board may be given (the GPI manager's).
typedef void (*BlixGpioCallback)(int32_t board, uint32_t pins, void* context);
typedef void (*BlixAlertCallback)(int32_t board, int32_t code, void* context);

typedef int32_t (*DGetNumpcBLIXFn)(void);
typedef int32_t (*do_DBootFn)(int32_t board, const char* imagePath, int32_t warm);
typedef int32_t (*DCloseFn)(int32_t board);
typedef int32_t (*DBltPixelsFn)(int32_t board, int32_t x, int32_t y, int32_t negativeLines, int32_t width,
                                uint32_t* pixels, int32_t direction, int32_t secondDirection);
typedef int32_t (*DWriteMemPCBLIXRTFn)(int32_t board, int32_t length, const char* text);
typedef int32_t (*DGetBLIXInfoFn)(int32_t board, uint8_t* block);
typedef int32_t (*DBreakPCBLIXFn)(int32_t board);
typedef int32_t (*DPCBLIXMsgFn)(int32_t board);
typedef int32_t (*DReadStatPCBLIXFn)(int32_t board);
typedef int32_t (*DReadMemPCBLIXFn)(int32_t board, int32_t length, char* buffer);
typedef int32_t (*DGetBLIXBufPtrFn)(int32_t board, uint32_t* word, int32_t selector);
typedef const void* (*DTranslateMemPtrFn)(int32_t board, uint32_t boardAddress);
typedef int32_t (*DGetBLIXTypeFn)(int32_t board);
typedef int32_t (*DSetSSIFn)(int32_t board, uint32_t value);
typedef int32_t (*DRegisterGPIOCallBackFn)(int32_t board, BlixGpioCallback callback, void* context);
typedef int32_t (*DRegisterAPIALERTCallBackFn)(int32_t board, BlixAlertCallback callback, void* context);
typedef int32_t (*DRespondPCBLIXFn)(int32_t board, int32_t length, const char* text);
typedef int32_t (*DLoadFieldMemoryFn)(int32_t board, int32_t count, uint32_t** fieldTable, uint32_t* fieldSize,
                                      uint8_t lines625);
typedef int32_t (*DVideoFieldAllocFn)(int32_t count, uint32_t*** fieldTable, uint32_t* fieldSize, uint8_t lines625);
typedef int32_t (*DLockAndLoadFieldMemoryFn)(int32_t board, int32_t count, uint32_t*** fieldTable,
                                             uint32_t* fieldSize, uint8_t lines625, int32_t** frameTable,
                                             intptr_t* handle);
typedef int32_t (*DUnLockFieldMemoryFn)(int32_t count, uint32_t*** fieldTable, uint32_t* fieldSize,
                                        int32_t boardAnd625, intptr_t* handle);
typedef int32_t (*DVideoFieldFreeFn)(int32_t count, uint32_t*** fieldTable, uint32_t* fieldSize);
typedef int32_t (*DRegisterBLIXEventFn)(int32_t board, const char* eventName, BlixFieldSignal signal, void* context,
                                        int32_t* registration);

#ifdef __cplusplus
}
#endif
