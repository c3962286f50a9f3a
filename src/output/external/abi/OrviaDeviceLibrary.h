#ifndef ORVIA_DEVICE_LIBRARY_H
#define ORVIA_DEVICE_LIBRARY_H

/* The C interface between the program and an output-device library: a
 * Linux shared object below the folder "Plugins" beside the program that
 * drives video outputs and offers live video inputs. A library includes
 * only this header. docs/formats/device-library-abi.md describes every
 * export and every slot.
 *
 * Objects are C structs whose first member points to a table of functions
 * in slot order; every function takes the object as its first argument.
 * Results named HRESULT are 32-bit COM-style codes (negative: failure,
 * 0 S_OK, 1 S_FALSE). Wide texts are zero-terminated UTF-16. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host's interface version, handed to TransactInterfaceVersion. */
#define ORVIA_DEVICE_HOST_VERSION 14

/* Result codes. */
#define ORVIA_DEV_S_OK ((int32_t)0)
#define ORVIA_DEV_S_FALSE ((int32_t)1)
#define ORVIA_DEV_E_NOTIMPL ((int32_t)0x80004001u)
#define ORVIA_DEV_E_POINTER ((int32_t)0x80004003u)
#define ORVIA_DEV_E_ABORT ((int32_t)0x80004004u)
#define ORVIA_DEV_E_FAIL ((int32_t)0x80004005u)
#define ORVIA_DEV_E_INVALIDARG ((int32_t)0x80070057u)

/* Wide-text buffers: 512 bytes, 256 UTF-16 units with the terminator. */
#define ORVIA_DEV_TEXT_UNITS 256

/* ---- tagged values (named properties) ---- */
#define ORVIA_DEV_VT_EMPTY 0
#define ORVIA_DEV_VT_I4 3
#define ORVIA_DEV_VT_BSTR 8
#define ORVIA_DEV_VT_BOOL 11

typedef struct OrviaDevValue
{
    uint16_t type;    /* ORVIA_DEV_VT_*: what the value holds */
    uint16_t reserved;
    int32_t i4;       /* ORVIA_DEV_VT_I4 */
    int16_t boolean;  /* ORVIA_DEV_VT_BOOL: 0 false, nonzero true */
    uint16_t text[ORVIA_DEV_TEXT_UNITS]; /* ORVIA_DEV_VT_BSTR, zero-terminated */
} OrviaDevValue;

/* ---- information records (GetInformation) ---- */
#define ORVIA_DEV_INFO_STRING 2

typedef struct OrviaDevInformationString
{
    uint32_t size; /* sizeof(OrviaDevInformationString), set by the host */
    uint16_t text[ORVIA_DEV_TEXT_UNITS];
} OrviaDevInformationString;

/* ---- audio buffers: interleaved 16-bit samples ---- */
typedef struct OrviaDevAudioBuffer OrviaDevAudioBuffer;
typedef struct OrviaDevAudioBufferFns
{
    void (*destroy_object)(OrviaDevAudioBuffer* self); /* slot 0: never called by a library */
    int32_t (*create)(OrviaDevAudioBuffer* self, uint32_t channels, uint32_t samples);
    int32_t (*destroy)(OrviaDevAudioBuffer* self);
    int32_t (*attach)(OrviaDevAudioBuffer* self, uint32_t samples, uint32_t channels, int16_t* data);
    int16_t* (*detach)(OrviaDevAudioBuffer* self);
    int16_t* (*get_data)(OrviaDevAudioBuffer* self);
    uint32_t (*get_channels)(OrviaDevAudioBuffer* self);
    uint32_t (*get_samples)(OrviaDevAudioBuffer* self);
    uint32_t (*get_size)(OrviaDevAudioBuffer* self);
    int32_t (*clear)(OrviaDevAudioBuffer* self);
    int32_t (*copy_from)(OrviaDevAudioBuffer* self, OrviaDevAudioBuffer* source);
    int32_t (*mix_from)(OrviaDevAudioBuffer* self, OrviaDevAudioBuffer* source);
} OrviaDevAudioBufferFns;
struct OrviaDevAudioBuffer
{
    const OrviaDevAudioBufferFns* fns;
};

/* ---- pixel buffers: 4-byte BGRA pixels, top row first ---- */
typedef struct OrviaDevPixelFormat
{
    uint32_t width;
    uint32_t pitch;  /* bytes per row: width x 4 */
    uint32_t height;
    uint32_t size;   /* height x pitch */
    uint32_t format;
} OrviaDevPixelFormat;

typedef struct OrviaDevPixelBuffer OrviaDevPixelBuffer;
typedef struct OrviaDevPixelBufferFns
{
    void (*destroy_object)(OrviaDevPixelBuffer* self); /* slot 0: never called by a library */
    uint8_t* (*get_pixels)(OrviaDevPixelBuffer* self);
    void (*add_flags)(OrviaDevPixelBuffer* self, uint32_t flags);
    uint32_t (*take_flags)(OrviaDevPixelBuffer* self);
    uint32_t (*get_texture)(OrviaDevPixelBuffer* self);
    OrviaDevAudioBuffer* (*get_audio_buffer)(OrviaDevPixelBuffer* self);
    /* Beyond the frame's own slots: its format record and frame number. */
    void (*get_format)(OrviaDevPixelBuffer* self, OrviaDevPixelFormat* format);
    int32_t (*get_frame_number)(OrviaDevPixelBuffer* self);
} OrviaDevPixelBufferFns;
struct OrviaDevPixelBuffer
{
    const OrviaDevPixelBufferFns* fns;
};

/* Frame flags a frame may carry (AddFlags/TakeFlags); other bits are the device's. */
#define ORVIA_DEV_FRAME_ERASE 0x2
#define ORVIA_DEV_FRAME_BLANK 0x12

/* ---- streams: live video inputs ---- */
typedef struct OrviaDevStream OrviaDevStream;
typedef struct OrviaDevStreamFns
{
    void (*unused0)(OrviaDevStream* self);
    int32_t (*attach)(OrviaDevStream* self);
    int32_t (*detach)(OrviaDevStream* self);
    int32_t (*begin_use)(OrviaDevStream* self, uint32_t* handle);
    int32_t (*end_use)(OrviaDevStream* self);
    int32_t (*lock_frame)(OrviaDevStream* self, uint32_t* frame);
    int32_t (*unlock_frame)(OrviaDevStream* self, uint32_t* frame);
    int32_t (*check_frame)(OrviaDevStream* self);
    int32_t (*get_default_frame)(OrviaDevStream* self, uint32_t* frame);
    int32_t (*get_name)(OrviaDevStream* self, uint16_t* text); /* ORVIA_DEV_TEXT_UNITS units */
} OrviaDevStreamFns;
struct OrviaDevStream
{
    const OrviaDevStreamFns* fns;
};

/* ---- devices: one per output ---- */
typedef struct OrviaDevice OrviaDevice;
typedef void (*OrviaDevUnusedFn)(OrviaDevice* self);
typedef struct OrviaDeviceFns
{
    OrviaDevUnusedFn unused0;                                           /* 0 */
    int32_t (*open)(OrviaDevice* self, int32_t localOutput);            /* 1 */
    int32_t (*close)(OrviaDevice* self);                                /* 2 */
    OrviaDevUnusedFn unused3;                                           /* 3 */
    int32_t (*get_board_model)(OrviaDevice* self, int32_t* code);       /* 4 */
    int32_t (*get_video_input_count)(OrviaDevice* self);                /* 5 */
    int32_t (*get_serial_number)(OrviaDevice* self, uint16_t* text);    /* 6 */
    int32_t (*get_board_type)(OrviaDevice* self, uint16_t* text);       /* 7 */
    int32_t (*is_video_res_supported)(OrviaDevice* self, int32_t code); /* 8 */
    int32_t (*get_standard)(OrviaDevice* self, uint32_t* word);         /* 9 */
    int32_t (*set_standard)(OrviaDevice* self, uint32_t word);          /* 10 */
    int32_t (*genlock_available)(OrviaDevice* self);                    /* 11 */
    int32_t (*get_genlock)(OrviaDevice* self, int32_t* value);          /* 12 */
    int32_t (*set_genlock)(OrviaDevice* self, int32_t value);           /* 13 */
    uint32_t (*get_capabilities)(OrviaDevice* self);                    /* 14 */
    int32_t (*enable_keyer)(OrviaDevice* self, int32_t on);             /* 15 */
    int32_t (*set_output_flag1)(OrviaDevice* self, int32_t on);         /* 16 */
    int32_t (*set_output_flag2)(OrviaDevice* self, int32_t on);         /* 17 */
    int32_t (*set_output_flag16)(OrviaDevice* self, int32_t on);        /* 18 */
    int32_t (*set_horizontal_delay)(OrviaDevice* self, int32_t value);  /* 19 */
    int32_t (*set_vertical_delay)(OrviaDevice* self, int32_t value);    /* 20 */
    OrviaDevUnusedFn unused21;                                          /* 21 */
    OrviaDevUnusedFn unused22;                                          /* 22 */
    int32_t (*set_preroll)(OrviaDevice* self, int32_t frames);          /* 23 */
    int32_t (*begin_playout)(OrviaDevice* self);                        /* 24 */
    int32_t (*end_playout)(OrviaDevice* self);                          /* 25 */
    int32_t (*output_frame)(OrviaDevice* self, OrviaDevPixelBuffer* frame); /* 26: null ends a play */
    int32_t (*show_frame)(OrviaDevice* self, OrviaDevPixelBuffer* frame);   /* 27 */
    int32_t (*get_minimum_preroll)(OrviaDevice* self);                  /* 28 */
    int32_t (*get_preload_limit)(OrviaDevice* self);                    /* 29 */
    int32_t (*set_frame_buffer_number)(OrviaDevice* self, int32_t number); /* 30, version 2 */
    int32_t (*get_extra_preroll)(OrviaDevice* self);                    /* 31, version 3 */
    OrviaDevUnusedFn unused32;                                          /* 32 */
    OrviaDevUnusedFn unused33;                                          /* 33 */
    int32_t (*get_feature)(OrviaDevice* self, int32_t feature);         /* 34, version 5 */
    int32_t (*get_information)(OrviaDevice* self, int32_t kind, OrviaDevInformationString* info); /* 35, 7 */
    int32_t (*start_sequence)(OrviaDevice* self);                       /* 36, version 8 */
    int32_t (*present_frame)(OrviaDevice* self, OrviaDevPixelBuffer* frame); /* 37, version 8 */
    int32_t (*get_output_texture)(OrviaDevice* self, uint32_t* texture);     /* 38, version 8 */
    OrviaDevUnusedFn unused39;                                          /* 39 */
    int32_t (*release_output_resources)(OrviaDevice* self);             /* 40, version 8 */
    int32_t (*set_advanced_settings)(OrviaDevice* self, int32_t value); /* 41, version 9 */
    int32_t (*get_video_timing)(OrviaDevice* self, int32_t* a, int32_t* b, int32_t* value,
                                int32_t samples);                       /* 42, version 9 */
    OrviaDevUnusedFn unused43;                                          /* 43 */
    int32_t (*get_property)(OrviaDevice* self, const uint16_t* name, OrviaDevValue* value); /* 44, 11 */
    int32_t (*set_property)(OrviaDevice* self, const uint16_t* name, const OrviaDevValue* value); /* 45, 12 */
    int32_t (*get_streaming_video_count)(OrviaDevice* self);            /* 46, version 13 */
    int32_t (*get_streaming_video_interface)(OrviaDevice* self, int32_t index,
                                             OrviaDevStream** stream); /* 47, version 13 */
} OrviaDeviceFns;
struct OrviaDevice
{
    const OrviaDeviceFns* fns;
};

/* Device features asked through get_feature. */
#define ORVIA_DEV_FEATURE_PASS_FLAG 9
#define ORVIA_DEV_FEATURE_BOTTOM_UP 10
#define ORVIA_DEV_FEATURE_TEXTURE_OUTPUT 11

/* Device output flags (GetOutputFlags). */
#define ORVIA_DEV_OUTPUT_MAIN 0x1
#define ORVIA_DEV_OUTPUT_DOWNSTREAM 0x2

/* ---- the library's exports, looked up by these names ---- */
typedef int32_t (*OrviaDevAddReferenceFn)(void);          /* AddFrameBufferExternalInterfaceReference */
typedef int32_t (*OrviaDevReleaseReferenceFn)(void);      /* ReleaseFrameBufferExternalInterfaceReference */
typedef OrviaDevice* (*OrviaDevCreateDeviceFn)(void);     /* CreateDevice */
typedef int32_t (*OrviaDevCountFn)(void);                 /* GetDeviceCount, GetInterfaceVersion, ... */
typedef OrviaDevice* (*OrviaDevGetDeviceFn)(int32_t index); /* GetDevice, Create{Up,Down}streamDevice */
typedef int32_t (*OrviaDevTransactFn)(int32_t hostVersion); /* TransactInterfaceVersion */
typedef int32_t (*OrviaDevIndexFn)(int32_t index);        /* GetOutputFlags, Get{Up,Down}streamDeviceIndex,
                                                             GetStreamingVideoCount */
typedef int32_t (*OrviaDevStreamInterfaceFn)(int32_t device, int32_t stream,
                                             OrviaDevStream** out); /* GetStreamingVideoInterface */
/* GetLibraryInformation (optional, any version): the library's own description
   under a key ("FileDescription", "ProductVersion", "LegalCopyright"), UTF-8,
   null-terminated, in the library's memory while it stays loaded; null when the
   library has none under that key. The device's information box shows them. */
typedef const char* (*OrviaDevLibraryInformationFn)(const char* key);

#ifdef __cplusplus
}
#endif

#endif /* ORVIA_DEVICE_LIBRARY_H */
