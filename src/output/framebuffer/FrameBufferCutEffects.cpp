// CFrameBuffer: the cut effects of a take. The buffer owns a default pair
// made by name through the effects' factory (ports/OutputCutEffectFactory.h),
// holds a current pair for the next transition, prepares a pair for a take
// (SetupEffect) and draws the default pair frame by frame into the current
// target (RenderEffect), reading each frame back for the back-end.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/framebuffer/OutputKinds.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputCutEffectFactory.h"
#include "output/ports/OutputEffectEditor.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/scenes/PlayItem.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneCutEffects.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace orvia {

namespace {

constexpr int32_t kDefaultEffectLength = 15;
constexpr int32_t kLongestEffect = 1000;
constexpr uint32_t kEffectTargetFormat = 0x222;
// The standard view projection the effects' extent is measured in: a 45
// degree field of view, aspect 1, the picture plane 2 units away.
constexpr double kEffectFieldOfView = 45.0;
constexpr double kEffectPlaneDistance = 2.0;
constexpr double kPi = 3.14159265358979323846;

bool HasValidLength(const IOutputCutEffect* effect)
{
    return effect && std::abs(effect->GetLength()) < kLongestEffect;
}

// A missing effect counts 0 frames, one without a valid length 15.
int32_t FramesOf(const IOutputCutEffect* effect)
{
    if (!effect)
        return 0;
    return HasValidLength(effect) ? effect->GetLength() : kDefaultEffectLength;
}

QString EffectText(const IOutputCutEffect* effect)
{
    if (!effect)
        return QStringLiteral("None");
    return QStringLiteral("%1 %2 %3")
        .arg(QString::asprintf("%p", static_cast<const void*>(effect)), effect->GetName())
        .arg(FramesOf(effect));
}

} // namespace

IOutputCutEffect* CFrameBuffer::GetDefaultCutEffect(bool out) const
{
    return out ? m_state->defaultCutEffectOut.get() : m_state->defaultCutEffectIn.get();
}

bool CFrameBuffer::Data::ReplaceDefaultEffect(const QString& name, bool out)
{
    std::shared_ptr<IOutputCutEffect>& slot = out ? defaultCutEffectOut : defaultCutEffectIn;
    int32_t length = kDefaultEffectLength;
    bool outOnTop = out;
    {
        const auto lock = owner.LockCutEffects();
        length = HasValidLength(slot.get()) ? slot->GetLength() : kDefaultEffectLength;
        outOnTop = slot ? slot->IsOutOnTop() : out;
    }
    if (out)
        owner.SetDefaultEffectOut(name);
    else
        owner.SetDefaultEffectIn(name);
    IOutputCutEffectFactory* factory = Service<IOutputCutEffectFactory>();
    std::shared_ptr<IOutputCutEffect> made = factory ? factory->CreateEffect(name, length, outOnTop) : nullptr;
    if (made) {
        made->Prepare(owner, !out);
        made->SetOwner(&owner);
    }
    {
        // A frame that draws the old effect finishes first; the old one
        // goes with the lock held, so no frame sees it half gone.
        const auto lock = owner.LockCutEffects();
        slot = made;
    }
    if (made) {
        if (!owner.GetEffectTarget())
            owner.CreateEffectTarget();
        return true;
    }
    if (!owner.GetDefaultCutEffect(!out))
        SwapEffectTarget(nullptr);
    return false;
}

// Replaces the default effect of a direction by one made by name (the
// old one's length, when valid, and layering flag kept; 15 frames and
// the outgoing effect on top for a first one); the name is stored as
// the default's (SetDefaultEffectIn/Out). A name that makes no effect
// leaves the direction without one, and with neither direction left the
// effect target goes. True when an effect was made.
bool CFrameBuffer::SetCutEffectIn(const QString& name)
{
    return m_state->ReplaceDefaultEffect(name, false);
}

bool CFrameBuffer::SetCutEffectOut(const QString& name)
{
    return m_state->ReplaceDefaultEffect(name, true);
}

// The old target goes outside the lock (its GL objects are released on
// its own context, now or later).
void CFrameBuffer::Data::SwapEffectTarget(std::shared_ptr<CFrameBufferObject> target)
{
    std::shared_ptr<CFrameBufferObject> old;
    {
        std::lock_guard lock(effectTargetLock);
        old = std::exchange(effectTarget, std::move(target));
    }
}

// The target an item's scene is drawn into while its cut effect runs,
// for the effect to composite. It stays the buffer's: a take makes it on
// the user-interface thread; the compositor borrows it each frame.
CFrameBufferObject* CFrameBuffer::GetEffectTarget() const
{
    std::lock_guard lock(m_state->effectTargetLock);
    return m_state->effectTarget.get();
}

// The target "DefEff" + the buffer's name at its size with the current
// context's samples (format 0x222 and the sample bits); false without a
// current context or when it cannot be made.
bool CFrameBuffer::CreateEffectTarget()
{
    m_state->SwapEffectTarget(nullptr);
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    if (!EglContext::Current() || width <= 0 || height <= 0)
        return false;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    auto target = std::make_shared<CFrameBufferObject>(QStringLiteral("DefEff") + GetName());
    if (!target->Create(height, width, kEffectTargetFormat | CFrameBufferObject::SampleFlagsFor(samples)))
        return false;
    m_state->SwapEffectTarget(std::move(target));
    return true;
}

// The render loop's target on the current context: the one held when
// that context made it, else one made now (a target made on another
// context, the canvas view's for instance, cannot be bound here). Null
// without a current context or when none can be made. The caller's
// reference keeps it alive while it draws.
std::shared_ptr<CFrameBufferObject> CFrameBuffer::EnsureEffectTarget()
{
    if (!EglContext::Current())
        return nullptr;
    {
        std::lock_guard lock(m_state->effectTargetLock);
        if (m_state->effectTarget && m_state->effectTarget->IsValid() && m_state->effectTarget->IsOnCurrentContext())
            return m_state->effectTarget;
    }
    if (!CreateEffectTarget())
        return nullptr;
    std::lock_guard lock(m_state->effectTargetLock);
    return m_state->effectTarget;
}

// Prepares a cut effect of a playlist line on this buffer (the base
// keeps no effect state: true for an effect).
int32_t CFrameBuffer::SetupEffect(const CutEffectSet* set)
{
    // The effects are prepared on a context: the canvas view's when none is current.
    IOutputCanvasView* view = GetCanvasView();
    const bool madeCurrent = !EglContext::Current() && view && view->MakeCurrent(true);
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const double extentHeight = 2.0 * kEffectPlaneDistance * std::tan(kEffectFieldOfView * kPi / 360.0);
    const double extentWidth = extentHeight; // aspect 1.0
    const auto lock = LockCutEffects();
    IOutputCutEffect* out = set ? set->out : m_state->defaultCutEffectOut.get();
    IOutputCutEffect* in = set ? set->in : m_state->defaultCutEffectIn.get();
    bool handled = false;
    auto prepare = [&](IOutputCutEffect* effect, bool incoming) {
        if (!effect || !effect->Prepare(*this, incoming))
            return;
        effect->SetPictureSize(width, height);
        effect->SetOwner(this);
        effect->SetExtent(extentWidth, extentHeight);
        effect->AnimatePercent(incoming ? 100 : 0, incoming ? 0 : 100, FramesOf(effect));
        effect->Arm();
        handled = true;
    };
    prepare(out, false);
    prepare(in, true);
    if (handled && !GetEffectTarget())
        CreateEffectTarget();
    if (madeCurrent)
        view->MakeCurrent(false);
    CLogger& log = CLogger::Instance();
    if (log.IsEnabled())
        log.Log(1, "Effects", "SetupEffect called on FB%d (pline=%p) EffIn=%s EffOut=%s", GetNumber(),
                static_cast<const void*>(set), qPrintable(EffectText(in)), qPrintable(EffectText(out)));
    return std::max(FramesOf(in), FramesOf(out));
}

void CFrameBuffer::Data::SetPendingCutEffectIn(std::shared_ptr<IOutputCutEffect> effect)
{
    const auto lock = owner.LockCutEffects();
    pendingCutEffectIn = std::move(effect);
}

IOutputCutEffect* CFrameBuffer::Data::GetPendingCutEffectIn() const
{
    const auto lock = owner.LockCutEffects();
    return pendingCutEffectIn.get();
}

// The effect in of the next cut for a message that takes it over as its
// own (one that comes on air while a transition renders): the pending
// one (none is pending afterwards), else the current one (kept by
// whoever set it), else a hold on the default one, which then outlives
// its replacement for as long as the message keeps it.
std::shared_ptr<IOutputCutEffect> CFrameBuffer::HandOverCutEffectIn()
{
    const auto lock = LockCutEffects();
    if (m_state->pendingCutEffectIn)
        return std::exchange(m_state->pendingCutEffectIn, nullptr);
    if (IOutputCutEffect* current = m_state->currentEffectIn.load())
        return std::shared_ptr<IOutputCutEffect>(std::shared_ptr<void>(), current); // not ours to hold
    return m_state->defaultCutEffectIn;
}

// A take of `item`: the effects its scene carries
// (GetSceneCutEffectRecord, scene/graph/SceneCutEffects.h) made through the factory and prepared on this
// buffer; the effect in becomes the pending one for this cut (a scene
// without one leaves none pending), the effect out the item's own. True
// when the scene brought either.
bool CFrameBuffer::TakeSceneCutEffects(CPlayItem& item)
{
    CSceneGraph* scene = item.GetScene();
    IOutputCutEffectFactory* factory = Service<IOutputCutEffectFactory>();
    const auto made = [&](bool out) -> std::shared_ptr<IOutputCutEffect> {
        std::vector<uint8_t> record;
        if (!scene || !factory || !GetSceneCutEffectRecord(*scene, out, &record))
            return nullptr;
        return factory->CreateEffectFromRecord(record);
    };
    const std::shared_ptr<IOutputCutEffect> in = made(false);
    const std::shared_ptr<IOutputCutEffect> out = made(true);
    if (in || out) {
        const CutEffectSet set{out.get(), in.get()};
        SetupEffect(&set);
    }
    m_state->SetPendingCutEffectIn(in);
    item.AdoptEffectOut(out);
    return in || out;
}

bool CFrameBuffer::SetupCurrentEffects()
{
    const CutEffectSet set{m_state->currentEffectOut.load(), m_state->currentEffectIn.load()};
    return SetupEffect(&set) != 0;
}

void CFrameBuffer::Data::DrawEffectPair(int32_t frame, int32_t field, IOutputCutEffect* in, IOutputCutEffect* out)
{
    // An outgoing "Static" stops once its frames are over.
    if (out && out->GetName() == QStringLiteral("Static") && frame > FramesOf(out))
        out = nullptr;
    const bool outOnTop = out && out->IsOutOnTop();
    IOutputCutEffect* first = outOnTop ? in : out;
    IOutputCutEffect* second = outOnTop ? out : in;
    if (first)
        first->Render(frame, field, first == out);
    if (second)
        second->Render(frame, field, second == out);
}

// One transition frame of the default pair drawn into the current
// target (cleared first; two fields on an interlaced output unless one
// is given) and read back as RGBA into `pixels` at the incoming
// effect's picture size. False without a default effect.
bool CFrameBuffer::RenderEffect(int32_t frame, uint8_t* pixels, uint32_t format, bool interlaced, int32_t field)
{
    (void)format; // the picture is read as RGBA whatever the caller's format
    CLogger& log = CLogger::Instance();
    if (log.IsEnabled())
        log.Log(1, "Default Effect", "RenderEffect f=%d fld=%d pix=%p", frame, field, static_cast<void*>(pixels));
    const auto lock = LockCutEffects();
    IOutputCutEffect* in = m_state->defaultCutEffectIn.get();
    IOutputCutEffect* out = m_state->defaultCutEffectOut.get();
    if (!in && !out)
        return false;
    const IOutputCutEffect* sized = in ? in : out;
    const int32_t width = sized->GetPictureWidth();
    const int32_t height = sized->GetPictureHeight();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (interlaced) {
        const bool boardStencil = (GetPlayCaps() & PlayCap::kOddLineStencil) != 0 && GetStandardNumber() == 0;
        const uint32_t mode = GetOption(OutputOption::kFieldOneFirst) != 0 || boardStencil ? kFieldMaskOdd : 0u;
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        const int32_t passes[2] = {field == 0 ? 2 : field, 1};
        const int32_t count = field == 0 ? 2 : 1;
        for (int32_t p = 0; p < count; ++p) {
            SetTransportMode(passes[p]);
            DrawFieldMask(passes[p], width, height, mode);
            m_state->DrawEffectPair(frame, passes[p], in, out);
            glDisable(GL_STENCIL_TEST);
        }
        SetTransportMode(0);
    } else {
        SetTransportMode(0);
        m_state->DrawEffectPair(frame, 0, in, out);
    }
    if (pixels && width > 0 && height > 0)
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (log.IsEnabled())
        log.Log(1, "Default Effect", "RenderEffect EXITFN");
    return true;
}

// The pair a back-end plays by itself (through its own memory): the
// current pair of the take when it has one, else the default pair.
int32_t CFrameBuffer::PrepareCutEffect()
{
    const CutEffectSet current{m_state->currentEffectOut.load(), m_state->currentEffectIn.load()};
    if (current.in || current.out)
        return SetupEffect(&current);
    return SetupEffect(nullptr);
}

// Frame `frame` of that effect drawn on the current context and read
// back as width x height pixels in `format`; false without an effect or a context.
bool CFrameBuffer::RenderCutEffectFrame(int32_t frame, uint8_t* pixels, uint32_t format)
{
    if (!EglContext::Current())
        return false;
    const auto lock = LockCutEffects();
    IOutputCutEffect* in = m_state->currentEffectIn.load();
    IOutputCutEffect* out = m_state->currentEffectOut.load();
    if (!in && !out) {
        in = m_state->defaultCutEffectIn.get();
        out = m_state->defaultCutEffectOut.get();
    }
    if (!in && !out)
        return false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SetTransportMode(0);
    m_state->DrawEffectPair(frame, 0, in, out);
    if (pixels && GetWidth() > 0 && GetHeight() > 0) {
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, GetWidth(), GetHeight(), format, GL_UNSIGNED_BYTE, pixels);
    }
    return true;
}

// The effects' part of ReleaseGLResources: the current pair forgotten,
// the default effects and the effect target deleted.
void CFrameBuffer::ReleaseCutEffects()
{
    if (IOutputEffectEditor* editor = Service<IOutputEffectEditor>())
        editor->DropFrameBuffer(*this);
    {
        const auto lock = LockCutEffects();
        m_state->currentEffectIn.store(nullptr);
        m_state->currentEffectOut.store(nullptr);
        m_state->pendingCutEffectIn.reset();
        m_state->defaultCutEffectIn.reset();
        m_state->defaultCutEffectOut.reset();
    }
    m_state->SwapEffectTarget(nullptr);
}

// After the output's context took a new raster: the effect target is
// made again when its size differs (or `force`) and the defaults with it,
// the transcode of a board that takes YUVA frames is prepared again, the
// feature target made again when feature 9 is on.
void CFrameBuffer::ResizeOutputDependents(const CS& raster, bool force, bool valid)
{
    IOutputCanvasView* view = GetCanvasView();
    const bool madeCurrent = !EglContext::Current() && view && view->MakeCurrent(true);
    bool stale = false;
    {
        std::lock_guard lock(m_state->effectTargetLock);
        stale = m_state->effectTarget && (force || !m_state->effectTarget->HasSize(raster.width, raster.height));
    }
    if (stale) {
        m_state->SwapEffectTarget(nullptr);
        // The defaults are made again by name at the new size.
        const QString in = GetDefaultEffectIn();
        const QString out = GetDefaultEffectOut();
        SetCutEffectIn(in.isEmpty() ? QStringLiteral("None") : in);
        SetCutEffectOut(out.isEmpty() ? QStringLiteral("None") : out);
        SetupEffect(nullptr);
        if (m_state->currentEffectIn.load() || m_state->currentEffectOut.load())
            SetupCurrentEffects();
        if (IOutputEffectEditor* editor = Service<IOutputEffectEditor>())
            editor->RefreshFrameBuffer(*this);
    }
    const bool vexoBoard = static_cast<uint32_t>(GetOutputKind()) == OutputKind::kVexo;
    if (GetOption(OutputOption::kYuvaOutput) != 0 && vexoBoard && !PrepareTranscode(valid))
        Prompt(PromptRequest::FromType(QStringLiteral("Error initializing YUVA shader"), MB_OK));
    if (GetFeature(OutputFeature::kFeatureTarget) != 0)
        CreateFeatureFBO();
    if (madeCurrent)
        view->MakeCurrent(false);
}

} // namespace orvia
