// The compositor of an output frame: the passes of what is on air drawn
// into the frame's target with their field masks and cut effects, then the
// read-back in strips into the back-end's capture targets.

#include "output/compositor/FrameCompositor.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/playout/PlayTimingStats.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputProfiler.h"
#include "output/ports/StreamingInputs.h"
#include "output/compositor/FieldMask.h"
#include "output/compositor/FrameDescription.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/compositor/YuvaTranscode.h"
#include "output/compositor/ports/FrameItemDrawer.h"
#include "output/scenes/OnAirFrame.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"

#include <cmath>
#include <memory>

namespace orvia {

namespace {


constexpr uint32_t kGlColorBufferBit = 0x4000;
constexpr uint32_t kGlStencilBufferBit = 0x0400;
constexpr uint32_t kGlStencilTest = 0x0B90;
constexpr uint32_t kGlRgb = 0x1907;
constexpr uint32_t kGlBgr = 0x80E0; // not a command id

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

// The state a cut effect draws in, for the life of the scope: the standard
// effect projection (a 45 degree field of view, aspect 1, near 0.001, far
// 100) with an identity model view, the stencil test on (the field's rows
// of the frame), no depth test, lighting or generated texture coordinates,
// and the shared program on. The output readies the effect first when it
// is not armed. Afterwards the caller's matrices and enables come back and
// the stencil test is off.
class EffectDrawingState
{
public:
    EffectDrawingState(IFrameItemDrawer& drawer, const IOutputCutEffect& effect)
        : m_gl(EglContext::Current() != nullptr)
    {
        if (!effect.IsArmed()) {
            drawer.ArmEffect(effect);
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


// An item without a cut effect running: a still message (nothing left to
// animate) has finished once its frame is on output, while one whose
// transition still has frames to play has not, whatever its own length says;
// neither has one with an object that plays to its own end (a flipbook
// showing all its images) until that object has.
bool ItemHasFinished(CSceneGraph& scene, int32_t outputFrame, bool rendered)
{
    if (scene.HasObjectPlayingToItsEnd(outputFrame)) {
        return false;
    }
    if (!rendered) {
        return scene.IsStatic(false);
    }
    return !scene.HasTransitionFrames(false);
}

// Before an item draws: a whole frame starts from a clear stencil; a field
// of an interlaced frame draws its interlace stencil, so that field 2 covers
// the frame and field 1 then only its own rows. The paired buffer is not
// told: its stencil operation is one of the stereo-geometry operations no
// buffer here takes, so telling it could only fail. `stencilClear` says
// that nothing has drawn into the stencil since the target's owner cleared
// it: a software renderer clears a stencil that shares its buffer with the
// depth (or one inside a scissor box) by drawing over every pixel, about as
// much as drawing a crawl's band, so a clear stencil is not cleared again.
void PrepareField(CGL& gl, int32_t field, int32_t index, bool swapFields, int32_t width,
                  int32_t height, bool outputMode1, bool stencilClear)
{
    if (field == 0) {
        if (!stencilClear) {
            gl.Clear(kGlStencilBufferBit);
        }
        return;
    }
    uint32_t ops = swapFields ? CFieldMask::kOdd : 0;
    // A scene in output mode 1 (its masking mode) keeps the low stencil
    // values for its masks: the field marks the whole byte.
    if (outputMode1) {
        ops |= CFieldMask::kFull;
    }
    if (field == 2 || index == 0) {
        ops |= CFieldMask::kDarken;
    }
    CFieldMask::Draw(field, width, height, ops);
}

// Render flag 0x4: each pass draws its items into the compositor's pass
// target, whose picture is then drawn over the frame through the frame's
// stencil (the field's rows of an interlaced frame, all of a progressive
// one). Without the flag, or when the target cannot be made (no current
// context, no frame-buffer objects), the items draw into the frame itself.
class PassTarget
{
public:
    PassTarget(CPassTarget& own, int32_t bufferNumber, uint32_t flags, int32_t width, int32_t height)
        : m_target((flags & CSceneManager::kRenderOffscreen) != 0 ? own.Ensure(bufferNumber, width, height) : nullptr)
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

// What every entry of one pass shares.
struct CFrameCompositor::PassContext
{
    int32_t frame;      // the output's cue frame
    int32_t width;
    int32_t height;
    int32_t bufferNumber;
    bool swapFields;
    CFrameBufferObject* passTarget;
};

// Whether the frame's stencil still holds what the target's owner cleared
// it to (kRenderTargetCleared): true until the first entry prepares its
// field, after which an item may have drawn into it.
struct CFrameCompositor::StencilState
{
    bool clear = false;
};

CFrameCompositor::CFrameCompositor(IFrameItemDrawer& drawer) : m_drawer(drawer) {}

void CFrameCompositor::GetStripRows(int32_t height, int32_t strips, int32_t index, int32_t* y, int32_t* rows)
{
    const int32_t each = strips > 0 ? height / strips : height;
    *y = each * index;
    // The last strip takes the rows that the division left over.
    *rows = index == strips - 1 ? height - *y : each;
}

void CFrameCompositor::ReportException(char site) const
{
    const QString text = QString::asprintf("Scene Exception Error %c!", site);
    CLogger::Instance().Log(15, "Main", "%s", text.toUtf8().constData());
    m_drawer.ReportError(text);
}

bool CFrameCompositor::Compose(const FrameDescription& frame)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (frame.timing) {
        frame.timing->Start();
    }
    // The channel hands over only a target with a size.
    const bool allFinished = DrawPasses(*frame.onAir, frame, *gl);
    gl->Disable(kGlStencilTest, nullptr);
    if (frame.readBack) {
        ReadBack(frame, *gl);
    }
    if (frame.timing) {
        frame.timing->Stop();
        frame.timing->Accumulate();
    }
    return allFinished;
}

bool CFrameCompositor::DrawPasses(OnAirFrame& onAir, const FrameDescription& frame, CGL& gl)
{
    const CompositeTarget& target = frame.target;
    if ((target.flags & CSceneManager::kRenderTargetCleared) == 0) {
        gl.Clear(kGlColorBufferBit);
    }
    m_drawer.BeginFrame();
    // The streaming inputs hear of each pass.
    IStreamingInputs* inputs = Service<IStreamingInputs>();
    // The caller's field order, the other way round with option 27.
    const bool swapFields = ((target.flags & CSceneManager::kRenderSwapFields) != 0) != frame.fieldOneFirst;
    const PassTarget passTarget(m_passTarget, frame.bufferNumber, target.flags, target.width, target.height);
    const PassContext context{frame.cueFrame, target.width, target.height, frame.bufferNumber, swapFields,
                              passTarget.Get()};
    StencilState stencil;
    stencil.clear = (target.flags & CSceneManager::kRenderTargetCleared) != 0;
    bool allFinished = true;
    for (size_t p = 0; p < onAir.passCount; ++p) {
        const OnAirPass& pass = onAir.passes[p];
        // Only the last pass tells whether the items have finished.
        allFinished = true;
        passTarget.BeginPass();
        m_drawer.BeginPass(pass.field);
        if (inputs) {
            inputs->BeginFrame(frame.bufferNumber);
        }
        for (size_t n = pass.first; n < pass.first + pass.count; ++n) {
            OnAirEntry& entry = onAir.entries[n];
            try {
                if (!DrawEntry(entry, context, stencil, gl)) {
                    allFinished = false;
                }
            } catch (...) {
                entry.flags |= OnAirFlag::kFailed;
                ReportException('R');
            }
        }
        passTarget.EndPass(onAir.interlaced);
        if (inputs) {
            inputs->EndFrame(frame.bufferNumber);
        }
    }
    return allFinished;
}

// The effect out (or in) of an entry drawn at its frame.
void CFrameCompositor::DrawEffect(const OnAirEntry& entry, int32_t bufferNumber, bool out)
{
    IOutputCutEffect& effect = out ? *entry.effectOut : *entry.effectIn;
    const int32_t effectFrame = out ? entry.effectOutFrame : entry.effectInFrame;
    const EffectDrawingState state(m_drawer, effect);
    CLogger& log = CLogger::Instance();
    if (log.IsEnabled()) {
        if (out) {
            log.Log(1, "EffectsV", "FB%d rendering frame %d of %p %s OUT (S=%p)", bufferNumber, effectFrame,
                    static_cast<void*>(&effect), qPrintable(effect.GetName()), static_cast<void*>(entry.item));
        } else {
            log.Log(1, "EffectsV", "FB%d rendering frame %d of %p %s IN", bufferNumber, effectFrame,
                    static_cast<void*>(&effect), qPrintable(effect.GetName()));
        }
    }
    effect.Render(effectFrame, entry.field, out);
}

bool CFrameCompositor::DrawEntry(OnAirEntry& entry, const PassContext& pass, StencilState& stencil, CGL& gl)
{
    // Made on this thread's context the first time an effect runs.
    const std::shared_ptr<CFrameBufferObject> effectTarget = entry.RunsEffect() ? m_drawer.EffectTarget() : nullptr;
    if (!entry.scene) {
        CLogger::Instance().Log(7, "OSG", "Empty scene being captured");
        return true;
    }
    PrepareField(gl, entry.field, entry.drawIndex, pass.swapFields, pass.width, pass.height,
                 entry.Has(OnAirFlag::kMaskingMode), stencil.clear);
    stencil.clear = false;
    const ItemOnPassTarget onPassTarget(pass.passTarget);
    ItemOnEffectTarget onEffectTarget(effectTarget.get());
    // The profiler plug-in times each item while it is loaded.
    IOutputProfiler* profiler = Service<IOutputProfiler>();
    if (profiler) {
        profiler->EventEx(kProfilerItemBegins, entry.item->GetId());
    }
    const bool rendered = m_drawer.DrawItem(*entry.item, pass.frame, entry.field, entry.Has(OnAirFlag::kFirstPass));
    if (profiler) {
        if (IPluginEvents* events = Service<IPluginEvents>()) {
            events->FireEventEx(kProfilerItemEnds, Variant::FromI4(entry.item->GetId()));
        }
    }
    onEffectTarget.Unbind();
    if (rendered) {
        entry.flags |= OnAirFlag::kRendered;
    }
    bool finished = true;
    if (!entry.RunsEffect()) {
        finished = ItemHasFinished(*entry.scene, entry.outputFrame, rendered);
    }
    if (entry.effectOut) {
        DrawEffect(entry, pass.bufferNumber, true);
        finished = finished && entry.Has(OnAirFlag::kEffectOutEnds);
    }
    if (entry.effectIn) {
        DrawEffect(entry, pass.bufferNumber, false);
        // Finished with the effect's last frame, once the item's own draw is.
        finished = finished && entry.Has(OnAirFlag::kEffectInEnds) && rendered;
    }
    if (m_drawer.IsOutputHeld()) {
        finished = false;
    }
    entry.flags |= OnAirFlag::kDrawn;
    return finished;
}

void CFrameCompositor::ReadBack(const FrameDescription& frame, CGL& gl)
{
    const CompositeTarget& target = frame.target;
    try {
        const int32_t strips = frame.readbackStrips;
        if (strips > 0) {
            gl.Finish();
        }
        // Option 37: the output takes YUVA; the program converts when
        // the back-end does not.
        if (frame.yuvaOutput && !m_drawer.TranscodeYuva()) {
            CYuvaTranscode::ForThread().TranscodeTarget(target.width, target.height);
        }
        const size_t rowBytes = static_cast<size_t>(target.width) * static_cast<size_t>(BytesPerPixel(target.format));
        for (int32_t i = 0; i < strips; ++i) {
            int32_t y = 0;
            int32_t rows = 0;
            GetStripRows(target.height, strips, i, &y, &rows);
            uint8_t* address = nullptr;
            const bool captured = m_drawer.GetCaptureTarget(i, &address);
            if (!captured) {
                if (!target.destination) {
                    continue;
                }
                address = target.destination + static_cast<size_t>(y) * rowBytes;
            }
            m_drawer.ReadRows(y, rows, target.width, target.format, address);
            if (captured) {
                m_drawer.FinishCaptureStrip(i);
            }
        }
        if ((target.flags & CSceneManager::kRenderFlush) != 0) {
            gl.Flush();
        }
    } catch (...) {
        ReportException('C');
    }
}

} // namespace orvia
