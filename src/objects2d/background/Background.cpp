#include "objects2d/background/Background.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/Objects2dLog.h"
#include "objects2d/background/RampCells.h"
#include "objects2d/ports/PreviewWindow.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"

#include <memory>

namespace {

// The palette rows the presets come from (the gradient palettes follow the
// face and edge colour palettes).
const ROVUColorGradient& Presets()
{
    static const ROVUColorGradient presets;
    return presets;
}

void WriteAnchor(CArchive& ar, const AnchorInformation& a)
{
    ar << a.red << a.green << a.blue << a.colorFlags << a.alpha << a.position << a.tie << a.inUse << a.reserved[0]
       << a.reserved[1];
}

AnchorInformation ReadAnchor(CArchive& ar)
{
    AnchorInformation a;
    ar >> a.red >> a.green >> a.blue >> a.colorFlags >> a.alpha >> a.position >> a.tie >> a.inUse >> a.reserved[0]
        >> a.reserved[1];
    return a;
}

[[noreturn]] void RefuseSchema(const CArchive& ar, const char* detail)
{
    throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName, QString::fromLatin1(detail));
}

} // namespace

CBackground::CBackground(int32_t type, uint32_t colour, float alpha)
    : CPrimitive(false), m_type(type), m_colour(colour), m_alpha(alpha)
{
}

std::unique_ptr<CBackground> CBackground::FromPreset(int32_t row, int32_t column)
{
    auto background = std::make_unique<CBackground>(kSolid, 0u, 1.0f);
    const ROVUColorGradient::Entry* entry = (row >= 0 && row < kPresetRows && column >= 0 && column < kPresetColumns)
        ? Presets().GetEntry(row, column)
        : nullptr;
    if (!entry)
        return background;
    background->m_type = entry->solid ? kSolid : kRamp;
    background->m_colour = entry->color;
    background->m_alpha = static_cast<float>(entry->alpha) / 255.0f;
    background->m_anchors = entry->anchors;
    background->m_drawingCase = ROVUColorGradient::DrawingCase(background->m_anchors.data());
    return background;
}

CBackground::~CBackground() = default;

CBackground& CBackground::CopyFrom(const CBackground& other)
{
    m_alpha = other.m_alpha;
    m_drawingCase = other.m_drawingCase;
    m_type = other.m_type;
    m_renderTarget = other.m_renderTarget;
    m_colour = other.m_colour;
    m_anchors = other.m_anchors;
    return *this;
}

bool CBackground::Differs(const CBackground& other) const
{
    if (m_alpha != other.m_alpha || m_drawingCase != other.m_drawingCase || m_type != other.m_type
        || m_colour != other.m_colour)
        return true;
    for (std::size_t i = 0; i < m_anchors.size(); ++i) {
        const AnchorInformation& a = m_anchors[i];
        const AnchorInformation& b = other.m_anchors[i];
        if (!a.inUse)
            continue;
        if (a.inUse != b.inUse || a.tie != b.tie || a.position != b.position || a.alpha != b.alpha || a.red != b.red
            || a.green != b.green || a.blue != b.blue || a.colorFlags != b.colorFlags)
            return true;
    }
    return false;
}

int32_t CBackground::SetFromPalette(int32_t row, int32_t column)
{
    if (const ROVUColorGradient::Entry* entry = Presets().GetEntry(row, column))
        m_anchors = entry->anchors;
    m_drawingCase = ROVUColorGradient::DrawingCase(m_anchors.data());
    return m_drawingCase;
}

int32_t CBackground::SetRamp(const AnchorRamp& anchors, int32_t drawingCase)
{
    m_anchors = anchors;
    for (std::size_t i = 0; i < m_anchors.size(); ++i) {
        AnchorInformation& a = m_anchors[i];
        if (a.alpha > 255)
            a.alpha = 0;
        if (!(a.position >= 0.0f && a.position <= 1.0f)) {
            a.position = 0.0f;
            if (i % 3 != 0)
                a.inUse = 0;
        }
    }
    m_drawingCase = drawingCase >= 0 && drawingCase <= 8 ? drawingCase : 0;
    return m_drawingCase;
}

// ---------------------------------------------------------------------------
// Record

void CBackground::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CPrimitive::Serialize(ar);
        ar << kRecordVersion << m_type;
        if (m_type == kSolid) {
            ar << m_colour << m_alpha;
        } else if (m_type == kRamp) {
            ar << m_renderTarget << m_drawingCase;
            for (const AnchorInformation& a : m_anchors)
                WriteAnchor(ar, a);
        }
        return;
    }
    // Where the record begins, for an image record stored in this place.
    ar.Flush();
    const uint64_t recordStart = ar.GetFile() ? ar.GetFile()->GetPosition() : 0;
    CPrimitive::Serialize(ar);
    const uint32_t version = orvia::archive::ReadDword(ar);
    if (version == 0)
        return;
    if (version == kImageRecordVersion) {
        LoadImageRecordInPlace(ar, recordStart);
        return;
    }
    if (version != kRecordVersion)
        RefuseSchema(ar, "a background record of an unknown version");
    const int32_t type = orvia::archive::ReadLong(ar);
    if (type == kSolid) {
        const uint32_t colour = orvia::archive::ReadDword(ar);
        const float alpha = orvia::archive::ReadValue<float>(ar);
        m_type = type;
        m_colour = colour;
        m_alpha = alpha;
        return;
    }
    if (type != kRamp)
        RefuseSchema(ar, "a background record of an unknown type");
    try {
        const int32_t target = orvia::archive::ReadLong(ar);
        const int32_t drawingCase = orvia::archive::ReadLong(ar);
        AnchorRamp anchors{};
        for (AnchorInformation& a : anchors)
            a = ReadAnchor(ar);
        m_type = type;
        m_renderTarget = target;
        m_drawingCase = drawingCase;
        m_anchors = anchors;
    } catch (const CArchiveException& e) {
        if (e.m_cause != CArchiveException::endOfFile)
            throw;
        RefuseSchema(ar, "a ramp background record that ends early");
    }
}

void CBackground::LoadImageRecordInPlace(CArchive& ar, uint64_t recordStart)
{
    // The record is a 2D image's: read it from its beginning into a
    // picture of its own and drop it; this background stays as it was made.
    CFile* file = ar.GetFile();
    if (!file)
        RefuseSchema(ar, "an image record in a background's place without a file to read it from");
    ar.Flush();
    file->Seek(static_cast<int64_t>(recordStart), CFile::begin);
    std::unique_ptr<CPrimitive> image = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Image2D);
    if (!image)
        RefuseSchema(ar, "an image record in a background's place, and no 2D image to read it");
    image->Serialize(ar);
}

// ---------------------------------------------------------------------------
// Drawing

void CBackground::Render(CAnimationState* state, float x, float y, float w, float h, int32_t target)
{
    if (!GetVisibleFlag())
        return;
    const double opacity = state ? (100.0 - state->GetAttribute(orvia::attr::Transparency, false)) * 0.01 : 1.0;
    DrawFill(x, y, w, h, target, static_cast<float>(opacity * m_alpha));
}

void CBackground::RenderRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!GetVisibleFlag())
        return;
    DrawFill(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
         static_cast<float>(bottom - top), 3, m_alpha);
}

void CBackground::DrawFill(float x, float y, float w, float h, int32_t target, float alphaFactor)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    orvia::Objects2dLog(1, "Scene", "Render solid/ramp bkg to target %d Origin (%.2f,%.2f) Size (%.2f,%.2f)", target,
                        x, y, w, h);
    if (target >= 0 && target <= 3)
        m_renderTarget = target;
    if (target == 2 || target == 3)
        gl->Disable(GL_TEXTURE_2D, nullptr);
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int polygonMode[2] = {GL_FILL, GL_FILL};
    gl->GetFloatv(GL_CURRENT_COLOR, colour);
    gl->GetIntegerv(GL_POLYGON_MODE, polygonMode);
    if (m_type == kSolid)
        DrawSolid(gl, x, y, w, h, alphaFactor);
    else if (m_type == kRamp)
        DrawRamp(gl, x, y, w, h, alphaFactor);
    gl->Color4fv(colour);
    gl->PolygonMode(GL_BACK, static_cast<unsigned int>(polygonMode[1]));
}

void CBackground::DrawSolid(CGL* gl, float x, float y, float w, float h, float alphaFactor) const
{
    gl->PolygonMode(GL_BACK, GL_FILL);
    gl->Color4f(static_cast<float>(m_colour & 0xFF) / 255.0f, static_cast<float>((m_colour >> 8) & 0xFF) / 255.0f,
                static_cast<float>((m_colour >> 16) & 0xFF) / 255.0f, alphaFactor);
    gl->Begin(GL_QUADS);
    gl->Vertex2f(x, y);
    gl->Vertex2f(x, y + h);
    gl->Vertex2f(x + w, y + h);
    gl->Vertex2f(x + w, y);
    gl->End();
}

void CBackground::DrawRamp(CGL* gl, float x, float y, float w, float h, float alphaFactor) const
{
    if (GetVisibleFlag())
        DrawCells(gl, x, y, w, h, alphaFactor);
}

void CBackground::DrawCells(CGL* gl, float x, float y, float w, float h, float alphaFactor) const
{
    for (const orvia::RampCell& cell : orvia::BuildRampCells(m_anchors, m_drawingCase, x, y, w, h)) {
        gl->Begin(GL_POLYGON);
        for (const orvia::RampVertex& v : cell) {
            gl->Color4f(static_cast<float>(v.rgba[0]) / 255.0f, static_cast<float>(v.rgba[1]) / 255.0f,
                        static_cast<float>(v.rgba[2]) / 255.0f, static_cast<float>(v.rgba[3]) * alphaFactor / 255.0f);
            gl->Vertex2f(v.x, v.y);
        }
        gl->End();
    }
}

void CBackground::DrawPreview(orvia::IPreviewWindow* window) const
{
    if (!window)
        return;
    const int32_t width = window->GetClientWidth();
    const int32_t height = window->GetClientHeight();
    CGL* gl = window->BeginGL();
    if (!gl)
        return;
    gl->Enable(GL_BLEND, nullptr);
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->ShadeModel(GL_SMOOTH);
    gl->Viewport(0, 0, width, height);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Ortho(0.0, width, height, 0.0, -1.0, 1.0); // y downwards, as the window's client area
    gl->MatrixMode(GL_MODELVIEW);
    gl->ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // A swatch shows the background itself: the opacity of whatever drew it
    // last (on air, under a transparent object) takes no part.
    if (m_type == kSolid)
        DrawSolid(gl, 0.0f, 0.0f, w, h, m_alpha);
    else if (m_type == kRamp)
        DrawCells(gl, 0.0f, 0.0f, w, h, 1.0f);
    gl->Finish();
    window->EndGL();
}
