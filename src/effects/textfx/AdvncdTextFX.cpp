#include "effects/textfx/AdvncdTextFX.h"

#include "output/framebuffer/ScreenPlanePoint.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

static_assert(offsetof(TextFXParams, bDefined) == orvia::TextFXBlockFields::kEnabledOffset &&
                  offsetof(TextFXParams, nApplyTo) == orvia::TextFXBlockFields::kScopeOffset &&
                  sizeof(TextFXParams) == orvia::TextFXBlockFields::kSize,
              "the text windows read the record's valid word and scope where the generator keeps them");

namespace {

using Params = TextFXParams;

// Every key goes in with the default interpolation and flag 1.
constexpr int32_t kTextFXInterpolation = -1;
constexpr uint32_t kTextFXKeyFlags = 1;
constexpr double kTextFXTenth = 0.1;
constexpr double kTextFXPercent = 0.01;
constexpr double kTextFXOpaque = 0.0;
constexpr double kTextFXInvisible = 100.0;
// The screen points a zoom starts from or ends at, in normalised device
// coordinates: the left edge, the right edge or the centre, half-way up.
constexpr double kTextFXScreenLeft = -1.0;
constexpr double kTextFXScreenRight = 1.0;
constexpr double kTextFXScreenMiddle = 0.0;
constexpr int32_t kTextFXProjectLeft = 0;
constexpr int32_t kTextFXProjectCentre = 1;
constexpr int32_t kTextFXProjectRight = 2;

constexpr int32_t kTextFXAttributes[] = {
    orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition,
    orvia::attr::XScale,    orvia::attr::YScale,    orvia::attr::Transparency,
    orvia::attr::XRotation, orvia::attr::YRotation, orvia::attr::ZRotation,
};

int32_t TextFXRotationAttribute(int32_t axis)
{
    switch (axis) {
    case Params::kAxisX: return orvia::attr::XRotation;
    case Params::kAxisY: return orvia::attr::YRotation;
    default: return orvia::attr::ZRotation;
    }
}

bool TextFXScalesX(int32_t mode)
{
    return mode >= Params::kToHorizontal && mode <= Params::kFromBoth;
}

bool TextFXScalesY(int32_t mode)
{
    return mode == Params::kToVertical || mode == Params::kFromVertical || mode == Params::kToBoth ||
           mode == Params::kFromBoth;
}

bool TextFXScalesTo(int32_t mode)
{
    return mode == Params::kToVertical || mode == Params::kToHorizontal || mode == Params::kToBoth;
}

std::optional<Params> CopyTextFXRecord(const Params* record)
{
    return record ? std::optional<Params>(*record) : std::nullopt;
}

std::optional<Params> CopyTextFXBlock(const uint8_t* block)
{
    if (!block) {
        return std::nullopt;
    }
    Params record;
    std::memcpy(&record, block, sizeof record);
    return record;
}

} // namespace

CAdvncdTextFX::CAdvncdTextFX(const Params* in, const Params* out, CNode* owner)
    : m_in(CopyTextFXRecord(in)), m_out(CopyTextFXRecord(out)), m_owner(owner)
{
    RestartPhases(false);
    m_active = m_inEnabled || m_outEnabled;
}

bool CAdvncdTextFX::SetPhaseBlocks(const Params* in, const Params* out)
{
    const std::optional<Params> newIn = CopyTextFXRecord(in);
    const std::optional<Params> newOut = CopyTextFXRecord(out);
    if (newIn == m_in && newOut == m_out) {
        return false;
    }
    m_in = newIn;
    m_out = newOut;
    RestartPhases(false);
    const bool on = m_inEnabled || m_outEnabled;
    if (on != m_active) {
        SetActive(on);
    }
    return true;
}

void CAdvncdTextFX::SetActive(bool active)
{
    if (active) {
        m_wasActive = false;
    } else if (m_active) {
        m_wasActive = true;
    }
    m_active = active;
    m_groups = 0;
    m_anchorIndex = 0;
    RestartPhases(false);
}

bool CAdvncdTextFX::SetParams(const uint8_t* first, const uint8_t* second)
{
    const std::optional<Params> in = CopyTextFXBlock(first);
    const std::optional<Params> out = CopyTextFXBlock(second);
    return SetPhaseBlocks(in ? &*in : nullptr, out ? &*out : nullptr);
}

void CAdvncdTextFX::SetTimingPass(bool timing)
{
    if (timing) {
        m_timingPass = true;
        m_keepLatest = false;
    } else {
        m_keepLatest = m_timingPass;
        m_timingPass = false;
    }
    m_groups = 0;
    RestartPhases(false);
}

bool CAdvncdTextFX::RestartPhases(bool newRow)
{
    m_inEnabled = m_in && m_in->IsValid();
    m_outEnabled = m_out && m_out->IsValid();
    m_groupChars = 0;
    m_charIndex = 0;
    m_anchorIndex = 0;
    if (newRow) {
        ++m_groups;
    }
    if (m_groups <= 1) {
        m_inRowDelay = 0;
        m_outRowDelay = 0;
        if (!m_keepLatest && !m_wasActive) {
            m_outStart = 0;
        }
        m_continuingRows = false;
    } else {
        m_continuingRows = true;
    }
    return m_outEnabled;
}

void CAdvncdTextFX::SetRestPosition(double x, double y, double z)
{
    m_restX = x;
    m_restY = y;
    m_restZ = z;
}

bool CAdvncdTextFX::IsModeZero() const
{
    return (m_inEnabled && m_in->nApplyTo == Params::kCurrentRow) ||
           (m_outEnabled && m_out->nApplyTo == Params::kCurrentRow);
}

bool CAdvncdTextFX::IsModeOne() const
{
    return (m_inEnabled && m_in->nApplyTo == Params::kCurrentTemplate) ||
           (m_outEnabled && m_out->nApplyTo == Params::kCurrentTemplate);
}

bool CAdvncdTextFX::GetPhaseSize(int32_t* horizontal, int32_t* vertical) const
{
    const Params* record = nullptr;
    if (m_inEnabled && (m_in->nBlurH != 0 || m_in->nBlurV != 0)) {
        record = &*m_in;
    } else if (m_outEnabled && (m_out->nBlurH != 0 || m_out->nBlurV != 0)) {
        record = &*m_out;
    }
    if (!record) {
        if (horizontal) {
            *horizontal = 0;
        }
        if (vertical) {
            *vertical = 0;
        }
        return false;
    }
    if (horizontal) {
        *horizontal = record->nBlurH;
    }
    if (vertical) {
        *vertical = record->nBlurV;
    }
    return true;
}

void CAdvncdTextFX::Advance()
{
    if (m_inEnabled) {
        m_inRowDelay += m_in->nRowDelay;
        m_inStart += m_inRowDelay;
    }
    if (m_outEnabled) {
        m_outRowDelay += m_out->nRowDelay;
        m_curOutStart += m_outRowDelay;
    }
}

void CAdvncdTextFX::GetDirection(bool out, int32_t* axis, int32_t* sign) const
{
    const std::optional<Params>& record = out ? m_out : m_in;
    const Direction d = record ? DirectionOf(*record, out) : Direction{-1, 0};
    if (axis) {
        *axis = d.axis;
    }
    if (sign) {
        *sign = d.sign;
    }
}

CAdvncdTextFX::Direction CAdvncdTextFX::DirectionOf(const Params& record, bool out)
{
    Direction d{-1, 0};
    switch (record.nDirection) {
    case Params::kLeftToRight: d = {Params::kAxisX, -1}; break;
    case Params::kRightToLeft: d = {Params::kAxisX, 1}; break;
    case Params::kTopToBottom: d = {Params::kAxisY, 1}; break;
    case Params::kBottomToTop: d = {Params::kAxisY, -1}; break;
    case Params::kFarToNear: d = {Params::kAxisZ, 1}; break;
    case Params::kNearToFar: d = {Params::kAxisZ, -1}; break;
    default: break;
    }
    if (out) {
        d.sign = -d.sign;
    }
    if (d.axis < 0 && record.nKernRate != 0) {
        d = {Params::kAxisX, 0};
    }
    return d;
}

int32_t CAdvncdTextFX::AnchorIndex(const Params& record) const
{
    if (m_groupChars <= 0 || record.nKernRate == 0) {
        return m_anchorIndex;
    }
    switch (record.nKernAnchor) {
    case Params::kAnchorRight: return m_groupChars - 1;
    case Params::kAnchorCentre: return m_groupChars / 2;
    default: return 0;
    }
}

void CAdvncdTextFX::Key(CNode& node, int32_t attribute, int32_t frame, double value)
{
    node.SetKeyFrame(attribute, frame, value, kTextFXInterpolation, kTextFXKeyFlags, nullptr, false);
}

void CAdvncdTextFX::KeyFromStart(CNode& node, int32_t attribute, int32_t at, double value)
{
    if (m_transStart != at) {
        Key(node, attribute, m_transStart, value);
    }
    Key(node, attribute, at, value);
}

double CAdvncdTextFX::HoldAttribute(CNode& node, int32_t attribute, double fallback)
{
    double value = fallback;
    double held = 0.0;
    int32_t interpolation = 0;
    if (node.GetKey(attribute, m_outStart, &held, &interpolation, nullptr)) {
        value = held;
    } else if (node.GetAttributeAt(attribute, &held, m_outStart, 0)) {
        value = held;
        SetEffectKey(&node, attribute, m_outStart, value);
    }
    if (m_curOutStart != m_outStart) {
        Key(node, attribute, m_curOutStart, value);
    }
    return value;
}

void CAdvncdTextFX::ComputeZoomAnchor(bool out, int32_t frame)
{
    double& x = out ? m_outAnchorX : m_inAnchorX;
    double& y = out ? m_outAnchorY : m_inAnchorY;
    x = 0.0;
    y = 0.0;
    // The output the owner is drawn on shows the point through its canvas;
    // an owner on no output asks its scene's camera the same.
    if (QueryFrameBuffer(!out, frame)) {
        x = GetProjectedX(!out);
        y = GetProjectedY(!out);
        return;
    }
    CSceneGraph* scene = m_owner ? m_owner->GetScene() : nullptr;
    if (!scene) {
        return;
    }
    const Params& record = out ? *m_out : *m_in;
    double screenX = kTextFXScreenMiddle;
    switch (record.nZoomFrom) {
    case Params::kAnchorLeft: screenX = kTextFXScreenLeft; break;
    case Params::kAnchorRight: screenX = kTextFXScreenRight; break;
    default: break;
    }
    double worldX = 0.0;
    double worldY = 0.0;
    // Where the camera, as it stands at the effect's start (in) or end (out)
    // frame, shows the point at the characters' rest depth; a scene without
    // such a camera keeps the anchor at the origin.
    if (!orvia::ScreenPointOnPlane(*scene, frame, screenX, kTextFXScreenMiddle, kRestZ, &worldX, &worldY)) {
        return;
    }
    x = worldX;
    y = worldY;
}

bool CAdvncdTextFX::QueryFrameBuffer(bool in, int32_t frame)
{
    double& x = in ? m_inProjectedX : m_outProjectedX;
    double& y = in ? m_inProjectedY : m_outProjectedY;
    x = 0.0;
    y = 0.0;
    const std::optional<Params>& record = in ? m_in : m_out;
    CPrimitive* primitive = m_owner ? m_owner->GetPrimitive() : nullptr;
    orvia::ISceneOutput* output = primitive ? primitive->GetFrameBuffer() : nullptr;
    if (!record || !output) {
        return false;
    }
    // The record's zoom point (0 left, 1 right, 2 centre) as the output's
    // projection modes (0 left, 1 centre, 2 right).
    int32_t mode = 0;
    switch (record->nZoomFrom) {
    case Params::kAnchorLeft: mode = kTextFXProjectLeft; break;
    case Params::kAnchorRight: mode = kTextFXProjectRight; break;
    case Params::kAnchorCentre: mode = kTextFXProjectCentre; break;
    default: return false;
    }
    return output->QueryProjection(mode, orvia::ISceneOutput::kProjectionRestPlane, 0, frame, &x, &y);
}

void CAdvncdTextFX::ParentPosition(CNode& node, int32_t frame, double* px, double* py) const
{
    *px = 0.0;
    *py = 0.0;
    CNode* parent = m_owner ? m_owner : node.GetParent();
    CAnimationState* state = parent ? parent->GetAnimationState(frame, 0) : nullptr;
    if (state) {
        *px = state->GetAttribute(orvia::attr::XPosition, true);
        *py = state->GetAttribute(orvia::attr::YPosition, true);
    }
}

bool CAdvncdTextFX::SetEffectKey(CNode* node, int32_t attribute, int32_t frame, double value)
{
    return node && node->SetKeyFrame(attribute, frame, value, kTextFXInterpolation, kTextFXKeyFlags, nullptr, true);
}

void CAdvncdTextFX::SeedBaseKeys(CNode* node)
{
    if (!node) {
        return;
    }
    if (CTransformation* active = node->GetActiveTransformation()) {
        for (int32_t attribute : kTextFXAttributes) {
            active->RemoveKeyTrack(attribute);
        }
    }
    const int32_t start = node->GetStartFrame();
    Key(*node, orvia::attr::XPosition, start, m_restX);
    Key(*node, orvia::attr::YPosition, start, m_restY);
    Key(*node, orvia::attr::ZPosition, start, m_restZ);
    Key(*node, orvia::attr::XScale, start, 1.0);
    Key(*node, orvia::attr::YScale, start, 1.0);
}

bool CAdvncdTextFX::SelectTargetTransformation(CNode& node, QString* previous)
{
    node.GetActiveTransformationName(*previous);
    QString target = *previous;
    if (m_inEnabled && !m_in->Transformation().isEmpty()) {
        target = m_in->Transformation();
    } else if (m_outEnabled && !m_out->Transformation().isEmpty()) {
        target = m_out->Transformation();
    }
    if (target == *previous) {
        return false;
    }
    if (!node.HasTransformation(target) &&
        !node.AddTransformation(target, true, nullptr, node.GetStartFrame())) {
        return false;
    }
    return node.SetActiveTransformation(target);
}

void CAdvncdTextFX::ApplyToNode(CNode* node, CNode* blurred, bool newRow)
{
    if (!node || (!m_inEnabled && !m_outEnabled)) {
        return;
    }
    QString previous;
    const bool switched = SelectTargetTransformation(*node, &previous);
    m_transStart = node->GetStartFrame();
    m_inEnd = node->GetEndFrame();
    if (!m_timingPass) {
        SeedBaseKeys(node);
        SeedBaseKeys(blurred);
    }
    if (newRow && !m_continuingRows) {
        ++m_groups;
        m_charIndex = 0;
    }
    if (m_inEnabled) {
        if (m_charIndex == 0) {
            m_inStart = m_transStart;
        }
        if (newRow) {
            m_inRowDelay += m_in->nRowDelay;
            m_inStart += m_inRowDelay;
        }
        ApplyInEffect(*node);
        if (blurred && !m_timingPass) {
            if (m_in->nBlurH != 0 || m_in->nBlurV != 0) {
                KeyFromStart(*node, orvia::attr::Transparency, m_inStart, kTextFXInvisible);
                Key(*node, orvia::attr::Transparency, m_inEnd, kTextFXOpaque);
                ApplyInEffect(*blurred);
                KeyFromStart(*blurred, orvia::attr::Transparency, m_inStart, kTextFXOpaque);
                Key(*blurred, orvia::attr::Transparency, m_inEnd, kTextFXInvisible);
            } else {
                Key(*blurred, orvia::attr::Transparency, m_transStart, kTextFXInvisible);
            }
        }
        m_inStart += m_in->nCharDelay;
    }
    if (m_outEnabled) {
        const int32_t end = node->GetEndFrame();
        if (m_charIndex == 0) {
            if (m_inEnd < end) {
                m_inEnd = end;
                m_outStart = end - m_out->nDuration;
            }
            m_curOutStart = m_outStart;
        }
        if (newRow) {
            m_outRowDelay += m_out->nRowDelay;
            m_curOutStart += m_outRowDelay;
        }
        ApplyOutEffect(*node);
        if (blurred && !m_timingPass) {
            if (m_out->nBlurH != 0 || m_out->nBlurV != 0) {
                HoldAttribute(*node, orvia::attr::Transparency, kTextFXOpaque);
                Key(*node, orvia::attr::Transparency, end, kTextFXInvisible);
                ApplyOutEffect(*blurred);
                HoldAttribute(*blurred, orvia::attr::Transparency, kTextFXInvisible);
                Key(*blurred, orvia::attr::Transparency, end, kTextFXOpaque);
            } else {
                Key(*blurred, orvia::attr::Transparency, m_outStart, kTextFXInvisible);
            }
        }
        m_curOutStart += m_out->nCharDelay;
    }
    if (switched) {
        node->SetActiveTransformation(previous);
    }
    ++m_charIndex;
}

void CAdvncdTextFX::ApplyInEffect(CNode& node)
{
    const Params& r = *m_in;
    const int32_t s = m_inStart;
    int32_t e = m_transStart + r.nDuration;
    if (r.nPerRow == 1 || m_continuingRows) {
        e += m_inRowDelay;
    }
    m_inEnd = e;
    if (!m_keepLatest) {
        const bool first = m_charIndex == 0 && m_groups <= 1;
        m_outStart = m_timingPass && !first ? std::max(m_outStart, e) : e;
    }
    if (m_timingPass) {
        return;
    }
    const Direction d = DirectionOf(r, false);
    const double D = kTextFXTenth * r.nOffset * d.sign;
    const double k = r.nKernRate != 0 ? kTextFXTenth * r.nKernRate : 0.0;
    const int32_t i = m_charIndex;
    const int32_t a = AnchorIndex(r);
    if (d.axis >= 0) {
        Key(node, orvia::attr::XPosition, e, m_restX);
        Key(node, orvia::attr::YPosition, e, m_restY);
        Key(node, orvia::attr::ZPosition, e, m_restZ);
        if (d.axis == Params::kAxisX) {
            const double kern = d.sign < 0 && r.nKernAnchor == Params::kAnchorLeft ? -k : k;
            KeyFromStart(node, orvia::attr::XPosition, s, m_restX + D + kern * (i - a));
        } else if (r.nKernRate != 0) {
            KeyFromStart(node, orvia::attr::XPosition, s, k * (i - a));
        }
        if (d.axis == Params::kAxisY) {
            KeyFromStart(node, orvia::attr::YPosition, s, D);
        } else if (d.axis == Params::kAxisZ) {
            if (i == 0) {
                ComputeZoomAnchor(false, m_transStart);
            }
            double px = 0.0;
            double py = 0.0;
            ParentPosition(node, m_transStart, &px, &py);
            KeyFromStart(node, orvia::attr::ZPosition, s, D + kRestZ);
            KeyFromStart(node, orvia::attr::XPosition, s, m_inAnchorX - px);
            KeyFromStart(node, orvia::attr::YPosition, s, m_inAnchorY - py);
        }
    }
    if (r.nFadeRate != 0) {
        const auto n =
            static_cast<int32_t>((r.nDuration - (s - m_transStart)) * r.nFadeRate * kTextFXPercent) + m_inRowDelay;
        KeyFromStart(node, orvia::attr::Transparency, s, kTextFXInvisible);
        Key(node, orvia::attr::Transparency, s + n, kTextFXOpaque);
    }
    if (r.nRotate != 0) {
        const int32_t attribute = TextFXRotationAttribute(r.nRotateAxis);
        KeyFromStart(node, attribute, s, r.nRotate);
        Key(node, attribute, e, 0.0);
    }
    if (r.nScaling >= Params::kToVertical && r.nScaling <= Params::kFromBoth) {
        const double from = TextFXScalesTo(r.nScaling) ? 1.0 : r.dScale;
        const double to = TextFXScalesTo(r.nScaling) ? r.dScale : 1.0;
        for (int32_t attribute : {orvia::attr::XScale, orvia::attr::YScale}) {
            if ((attribute == orvia::attr::XScale && TextFXScalesX(r.nScaling)) ||
                (attribute == orvia::attr::YScale && TextFXScalesY(r.nScaling))) {
                KeyFromStart(node, attribute, s, from);
                Key(node, attribute, e, to);
            }
        }
    }
}

void CAdvncdTextFX::ApplyOutEffect(CNode& node)
{
    const Params& r = *m_out;
    int32_t E = node.GetEndFrame();
    if (r.nPerRow == 1 || m_continuingRows) {
        E += m_outRowDelay;
    }
    const int32_t i = m_charIndex;
    const int32_t a = AnchorIndex(r);
    if (m_timingPass) {
        return;
    }
    const Direction d = DirectionOf(r, true);
    const double D = kTextFXTenth * r.nOffset * d.sign;
    const double k = r.nKernRate != 0 ? kTextFXTenth * r.nKernRate : 0.0;
    if (d.axis >= 0) {
        Key(node, orvia::attr::XPosition, E, m_restX);
        Key(node, orvia::attr::YPosition, E, m_restY);
        Key(node, orvia::attr::ZPosition, E, m_restZ);
        if (d.axis == Params::kAxisX || r.nKernRate != 0) {
            HoldAttribute(node, orvia::attr::XPosition, m_restX);
            Key(node, orvia::attr::XPosition, E, m_restX + (d.axis == Params::kAxisX ? D : 0.0) + k * (i - a));
        }
        if (d.axis == Params::kAxisY) {
            HoldAttribute(node, orvia::attr::YPosition, m_restY);
            Key(node, orvia::attr::YPosition, E, D);
        } else if (d.axis == Params::kAxisZ) {
            if (i == 0) {
                ComputeZoomAnchor(true, E);
            }
            HoldAttribute(node, orvia::attr::XPosition, m_restX);
            HoldAttribute(node, orvia::attr::YPosition, m_restY);
            HoldAttribute(node, orvia::attr::ZPosition, m_restZ);
            double px = 0.0;
            double py = 0.0;
            ParentPosition(node, E, &px, &py);
            Key(node, orvia::attr::XPosition, E, m_outAnchorX - px);
            Key(node, orvia::attr::YPosition, E, m_outAnchorY - py);
            Key(node, orvia::attr::ZPosition, E, D);
        }
    }
    if (r.nFadeRate != 0) {
        const int32_t o = m_outStart;
        const int32_t c = m_curOutStart;
        const auto n = static_cast<int32_t>((r.nDuration - (c - o)) * r.nFadeRate * kTextFXPercent) + m_outRowDelay;
        HoldAttribute(node, orvia::attr::Transparency, kTextFXOpaque);
        Key(node, orvia::attr::Transparency, o, kTextFXOpaque);
        if (o < E - n && E - n <= E) {
            Key(node, orvia::attr::Transparency, E - n, kTextFXOpaque);
        }
        Key(node, orvia::attr::Transparency, E, kTextFXInvisible);
    }
    if (r.nRotate != 0) {
        const int32_t attribute = TextFXRotationAttribute(r.nRotateAxis);
        HoldAttribute(node, attribute, 0.0);
        Key(node, attribute, E, r.nRotate);
    }
    if (r.nScaling >= Params::kToVertical && r.nScaling <= Params::kFromBoth) {
        const double from = TextFXScalesTo(r.nScaling) ? 1.0 : r.dScale;
        const double to = TextFXScalesTo(r.nScaling) ? r.dScale : 1.0;
        for (int32_t attribute : {orvia::attr::XScale, orvia::attr::YScale}) {
            if ((attribute == orvia::attr::XScale && TextFXScalesX(r.nScaling)) ||
                (attribute == orvia::attr::YScale && TextFXScalesY(r.nScaling))) {
                HoldAttribute(node, attribute, from);
                Key(node, attribute, E, to);
            }
        }
    }
}

int32_t CAdvncdTextFX::StaggeredEndFrame(StaggerState* state, int32_t unused, int32_t index, int32_t count)
{
    (void)unused;
    if (!state || !state->running) {
        return 0;
    }
    if (state->fromStart) {
        const int32_t latest = std::max(state->delay * index, state->latestEnd);
        state->latestEnd = latest;
        return (count - 1) * state->step + latest + 1;
    }
    const int32_t delayed = state->delay * index;
    const int32_t end = delayed != 0 ? (count - 1) * state->step + delayed : state->step * count;
    state->latestEnd = std::max(state->latestEnd, std::max(delayed, end));
    return state->latestEnd;
}
