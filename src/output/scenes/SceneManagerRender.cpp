// The render loop of an output: one output frame (both fields of an
// interlaced frame) of every play item, with each item's cut effect in or
// out, read back in strips into the back-end's capture targets.

#include "output/scenes/SceneManager.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/dispatch/HResult.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputProfiler.h"
#include "output/ports/StreamingInputs.h"
#include "output/playout/PairedOperations.h"
#include "output/render/YuvaTranscode.h"
#include "output/render/FrameBufferObject.h"
#include "output/scenes/PlayItem.h"
#include "platform/dispatch/Variant.h"
#include "platform/gl/EglContext.h"
#include "platform/gl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/PluginEvents.h"
#include "scene/graph/SceneGraph.h"

#include <cmath>
#include <memory>

namespace orvia {

namespace {

constexpr uint32_t kGlColorBufferBit = 0x4000;
constexpr uint32_t kGlStencilBufferBit = 0x0400;
constexpr uint32_t kGlStencilTest = 0x0B90;
constexpr uint32_t kGlRgb = 0x1907;
constexpr uint32_t kGlBgr = 0x80E0;

// The projection a cut effect draws its picture in.
constexpr double kEffectFieldOfView = 45.0;
constexpr double kEffectAspect = 1.0;
constexpr double kEffectNear = 0.001;
constexpr double kEffectFar = 100.0;
constexpr double kPi = 3.14159265358979323846;

// Events of the profiler plug-in around each item's drawing.
constexpr int32_t kProfilerItemBegins = 43;
constexpr int32_t kProfilerItemEnds = 44;

int32_t BytesPerPixel(uint32_t format)
{
    return format == kGlRgb || format == kGlBgr ? 3 : 4;
}

// One item in one pass: its cut effects, its scene, whether it has finished.
struct ItemPass
{
    CFrameBuffer& fb;
    int32_t frame;
    int32_t field;
    bool interlaced;
    bool clone;
    bool firstPass;
};

// The state a cut effect draws in, for the life of the scope: the standard
// effect projection (a 45 degree field of view, aspect 1, near 0.001, far
// 100) with an identity model view, the stencil test on (the field's rows
// of the frame), no depth test, lighting or generated texture coordinates,
// and the shared program on. The buffer's effects are set up first when the
// running one is not. Afterwards the caller's matrices and enables come
// back and the stencil test is off.
class EffectDrawingState
{
public:
    EffectDrawingState(CFrameBuffer& fb, const IOutputCutEffect& effect) : m_gl(EglContext::Current() != nullptr)
    {
        if (!effect.IsArmed()) {
            fb.SetupEffect(nullptr);
        }
        if (!m_gl) {
            return;
        }
        glPushAttrib(GL_ENABLE_BIT | GL_TRANSFORM_BIT);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        const double top = kEffectNear * std::tan(kEffectFieldOfView * kPi / 360.0);
        glFrustum(-top * kEffectAspect, top * kEffectAspect, -top, top, kEffectNear, kEffectFar);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glEnable(GL_STENCIL_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        for (const GLenum coordinate : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}) {
            glDisable(coordinate);
        }
        m_program = CFrameBufferObject::EnableUnpremultiply(true);
    }
    ~EffectDrawingState()
    {
        if (!m_gl) {
            return;
        }
        if (m_program) {
            CFrameBufferObject::EnableUnpremultiply(false);
        }
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
        glDisable(GL_STENCIL_TEST);
    }
    EffectDrawingState(const EffectDrawingState&) = delete;
    EffectDrawingState& operator=(const EffectDrawingState&) = delete;

private:
    bool m_gl;
    bool m_program = false;
};

bool RenderEffectOut(const ItemPass& pass, CPlayItem& item, IOutputCutEffect& effect)
{
    {
        const EffectDrawingState state(pass.fb, effect);
        CLogger& log = CLogger::Instance();
        if (log.IsEnabled()) {
            log.Log(1, "EffectsV", "FB%d rendering frame %d of %p %s OUT (S=%p)", pass.fb.GetNumber(),
                    item.GetEffectFrame(), static_cast<void*>(&effect), qPrintable(effect.GetName()),
                    static_cast<void*>(&item));
        }
        effect.Render(item.GetEffectFrame(), pass.field, true);
    }
    // Once per frame: progressive, or the field-1 pass of an interlaced frame.
    if ((!pass.interlaced || pass.field == 1) && !pass.clone) {
        item.SetEffectFrame(item.GetEffectFrame() + 1);
    }
    if (item.GetEffectFrame() > effect.GetLength()) {
        item.SetPlayState(PlayState::kNone, true);
        return true;
    }
    return false;
}

bool RenderEffectIn(const ItemPass& pass, CPlayItem& item, IOutputCutEffect& effect, bool rendered)
{
    {
        const EffectDrawingState state(pass.fb, effect);
        CLogger& log = CLogger::Instance();
        if (log.IsEnabled()) {
            log.Log(1, "EffectsV", "FB%d rendering frame %d of %p %s IN", pass.fb.GetNumber(), item.GetEffectFrame(),
                    static_cast<void*>(&effect), qPrintable(effect.GetName()));
        }
        effect.Render(item.GetEffectFrame(), pass.field, false);
    }
    if (pass.interlaced && pass.field == 2) {
        return false;
    }
    if (!pass.clone) {
        item.SetEffectFrame(item.GetEffectFrame() + 1);
    }
    if (item.GetEffectFrame() <= effect.GetLength()) {
        return false;
    }
    const uint32_t state = item.GetPlayState();
    item.SetPlayState((state & PlayState::kOnAirAfterEffectIn) != 0 ? PlayState::kOnAir : PlayState::kPlaying, true);
    return rendered;
}

// An item without a cut effect running: a still message (nothing left to
// animate) has finished once its frame is on output, while one whose
// transition still has frames to play has not, whatever its own length says;
// neither has one with an object that plays to its own end (a flipbook
// showing all its images) until that object has.
bool ItemHasFinished(CPlayItem& item, bool rendered)
{
    CSceneGraph& scene = *item.GetScene();
    if (scene.HasObjectPlayingToItsEnd(item.GetOutputFrame())) {
        return false;
    }
    if (!rendered) {
        return scene.IsStatic(false);
    }
    return !scene.HasTransitionFrames(false);
}

// The items are drawn first to last unless the last one's scene draws
// without its playable flag: then last to first.
bool DrawsBackToFront(const std::vector<CPlayItem*>& items)
{
    if (items.empty() || !items.back() || !items.back()->GetScene()) {
        return false;
    }
    return !items.back()->GetScene()->UpdatePlayableFlag(false);
}

// Before an item draws: a whole frame starts from a clear stencil; a field
// of an interlaced frame draws its interlace stencil, so that field 2 covers
// the frame and field 1 then only its own rows. The paired buffer is told
// (operation 3, with the mask's flags for a field).
void PrepareField(CFrameBuffer& fb, CGL& gl, int32_t field, int32_t index, bool swapFields, int32_t width,
                  int32_t height, bool outputMode1)
{
    if (field == 0) {
        gl.Clear(kGlStencilBufferBit);
        fb.TriggerOperation(CPairedOperations::kDrawStencilInterlace, 0, CPairedOperations::kWaitWithoutLimit);
        return;
    }
    uint32_t ops = swapFields ? CFrameBuffer::kFieldMaskOdd : 0;
    // A scene in output mode 1 (its masking mode) keeps the low stencil
    // values for its masks: the field marks the whole byte.
    if (outputMode1) {
        ops |= CFrameBuffer::kFieldMaskFull;
    }
    if (field == 2 || index == 0) {
        ops |= CFrameBuffer::kFieldMaskDarken;
    }
    fb.DrawFieldMask(field, width, height, ops);
    fb.TriggerOperation(CPairedOperations::kDrawStencilInterlace, ops, CPairedOperations::kWaitWithoutLimit);
}

// Render flag 0x4: each pass draws its items into the frame buffer's pass
// target, whose picture is then drawn over the frame through the frame's
// stencil (the field's rows of an interlaced frame, all of a progressive
// one). Without the flag, or when the target cannot be made (no current
// context, no frame-buffer objects), the items draw into the frame itself.
class PassTarget
{
public:
    PassTarget(CFrameBuffer& fb, uint32_t flags, int32_t width, int32_t height)
        : m_target((flags & CSceneManager::kRenderOffscreen) != 0 ? fb.EnsurePassTarget(width, height) : nullptr)
    {
    }
    CFrameBufferObject* Get() const { return m_target; }

    // A pass starts from an empty picture. The depth goes too: what the
    // last frame left there would hide this frame's drawing.
    void BeginPass() const
    {
        if (!m_target || !m_target->Bind()) {
            return;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_target->Unbind();
    }

    // The pass's picture over the frame with the shared program; the stencil
    // test is off afterwards. A field's mask keeps the other field's rows; a
    // progressive frame's stencil was cleared for it, so all of it is drawn.
    void EndPass(bool interlaced) const
    {
        if (!m_target) {
            return;
        }
        glPushAttrib(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        if (!interlaced) {
            glStencilFunc(GL_ALWAYS, 0, 0xFF);
        }
        const bool program = CFrameBufferObject::EnableUnpremultiply(true);
        m_target->DrawAttachment();
        if (program) {
            CFrameBufferObject::EnableUnpremultiply(false);
        }
        glPopAttrib();
        glDisable(GL_STENCIL_TEST);
    }

private:
    CFrameBufferObject* m_target;
};

// One item drawn into the pass target: bound with its stencil cleared for
// the life of the scope, whatever leaves the drawing. The frame's stencil
// state (the field mask's test) comes back afterwards for the pass's end.
class ItemOnPassTarget
{
public:
    explicit ItemOnPassTarget(CFrameBufferObject* target) : m_target(target)
    {
        if (!m_target) {
            return;
        }
        glPushAttrib(GL_STENCIL_BUFFER_BIT);
        if (!m_target->Bind()) {
            glPopAttrib();
            m_target = nullptr;
            return;
        }
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    ~ItemOnPassTarget()
    {
        if (m_target) {
            m_target->Unbind();
            glPopAttrib();
        }
    }
    ItemOnPassTarget(const ItemOnPassTarget&) = delete;
    ItemOnPassTarget& operator=(const ItemOnPassTarget&) = delete;

private:
    CFrameBufferObject* m_target;
};

// While an item's cut effect runs its scene is drawn into the buffer's
// effect target (bound over whatever the item would draw into, starting
// from an empty picture, depth and stencil) and the effect then composites
// that picture into the frame. Unbound when the scene is drawn, or when
// the scope ends, whatever leaves the drawing. Without a target the scene
// draws into the frame and the effect over it.
class ItemOnEffectTarget
{
public:
    explicit ItemOnEffectTarget(CFrameBufferObject* target) : m_target(target)
    {
        if (!m_target || !m_target->Bind()) {
            m_target = nullptr;
            return;
        }
        GLfloat colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
    }
    ~ItemOnEffectTarget() { Unbind(); }
    void Unbind()
    {
        if (m_target) {
            m_target->Unbind();
            m_target = nullptr;
        }
    }
    ItemOnEffectTarget(const ItemOnEffectTarget&) = delete;
    ItemOnEffectTarget& operator=(const ItemOnEffectTarget&) = delete;

private:
    CFrameBufferObject* m_target;
};

} // namespace

void CSceneManager::GetStripRows(int32_t height, int32_t strips, int32_t index, int32_t* y, int32_t* rows)
{
    const int32_t each = strips > 0 ? height / strips : height;
    *y = each * index;
    // The last strip takes the rows that the division left over.
    *rows = index == strips - 1 ? height - *y : each;
}

bool CSceneManager::RenderFrame(int32_t width, int32_t height, uint8_t* destination, uint32_t format, uint32_t flags,
                                bool* finished, const std::vector<CPlayItem*>* items)
{
    if (!items || !m_frameBuffer) {
        return false;
    }
    CFrameBuffer& fb = *m_frameBuffer;
    const bool clone = fb.GetCloneParent() != nullptr;
    bool allFinished = true;
    CGL* gl = GL(ContextTypeCurrent);
    // The profiler plug-in times each item while it is loaded.
    IOutputProfiler* profiler = Service<IOutputProfiler>();
    IStreamingInputs* inputs = Service<IStreamingInputs>();
    const bool timed = fb.GetTimingStatistics();
    if (timed) {
        fb.GetTimingStats().Start();
    }
    if (width > 0 && height > 0) {
        if ((flags & kRenderTargetCleared) == 0) {
            gl->Clear(kGlColorBufferBit);
        }
        const bool interlaced = fb.IsInterlaced();
        const int32_t passes = interlaced ? 2 : 1;
        fb.NotifyOverlayLayer(IOverlayLayer::OutputEvent::FrameBegins);
        const int32_t frame = fb.GetCueFrame();
        IOutputCutEffect* effectIn = fb.GetCutEffectIn();
        // The caller's field order, the other way round with option 27.
        const bool swapFields = ((flags & kRenderSwapFields) != 0) != (fb.GetOption(OutputOption::kFieldOneFirst) != 0);
        const PassTarget passTarget(fb, flags, width, height);
        for (int32_t p = 0; p < passes; ++p) {
            allFinished = true;
            passTarget.BeginPass();
            const int32_t field = interlaced ? 2 - p : 0;
            fb.SetTransportMode(field);
            if (inputs) {
                inputs->BeginFrame(fb.GetNumber());
            }
            const ItemPass pass{fb, frame, field, interlaced, clone, p == 0};
            const bool backward = DrawsBackToFront(*items);
            int32_t drawn = 0;
            const size_t count = items->size();
            for (size_t n = 0; n < count; ++n) {
                CPlayItem* item = (*items)[backward ? count - 1 - n : n];
                if (!item) {
                    CLogger::Instance().Log(7, "OSG", "Null scene being captured");
                    continue;
                }
                try {
                    const uint32_t state = item->GetPlayState();
                    // Bit 0x800: the item brings its own effect in; bit 0x400:
                    // it leaves by the effect out chosen for it (its own, else
                    // the output's); otherwise the output's effects.
                    IOutputCutEffect* in = (state & PlayState::kOwnEffectIn) != 0 ? item->GetEffectIn() : effectIn;
                    IOutputCutEffect* effectOut =
                        fb.GetEffectOutFor((state & PlayState::kChosenEffectOut) != 0 ? item : nullptr);
                    const bool outActive = effectOut && (state & PlayState::kEffectOutWanted) != 0;
                    bool inActive = in && (state & PlayState::kEffectInWanted) != 0;
                    if (inActive && (state & PlayState::kUpdateIn) != 0) {
                        // An update enters without a cut effect.
                        inActive = false;
                        item->SetPlayState(PlayState::kOnAir, true);
                    }
                    // Made on this thread's context the first time an effect runs.
                    const std::shared_ptr<CFrameBufferObject> effectTarget =
                        inActive || outActive ? fb.EnsureEffectTarget() : nullptr;
                    if (!item->GetScene()) {
                        CLogger::Instance().Log(7, "OSG", "Empty scene being captured");
                        continue;
                    }
                    const bool outputMode1 = item->GetScene()->GetMaskingMode() == 1;
                    PrepareField(fb, *gl, field, drawn, swapFields, width, height, outputMode1);
                    ++drawn;
                    const ItemOnPassTarget onPassTarget(passTarget.Get());
                    ItemOnEffectTarget onEffectTarget(effectTarget.get());
                    if (profiler) {
                        profiler->EventEx(kProfilerItemBegins, item->GetId());
                    }
                    const bool rendered = fb.RenderItem(*item, frame, field, pass.firstPass);
                    if (profiler) {
                        if (IPluginEvents* events = Service<IPluginEvents>()) {
                            events->FireEventEx(kProfilerItemEnds, Variant::FromI4(item->GetId()));
                        }
                    }
                    onEffectTarget.Unbind();
                    if (!inActive && !outActive) {
                        allFinished = allFinished && ItemHasFinished(*item, rendered);
                    }
                    if (outActive && !RenderEffectOut(pass, *item, *effectOut)) {
                        allFinished = false;
                    }
                    if (inActive) {
                        allFinished = RenderEffectIn(pass, *item, *in, rendered) && allFinished;
                    }
                    if (fb.IsOutputHeld()) {
                        allFinished = false;
                    }
                } catch (...) {
                    SceneExceptionError('R', item);
                }
            }
            passTarget.EndPass(interlaced);
            if (inputs) {
                inputs->EndFrame(fb.GetNumber());
            }
        }
        if (!clone) {
            for (CPlayItem* item : *items) {
                if (item) {
                    item->AdvanceOutputFrame();
                }
            }
        }
    }
    gl->Disable(kGlStencilTest, nullptr);
    if (width > 0 && height > 0 && fb.GetFeature(OutputFeature::kNoReadback) == 0) {
        try {
            const int32_t strips = fb.GetReadbackStrips();
            if (strips > 0) {
                gl->Finish();
            }
            // Option 37: the output takes YUVA; the program converts when
            // the back-end does not.
            if (fb.GetOption(OutputOption::kYuvaOutput) != 0 && !fb.TranscodeYuva()) {
                CYuvaTranscode::ForThread().TranscodeTarget(width, height);
            }
            const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(BytesPerPixel(format));
            for (int32_t i = 0; i < strips; ++i) {
                int32_t y = 0;
                int32_t rows = 0;
                GetStripRows(height, strips, i, &y, &rows);
                uint8_t* address = nullptr;
                const HRESULT target = fb.GetCaptureTarget(i, &address);
                if (target < 0) {
                    if (!destination) {
                        continue;
                    }
                    address = destination + static_cast<size_t>(y) * rowBytes;
                }
                fb.ReadOutputRows(y, rows, width, format, address);
                if (target >= 0) {
                    fb.FinishCaptureStrip(i);
                }
            }
            if ((flags & kRenderFlush) != 0) {
                gl->Flush();
            }
        } catch (...) {
            SceneExceptionError('C', nullptr);
        }
    }
    if (timed) {
        fb.GetTimingStats().Stop();
        fb.GetTimingStats().Accumulate();
    }
    if (width <= 0 || height <= 0 || GetPlayMapSize() == 0) {
        allFinished = true;
    }
    if (finished) {
        *finished = allFinished;
    }
    return !allFinished;
}

} // namespace orvia
