#pragma once

// The C interface of the effects boards' driver library "LtvDdr.so" and of
// the optional JIT graphics library (docs/formats/effects-board-abi.md).
// Every entry answers a 32-bit HRESULT (0 success, negative failure). A
// device is the opaque handle LtvDdrOpenDevice gives; records are plain C
// structs whose first word is their size in bytes, so that a library can
// tell an older caller's record from its own.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* LtvDevice;

// LtvDdrReset's part mask.
#define LTV_RESET_VIDEO 0x1
#define LTV_RESET_GRAPHICS 0x2
#define LTV_RESET_MIXER 0x4
#define LTV_RESET_ALL 0x7

// LtvDdrQueryNumStreams' stream kinds (graphics, capture, audio, ANC and the
// second-model stream the binding tells the models apart by).
#define LTV_STREAM_GRAPHICS 1
#define LTV_STREAM_CAPTURE 2
#define LTV_STREAM_AUDIO 3
#define LTV_STREAM_ANC 4
#define LTV_STREAM_SECOND_MODEL 23

// The board ids LtvDdrGetSystemInfo reports.
#define LTV_BOARD_ID_VEXO 0x965610B5u
#define LTV_BOARD_ID_VEXO2 0x777711E8u

typedef struct LtvFramestore
{
    uint32_t size;
    int32_t first;       // the first framestore of the channel in the board's memory (framestores
                         // are numbered from 0 within their channel)
    int32_t count;       // framestores of the channel
    int32_t width;
    int32_t height;
    int32_t pixelFormat; // board pixel format code
    int32_t shown;       // the framestore on air (Get); the framestore to show (Set, with LTV_FRAMESTORE_SHOW)
    int32_t firstLine;   // the first line of the picture on air / to show
    uint32_t flags;
} LtvFramestore;

// LtvGfxSetFramestore: show framestore `shown` from line `firstLine` at the next top of field.
#define LTV_FRAMESTORE_SHOW 0x80000000u

typedef struct LtvSystemInfo
{
    uint32_t size;
    uint32_t boardId;
    int32_t framestores; // framestores of the whole board
    int32_t outputs;
    char serial[32];
} LtvSystemInfo;

typedef struct LtvDeviceCaps
{
    uint32_t size;
    int32_t minimumPreroll; // fields the board needs queued before it starts
    int32_t maximumPreroll;
    int32_t inputs;
    int32_t hasKeyer;
    int32_t graphicsChannels;
} LtvDeviceCaps;

typedef struct LtvMux
{
    uint32_t size;
    int32_t source;
    int32_t enabled;
} LtvMux;

typedef struct LtvMixEffect
{
    uint32_t size;
    int32_t kind;  // 0 cut, 1 mix, 2 key
    int32_t level; // 0 to 255
} LtvMixEffect;

typedef struct LtvMixLayer
{
    uint32_t size;
    int32_t source;
    int32_t alpha; // 0 to 255
    int32_t enabled;
    int32_t premultiplied;
} LtvMixLayer;

typedef struct LtvGenlock
{
    uint32_t size;
    int32_t source; // 0 internal, 1 reference input, 2 video input
    int32_t horizontalPhase;
    int32_t verticalPhase;
    int32_t locked; // reported only
} LtvGenlock;

// A frame or field handed to a framestore (LtvGfxWrite), or one to transcode.
typedef struct LtvGfxRequest
{
    uint32_t size;
    const void* data;
    int32_t bytes;
    int32_t width;
    int32_t height;
    int32_t pixelFormat;
    int32_t field;     // 0 whole frame, 1 first field, 2 second field
    int32_t firstLine; // where in the framestore the picture starts
    uint32_t flags;    // LTV_WRITE_* bits
    int32_t frame;     // the program's frame number (for the board's log)
} LtvGfxRequest;

// LtvGfxWrite's flags: a key write, a key follows, HD transcoded layout, taken as it is.
#define LTV_WRITE_KEY 0x01u
#define LTV_WRITE_KEY_FOLLOWS 0x02u
#define LTV_WRITE_HD_LAYOUT 0x10u
#define LTV_WRITE_AS_IS 0x40u

typedef struct LtvTranscodeRequest
{
    uint32_t size;
    const void* source;
    void* target;
    int32_t width;
    int32_t height;
    int32_t sourceFormat;
    int32_t targetFormat;
} LtvTranscodeRequest;

typedef struct LtvCaptureRequest
{
    uint32_t size;
    void* data;
    int32_t bytes;
    int32_t width;
    int32_t height;
    int32_t pixelFormat;
} LtvCaptureRequest;

typedef struct LtvOutputRecord
{
    uint32_t size;
    int32_t enabled;
    int32_t delay;  // fields
    int32_t format; // output's pixel format code
} LtvOutputRecord;

typedef struct LtvMatte
{
    uint32_t size;
    uint32_t argb;
} LtvMatte;

typedef int32_t (*LtvDdrQueryNumDevicesFn)(int32_t* count);
typedef int32_t (*LtvDdrOpenDeviceFn)(int32_t index, LtvDevice* device);
typedef int32_t (*LtvObjDereferenceFn)(LtvDevice device);
typedef int32_t (*LtvGfxGetFramestoreFn)(LtvDevice device, int32_t channel, LtvFramestore* framestore);
typedef int32_t (*LtvVideoGetStandardFn)(LtvDevice device, int32_t* code);
typedef int32_t (*LtvDdrGetSystemInfoFn)(LtvDevice device, LtvSystemInfo* info);
typedef int32_t (*LtvDdrResetFn)(LtvDevice device, uint32_t parts);
typedef int32_t (*LtvVideoSetStandardFn)(LtvDevice device, int32_t code);
typedef int32_t (*LtvMixSetSimpleMuxFn)(LtvDevice device, int32_t mux, const LtvMux* record);
typedef int32_t (*LtvMixSetMixEffectsFn)(LtvDevice device, int32_t effect, const LtvMixEffect* record);
typedef int32_t (*LtvMixSetMixLayerFn)(LtvDevice device, int32_t layer, const LtvMixLayer* record);
typedef int32_t (*LtvDdrSetHdVideoMixerTypeFn)(LtvDevice device, int32_t type);
typedef int32_t (*LtvVideoGetGenlockFn)(LtvDevice device, LtvGenlock* record);
typedef int32_t (*LtvVideoSetGenlockFn)(LtvDevice device, const LtvGenlock* record);
typedef int32_t (*LtvDdrQueryDeviceCapsFn)(LtvDevice device, LtvDeviceCaps* caps);
typedef int32_t (*LtvGfxSetFramestoreFn)(LtvDevice device, int32_t channel, const LtvFramestore* framestore);
typedef int32_t (*LtvGfxEraseFn)(LtvDevice device, int32_t framestore, uint32_t argb);
typedef int32_t (*LtvVideoCaptureImageFn)(LtvDevice device, int32_t input, LtvCaptureRequest* request);
typedef int32_t (*LtvMixGetSimpleMuxFn)(LtvDevice device, int32_t mux, LtvMux* record);
typedef int32_t (*LtvGfxWriteFn)(LtvDevice device, int32_t channel, int32_t framestore,
                                 const LtvGfxRequest* request);
typedef int32_t (*LtvGfxTransCodeImage61Fn)(const LtvTranscodeRequest* request);
typedef int32_t (*LtvDdrWaitForTopOfFieldFn)(LtvDevice device, int32_t reserved);
typedef int32_t (*LtvVideoSetOutputFn)(LtvDevice device, int32_t output, const LtvOutputRecord* record);
typedef int32_t (*LtvSdiGetAncPassThroughFn)(LtvDevice device, int32_t* value);
typedef int32_t (*LtvSdiSetAncPassThroughFn)(LtvDevice device, int32_t value);
typedef int32_t (*LtvSdiGetAncPassThrough2Fn)(LtvDevice device, int32_t output, int32_t* value);
typedef int32_t (*LtvSdiSetAncPassThrough2Fn)(LtvDevice device, int32_t output, int32_t value);
typedef int32_t (*LtvClockGetVbiCountFn)(LtvDevice device, int64_t* count);
typedef int32_t (*LtvClockGetVbiCountAndTimeFractionFn)(LtvDevice device, int64_t* count, double* fraction);
typedef int32_t (*LtvMixSetMatteFn)(LtvDevice device, int32_t matte, const LtvMatte* record);
typedef int32_t (*LtvDdrQueryNumStreamsFn)(LtvDevice device, int32_t kind, int32_t* count);
// Optional: the library's file version as its maker writes it ("5.2 Build 117"),
// terminated within `size` bytes; no device.
typedef int32_t (*LtvDdrGetFileVersionFn)(char* text, int32_t size);

// The JIT graphics library. A frame goes to it in parts, one request per
// part in order: each part is `lines` lines of the picture starting at
// `firstLine`; the last part has `lastPart` set. An immediate request holds
// the whole picture and is shown at once.
typedef struct LtvJitRequest
{
    uint32_t size;
    int32_t device;      // the board's index
    int32_t channel;     // the graphics channel, 0-based
    int32_t frame;       // the program's frame number
    const void* data;
    int32_t width;
    int32_t lines;
    int32_t bytesPerLine;
    int32_t pixelFormat;
    int32_t standardDefinition; // nonzero for an SD standard
    int32_t not720;             // nonzero for a standard that is not a 720-line one
    int32_t firstLine;
    int32_t lastPart;
} LtvJitRequest;
// Called by the JIT library when a frame is on air (on its own thread):
// the board's index, a reserved word, the frame. Answers an HRESULT.
typedef int32_t (*LtvJitPostCallback)(int32_t device, int32_t reserved, int32_t frame);
// Called by the JIT library when a stream lost fields: the board's index,
// the board object's type and index, the frame. Answers an HRESULT.
typedef int32_t (*LtvJitNotifierCallback)(int32_t device, int32_t objectType, int32_t objectIndex, int32_t frame);
typedef int32_t (*LeitchJITGraphicsPutBufferFn)(const LtvJitRequest* request);
typedef int32_t (*LeitchJITGraphicsPutBufferImmediateFn)(const LtvJitRequest* request);
typedef int32_t (*LeitchJITGraphicsSetPostCallbackFn)(LtvJitPostCallback callback);
typedef int32_t (*LeitchJITSafeSpinSetNotifierCallbackFn)(LtvJitNotifierCallback callback);

#ifdef __cplusplus
}
#endif
