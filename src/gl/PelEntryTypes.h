#pragma once

// The C types of the renderer hardware's entries, as CZarnGL calls them and
// as a renderer library (the simulated one in sim/renderer among them) must
// export them. The OpenGL and GLU entries have the types of their OpenGL and
// GLU namesakes and are not repeated here. Results: the video input/output
// entries answer exactly 1 for success; the other int results are non-zero
// for success unless the caller says otherwise.

#include <cstdint>

extern "C" {

// The 52-byte play record of a field animation, passed by value.
struct pelPlayRecord
{
    uint32_t words[13];
};

// ---- renderer entries of the OpenGL library ----
using pelCreateContext_t = void*(int count, void** devices);
using pelDeleteContext_t = int(void* context);
using pelMakeCurrent_t = int(void* context);
using pelSwapBuffers_t = int();
using pelWaitForField_t = int(void* context, unsigned int field);
using pelSelectBuffer_t = int(void* context, unsigned int mode);
using pelMixerControl_t = int(void* context, int control, int mode, unsigned int value, int flags);
using pelChannelOutControl_t = int(void* context, int control, int mode, int value);
using pelAlternateSource_t = int(void* context, int source, int enable);
using pelEnableWipeBuffer_t = int(void* context, int buffer, int enable);
using pelGetVideoType_t = int();
using pelSetTimeCode_t = int(void* context, uint32_t code);
using pelGetTimeCode_t = uint32_t(void* context);
using pelConvertFromTimeCode_t = int(uint32_t code, unsigned char* h, unsigned char* m, unsigned char* s,
                                     unsigned char* f);
using pelConvertToTimeCode_t = uint32_t(unsigned char h, unsigned char m, unsigned char s, unsigned char f);
using pelCreateAnimation_t = void*(void* context, uint32_t count);
using pelDeleteAnimation_t = int(void* context, void* animation);
using pelDeleteAllAnimations_t = void(void* context);
using pelAnimAddField_t = int(void* context, void* animation, unsigned int count, void* fields);
using pelAnimAddFields_t = int(void* context, void* animation, unsigned int count, unsigned int* ids, void** data);
using pelAnimPlay_t = int(void* context, void* animation, pelPlayRecord record, const char16_t* name);
using pelAnimFieldIncrement_t = int(void* context, void* animation, int increment);
using pelAnimAddEraseFrame_t = int(void* context, void* animation, unsigned int count, const uint32_t* fields);
using pelVgeEscape_t = int(void* context, const void* block, int size, int reserved1, int reserved2);
using pelTexFreeMem_t = void();
using pelAnimAddVideoFields_t = int(void* context, void* animation, unsigned int count, unsigned int* ids,
                                    void** data, void* handle);
using glVidTexImage2DPEL_t = void(int target, int level, int format, int width, int height);
using glVidTexStopStreamingPEL_t = void();
using glVidTexGetPixelsPEL_t = void(int buffer, unsigned char channel, void* pixels);
using pelGetMultiVgeMode_t = int(void* context);
using pelSetMultiVgeMode_t = int(void* context, int mode);
using pelGetKarvRegister_t = int(void* context, uint32_t reg, uint32_t* value);
using pelSetKarvRegister_t = int(void* context, uint32_t reg, uint32_t value, int flag);
using pelGetVGESlot_t = int32_t(void* context);
using pelVgeFeature_t = int(void* context, int feature);
// Present in libraries of the newer generation; its result is not used.
using pelGetVersion_t = uint32_t();
// The library's file version text ("2.1.0 Build 345").
using pelFileVersion_t = const char*();

// ---- entries of the video input/output library ----
using pelGetInt_t = int(int* value);
using pelSetInt_t = int(int value);
using pelGetVideoOutput_t = int(int output, int* value);
using pelSetVideoOutput_t = int(int output, int value);
using pelGetSlotDelay_t = int(uint32_t slot, uint32_t* delay);
using pelSetSlotDelay_t = int(uint32_t slot, uint32_t delay);
using pelGetWord_t = int(uint32_t* value);
using pelSetWord_t = int(uint32_t value);
using pelSetVideoIOCSR_t = int(uint32_t value, int op);
using pelVideoIOAction_t = int();
using pelVideoIOFlag_t = int(int32_t* flag);
using pelGetRegister_t = int(uint32_t reg, uint32_t* value);
using pelSetRegister_t = int(uint32_t reg, uint32_t value);

} // extern "C"
