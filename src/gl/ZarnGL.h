#pragma once

// CZarnGL: the CGL of the maker's renderer hardware (context type 1; GL(1)
// returns the one instance, a member of the static CDualGL).
//
// It never calls the host's OpenGL driver: every renderer, OpenGL, GLU and
// video operation goes through one of four function tables
// (gl/RendererVTables.h) loaded from the renderer's libraries in one folder:
// "pelgl.so" (renderer and OpenGL 1.1 entries), "pelglu.so" (GLU) and
// "pelvideo.so" (video input/output). The folder is the one the setting
// "Renderer Library Folder" names (read by LoadFunctionTable, which start-up
// calls once the settings are open), or the one given to the constructor.
// Libraries are never searched for by bare name. A missing library or entry
// is not an error: the operation still traces and times itself and answers
// its default (GetError 0x502, the getters false, GetVGESlot -1, ...).
//
// Lock and forward: unless an operation says otherwise it
//   1. locks the context data of the calling thread's current renderer
//      context (none locked without one; the lock is recursive),
//   2. writes its trace line through the CGL base operation (which also
//      records the drawing calls into an attached command list),
//   3. calls its entry, looked up by index, when the table has it,
//   4. writes its timing line, 5. unlocks what step 1 locked, and
//   6. answers the entry's result or its default.
//
// Per-thread state: the renderer context the thread last selected with
// MakeCurrent (selected even when the renderer refused it), that context's
// data, and the context the renderer last accepted on the thread. When a
// context is deleted its data is retired (CContextData::Retire): a thread
// that still has it selected finds it dead at its next call and looks the
// context up again, which leaves it without a current context. The state is
// per object, so several CZarnGL objects (tests) never mix their contexts.
//
// Host-side state (kept here rather than asked of the board): a mirror of the
// matrix stacks of each context (CLocalMatrix) that answers the matrix
// queries of GetFloatv and GetDoublev and Origin, a copy of the six user clip
// planes shared by all contexts (GetClipPlane asks only it), deferred texture
// deletion per context, and a per-context flag of uploads that ran the board
// out of memory.

#include "gl/HostGL.h"
#include "gl/RendererVTables.h"

#include <cstdint>
#include <string>

class CContextData;

class CZarnGL : public CHostGL
{
public:
    // Tables empty until LoadFunctionTable (the static object is built before
    // the settings can be read).
    CZarnGL();
    // Loads the tables from `folder` (an absolute path).
    explicit CZarnGL(std::string folder);
    // Releases the tables in the order video, GLU, OpenGL, renderer.
    ~CZarnGL() override;

    using CGL::BlendFunc;
    using CGL::CommandList;

    // ---- identity, tables ----
    /*   2 */ int Build() override;
    /*   6 */ bool IsZarn() override;
    /*  32 */ int BitCount(void* device) override;
    /*  33 */ bool AlphaSupported(void* device) override;
    // Loads the four tables (a loaded one stays loaded), from the configured
    // folder when the object was built without one.
    /*  95 */ void LoadFunctionTable() override;
    /*  96 */ void UnloadFunctionTable() override;

    // ---- contexts and output ----
    /*   9 */ bool SwapBuffers(void* device) override;
    /*  11 */ void WaitForField(unsigned int field, void* context) override;
    /*  12 */ bool MixerControl(void* channel, int control, int mode, int value, int flags) override;
    /*  13 */ bool ChannelControl(void* channel, int control, int mode, int value) override;
    /*  14 */ bool AlternateSource(void* channel, int source, int enable) override;
    /*  15 */ bool EnableWipeBuffer(void* channel, int buffer, int enable) override;
    /*  16 */ void* CreateContext(int count, void** devices) override;
    /*  17 */ bool DeleteContext(void* context) override;
    /*  18 */ bool MakeCurrent(void* context, void* device) override;
    /*  19 */ void* GetCurrentContext() override;
    /*  20 */ void* GetCurrentDevice() override;
    /*  21 */ bool ShareLists(void* context1, void* context2) override;
    /*  22 */ bool LockContext(void* context) override;
    /*  23 */ bool UnlockContext(void* context) override;

    // ---- registers, animations, escapes ----
    /*  25 */ bool GetMultiVgeMode(void* context) override;
    /*  26 */ bool SetMultiVgeMode(void* context, int mode) override;
    /*  27 */ bool GetKarvRegister(void* context, uint32_t reg, uint32_t* value) override;
    /*  28 */ bool SetKarvRegister(void* context, uint32_t reg, uint32_t value, int flag) override;
    /*  29 */ void ScheduleKarvWrite(uint32_t schedule, int count, tagRegData* writes) override;
    /*  30 */ int32_t GetVGESlot(void* context) override;
    /*  31 */ bool HasVideoInput() override;
    /*  75 */ void* CreateAnimation(void* context, uint32_t count) override;
    /*  76 */ bool DeleteAnimation(void* context, void* animation) override;
    /*  77 */ void DeleteAllAnimations(void* context) override;
    /*  78 */ int AnimAddField(void* context, void* animation, unsigned int count, void* fields) override;
    /*  79 */ int AnimAddField(void* context, void* animation, unsigned int count, unsigned int* ids,
                               int value) override;
    /*  80 */ int AnimAddFields(void* context, void* animation, unsigned int count, unsigned int* ids,
                                void** data) override;
    /*  81 */ bool AnimPlay(void* context, void* animation, void* record, char16_t* name) override;
    /*  82 */ bool AnimFieldIncrement(void* context, void* animation, int increment) override;
    /*  83 */ bool AnimAddEraseFrame(void* context, void* animation) override;
    /*  84 */ void AnimDeleteFields(void* context, void* animation) override;
    /*  85 */ void TexFreeMem() override;
    /*  87 */ void VidTexImage2DPEL(int target, int level, int format, int width, int height) override;
    /*  88 */ int AnimAddVideoFields(void* context, void* animation, unsigned int count, unsigned int* ids,
                                     void** data, void* handle) override;
    /*  89 */ bool VidTexStopStreamingPEL() override;
    /*  90 */ void VidTexGetPixelsPEL(int buffer, unsigned char channel, void* pixels) override;

    // ---- video input/output and time code ----
    /*  34 */ bool VideoIOCSR(uint32_t* value) override;
    /*  35 */ bool VideoIOCSR(uint32_t value, pelBitop op) override;
    /*  36 */ bool VideoIOHDelay(uint32_t* value) override;
    /*  37 */ bool VideoIOHDelay(uint32_t value, pelBitop op) override;
    /*  38 */ bool VideoIOVDelay(uint32_t* value) override;
    /*  39 */ bool VideoIOVDelay(uint32_t value, pelBitop op) override;
    /*  40 */ int VideoIOKeyerEnable() override;
    /*  41 */ bool VideoIOKeyerEnable(int enable) override;
    /*  42 */ bool VideoIOShaperEnable() override;
    /*  43 */ bool VideoIOShaperEnable(bool enable) override;
    /*  44 */ int GetVideoType() override;
    /*  45 */ float GetFrameRate() override;
    /*  46 */ bool VideoStandard(int standard) override;
    /*  47 */ bool VideoStandard(int* standard) override;
    /*  48 */ bool ReferenceSelect(int source) override;
    /*  49 */ bool ReferenceSelect(int* source) override;
    /*  50 */ bool AnalogOutput(int mode) override;
    /*  51 */ bool AnalogOutput(int* mode) override;
    /*  52 */ bool AnalogSync(int mode) override;
    /*  53 */ bool AnalogSync(int* mode) override;
    /*  54 */ bool VideoOutput(int output, int value) override;
    /*  55 */ bool VideoOutput(int output, int* value) override;
    /*  56 */ bool SlotDelay(uint32_t slot, uint32_t delay) override;
    /*  57 */ bool SlotDelay(uint32_t slot, uint32_t* delay) override;
    /*  58 */ bool VideoIOTimecodeSync() override;
    /*  59 */ bool VideoIOIsHD() override;
    /*  60 */ bool VideoIOReset() override;
    /*  61 */ bool VideoIOSaveRegistry() override;
    /*  62 */ bool VideoIOIsSDRevC() override;
    /*  63 */ bool VideoIOGetRegister(uint32_t reg, uint32_t* value) override;
    /*  64 */ bool VideoIOSetRegister(uint32_t reg, uint32_t value) override;
    /*  65 */ bool GetTimeCode(void* context, unsigned char* hours, unsigned char* minutes, unsigned char* seconds,
                             unsigned char* frames) override;
    /*  66 */ bool GetTimeCode(void* context, uint32_t* code) override;
    /*  67 */ bool SetTimeCode(void* context, unsigned char hours, unsigned char minutes, unsigned char seconds,
                             unsigned char frames) override;
    /*  68 */ bool SetTimeCode(void* context, uint32_t code) override;
    /*  93 */ bool Interlaced() override;
    /*  94 */ bool SegmentFrame() override;

    // ---- host-side state ----
    /*  86 */ void DeferDeleteTextures(bool defer) override;
    /* 124 */ void Origin(float* x, float* y, float* z) override;
    /* 132 */ void BlendFuncSeparate(unsigned int srcRGB, unsigned int dstRGB, unsigned int srcAlpha,
                                     unsigned int dstAlpha) override;
    /* 202 */ bool GetTextureError() override;
    /* 203 */ void SetTextureError(bool error) override;

    // The OpenGL and GLU operations (host column GL, GLU or GL_OWN of
    // gl/GLOperations.def), forwarded to the renderer's tables.
#define ORVIA_GL_OP ORVIA_HOSTGL_DECLARE_OPERATION
#include "gl/GLOperations.def"

    // The thread's current renderer context, or null.
    /* 261 */ void* CurrentContext() override;

    // ---- appended ----
    // The list lock of the thread's current context data; false without one.
    virtual bool LockList();
    virtual bool UnlockList();

    // The tables (tests, diagnostics).
    PelVTable& RendererTable() { return m_pelTable; }
    GlVTable& GLTable() { return m_glTable; }
    GluVTable& GLUTable() { return m_gluTable; }
    PelVideoVTable& VideoTable() { return m_videoTable; }
    const std::string& Folder() const { return m_folder; }
    // The video type as last read (-1 until read).
    int32_t CachedVideoType() const { return m_videoType; }

protected:
    using CHostGL::ContextData;
    /* 262 */ CContextData* ContextData(void* context) override;
    // Selects the thread's current context: its data is found or made in the
    // context map (none for null).
    virtual void CurrentContext(void* context);

private:
    // Locks the context data of the calling thread's current context for the
    // length of one call (nothing without one) and unlocks it after.
    class CallLock
    {
    public:
        explicit CallLock(CZarnGL& gl) : m_data(gl.LockCurrentData()) {}
        ~CallLock();
        CallLock(const CallLock&) = delete;
        CallLock& operator=(const CallLock&) = delete;

    private:
        CContextData* m_data;
    };

    struct ThreadState;
    ThreadState& State();
    // After the thread's context data was found dead: the context's data
    // again, or no context when it has none.
    void LookUpAgain(ThreadState& state);
    // The locked data of the thread's current context, or null; a context
    // found dead is looked up again first.
    CContextData* LockCurrentData();
    // The data of the thread's current context (callers hold its lock), or
    // null.
    CContextData* CurrentData();
    class CLocalMatrix* CurrentMatrix();
    void LoadTables();
    template <class Fn>
    Fn Pel(long index)
    {
        return reinterpret_cast<Fn>(m_pelTable[index]);
    }
    template <class Fn>
    Fn Video(long index)
    {
        return reinterpret_cast<Fn>(m_videoTable[index]);
    }
    // The OpenGL entry `index` as type Fn.
    template <class Fn>
    Fn GLEntry(long index)
    {
        return reinterpret_cast<Fn>(m_glTable[index]);
    }
    template <class Fn>
    Fn GLUEntry(long index)
    {
        return reinterpret_cast<Fn>(m_gluTable[index]);
    }
    // After a texture upload or bind: an out-of-memory error of the board
    // sets the texture-error flag.
    void CheckTextureError();

    std::string m_folder;
    bool m_fixedFolder = false; // given to the constructor, else read at each load
    const uint64_t m_serial;
    PelVTable m_pelTable;
    GlVTable m_glTable;
    GluVTable m_gluTable;
    PelVideoVTable m_videoTable;
    int32_t m_videoType = -1;
    double m_clipPlanes[6][4] = {};
};
