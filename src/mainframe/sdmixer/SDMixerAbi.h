#pragma once

// The SD mixer library's entry points as the program calls them (C linkage,
// the platform's standard calling convention). Every entry answers 0 on
// success. docs/formats/sd-mixer-abi.md describes each one; the program's
// own simulated mixer library (sdmixer/sim/) exports the same names.
//
// The first six are required: a library without one of them is refused.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A field record of the board's mixer: ten 32-bit words.
typedef struct OrviaSDMixerField
{
    uint32_t words[10];
} OrviaSDMixerField;

// The effect header: fourteen 32-bit words.
#define ORVIA_SDMIXER_HEADER_WORDS 14
// SDMixerSendEffects: the set does not fit the board's mixer memory.
#define ORVIA_SDMIXER_OUT_OF_MEMORY 12

typedef int32_t (*SDMixerCreateEffectsFn)(uintptr_t* effects, const uint32_t* header);
typedef int32_t (*SDMixerAddEffectFn)(uintptr_t effects, int32_t effect);
typedef int32_t (*SDMixerAddFieldsFn)(uintptr_t effects, int32_t first, int32_t count, const OrviaSDMixerField* fields);
typedef int32_t (*SDMixerSendEffectsFn)(uintptr_t effects);
typedef int32_t (*SDMixerDeleteEffectsFn)(uintptr_t effects);
typedef int32_t (*SDMixerResetFn)(void);
typedef int32_t (*SDMixerReadRegisterFn)(int32_t number, uint32_t* value);
typedef int32_t (*SDMixerWriteRegisterFn)(int32_t number, uint32_t value);
typedef int32_t (*SDMixerTimeCodeFn)(uint32_t timeCode);
typedef int32_t (*SDMixerScheduleFn)(uint32_t value);
typedef int32_t (*SDMixerCancelFn)(uint32_t value);
typedef int32_t (*SDMixerResumeFn)(uint32_t value);
typedef int32_t (*SDMixerPauseFn)(uint32_t value);
// Non-zero when the library offers the named capability ("Schedule", "Pause").
typedef int32_t (*SDMixerCapabilityFn)(const char* name);

#ifdef __cplusplus
}
#endif
