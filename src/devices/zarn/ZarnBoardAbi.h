#pragma once

// The Zarn boards' GPI and time-code board library ("zarnboard.so"): the C
// records it fills and reads and its entries, bound by name at run time
// (docs/formats/zarn-board-abi.md). Plain C layout, shared with the
// simulated boards (sim/zarnboard/).
//
// Every 32-bit field that once held an address holds a handle here: the
// board's memory is a file descriptor the program maps read-only, a port's
// status area is a byte offset into that memory. So the records keep their
// stored size (the four boards are the stored value "VardoHW").

#include <stdint.h>

#define ZARN_MAX_BOARDS 4
#define ZARN_PORTS_PER_BOARD 4
#define ZARN_GPIS_PER_BOARD 8

// Answers: 0 is success; the library's status otherwise.
#define ZARN_STATUS_OK 0
#define ZARN_STATUS_NO_BOARD 1       // no such board, or it does not answer
#define ZARN_STATUS_BAD_DEVICE 2     // no such device id or channel
#define ZARN_STATUS_BAD_HANDLE 3     // no connection of that handle
#define ZARN_STATUS_NO_REPLY 4       // the deck did not answer in time (or no deck)
#define ZARN_STATUS_DECK_REFUSED 5   // the deck answered NAK
#define ZARN_STATUS_BAD_REPLY 6      // a short reply or one with a wrong checksum
#define ZARN_STATUS_LINE_FAILED 7    // the serial line could not be opened or set up
#define ZARN_STATUS_BAD_COMMAND 8    // a command number the library does not know
#define ZARN_STATUS_GPI_FAILED (-1)  // VardoGpiInit's failure

// Board memory: ZARN_MEMORY_BYTES bytes; 32-bit words little-endian.
#define ZARN_MEMORY_BYTES 0x20000
#define ZARN_SYSTEM_TC_OFFSET 0x10000
#define ZARN_DECK_TC_OFFSET 0x10100 // + ZARN_DECK_STRIDE x device id
#define ZARN_PORT_STATUS_OFFSET 0x10150 // + ZARN_DECK_STRIDE x port
#define ZARN_DECK_STRIDE 256
#define ZARN_PORT_STATUS_BYTES 64

#define ZARN_DDR_STATUS_BYTES 60
#define ZARN_TC_RECORD_BYTES 256
// At most this many UTF-16 units in an event name, with its terminating zero.
#define ZARN_EVENT_NAME_UNITS 32

typedef struct ZarnPortRecord
{
    int32_t deviceId;      // -1: none
    int32_t handle;        // 0: none
    int32_t baud;          // 38400 ...
    int32_t dataBits;      // 5 to 8
    int32_t parity;        // 0 none, 1 odd, 2 even
    int32_t stopBits;      // 1 "1", 2 "2", 3 "1.5"
    int32_t interfaceKind; // 0 RS-232, 1 RS-422, 2 none
    int32_t protocol;      // 0 none, 1 the deck protocol
    int32_t preRoll;       // packed time code
    int32_t reserved;      // 0
    int32_t statusArea;    // byte offset of the port's status text in board memory
} ZarnPortRecord;

typedef struct ZarnGpiRecord
{
    int32_t gpiId;     // -1: none
    int32_t handle;    // 0: none
    int32_t direction; // 0 input, 1 output
    int32_t values[4]; // passed to VardoGpiInit as they stand
} ZarnGpiRecord;

typedef struct ZarnBoardRecord
{
    int32_t present; // nonzero when the board answers
    int32_t memory;  // file descriptor of the board's memory, -1: none
    ZarnPortRecord ports[ZARN_PORTS_PER_BOARD];
    ZarnGpiRecord gpis[ZARN_GPIS_PER_BOARD];
} ZarnBoardRecord;

#ifdef __cplusplus
static_assert(sizeof(ZarnPortRecord) == 44, "port record size");
static_assert(sizeof(ZarnGpiRecord) == 28, "GPI record size");
static_assert(sizeof(ZarnBoardRecord) == 408, "board record size");
#endif

// Time-code record byte offsets (32-bit words).
#define ZARN_TC_READER0_ON 8
#define ZARN_TC_READER1_ON 12
#define ZARN_TC_READER0_DROP 16
#define ZARN_TC_READER1_DROP 36
#define ZARN_TC_25_FRAMES 76
#define ZARN_TC_SLAVE_A 92
#define ZARN_TC_SLAVE_B 96
#define ZARN_TC_SLAVE_C 100
#define ZARN_TC_SOURCE 168

// Sets the program's named event `name` (UTF-16, terminated); called on a
// thread of the library's own whenever an armed input fires.
typedef void (*VardoEventFn)(void* context, const uint16_t* name);

typedef int32_t (*VardoSetEventFuncFn)(VardoEventFn setEvent, void* context);
typedef int32_t (*VardoBdInitFn)(int32_t board, ZarnBoardRecord* info);
typedef int32_t (*VardoGetInfoFn)(int32_t board, ZarnBoardRecord* info);
typedef int32_t (*VardoGetUartDevFn)(int32_t board, int32_t port, int32_t* deviceId);
typedef int32_t (*VardoGetGpiDevFn)(int32_t board, int32_t channel, int32_t* gpiId);
typedef int32_t (*VardoDevConnectFn)(int32_t id, int32_t* handle);
typedef int32_t (*VardoInitDevFn)(int32_t handle, int32_t deviceId, const ZarnPortRecord* port);
typedef int32_t (*VardoGpiInitFn)(int32_t handle, int32_t gpiId, const ZarnGpiRecord* gpi);
typedef int32_t (*VardoDevDisconnectFn)(int32_t handle, int32_t id);
typedef int32_t (*VardoDDRComFn)(int32_t handle, int32_t deviceId, int32_t command, int32_t first, int32_t second);
typedef int32_t (*VardoDDRComAtFn)(int32_t handle, int32_t deviceId, int32_t command, int32_t first,
                                   int32_t second, int32_t third);
typedef int32_t (*VardoGetDDRStatFn)(int32_t handle, int32_t deviceId, uint8_t* status);
typedef int32_t (*VardoGpiComFn)(int32_t handle, int32_t gpiId, int32_t first, int32_t second, int32_t third);
typedef int32_t (*VardoGpiInputFn)(int32_t handle, int32_t gpiId, const uint16_t* eventName);
typedef int32_t (*VardoTCGetInfoFn)(int32_t board, uint8_t* record);
typedef int32_t (*VardoTCConnectFn)(int32_t board, int32_t* handle);
typedef int32_t (*VardoTCInitFn)(int32_t board, int32_t handle, const uint8_t* record);
typedef int32_t (*VardoTCDisconnectFn)(int32_t handle, int32_t board);
typedef int32_t (*VardoUnmapFn)(int32_t board, ZarnBoardRecord* record);

// Deck command numbers of VardoDDRCom / VardoDDRComAt.
#define ZARN_DECK_STOP 1
#define ZARN_DECK_PLAY 2
#define ZARN_DECK_RECORD 3
#define ZARN_DECK_FAST_FORWARD 5
#define ZARN_DECK_REWIND 6
#define ZARN_DECK_JOG_FORWARD 7
#define ZARN_DECK_JOG_REVERSE 10
#define ZARN_DECK_GOTO 13
#define ZARN_DECK_PREROLL 14
// The second value of a jog: move at the speed, or hold still.
#define ZARN_JOG_AT_SPEED 0x30
#define ZARN_JOG_STILL 0x40
