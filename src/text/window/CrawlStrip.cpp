#include "text/window/CrawlStrip.h"

#include "gl/ClippedScissor.h"
#include "gl/GLFunctionTable.h"
#include "platform/egl/ColourWrites.h"
#include "platform/egl/DeferredColour.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLEntries.h"

#include <algorithm>
#include <cmath>

namespace {

// The strip is drawn anew at a position on this grid of output pixels, so
// that the range it would hold stays the same from one frame to the next
// while the crawl moves (the content's key is taken over that range).
constexpr double kFreshGrid = 256.0;
// Strips drawn one frame after another before changing content is drawn
// directly instead.
constexpr uint32_t kRendersInARow = 2;
// Pixels by which two mappings may differ and still be the same.
constexpr double kSameWithin = 1.0 / 256.0;
// The widest strip any driver could give (its columns, for the scale).
constexpr double kWidestStrip = 16384.0;

GLint IntegerOf(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Keeps a state the strip changes and puts it back when it goes.
class ScissorKeeper
{
public:
    ScissorKeeper() : m_enabled(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) { glGetIntegerv(GL_SCISSOR_BOX, m_box); }
    ~ScissorKeeper()
    {
        glScissor(m_box[0], m_box[1], m_box[2], m_box[3]);
        if (m_enabled)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
    }
    ScissorKeeper(const ScissorKeeper&) = delete;
    ScissorKeeper& operator=(const ScissorKeeper&) = delete;

private:
    bool m_enabled;
    GLint m_box[4]{};
};

class FramebufferKeeper
{
public:
    explicit FramebufferKeeper(const CGLFunctionTable* gl)
        : m_gl(gl), m_draw(IntegerOf(GL_DRAW_FRAMEBUFFER_BINDING)), m_read(IntegerOf(GL_READ_FRAMEBUFFER_BINDING))
    {
        glGetIntegerv(GL_VIEWPORT, m_viewport);
    }
    ~FramebufferKeeper()
    {
        m_gl->BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_draw));
        m_gl->BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_read));
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    }
    FramebufferKeeper(const FramebufferKeeper&) = delete;
    FramebufferKeeper& operator=(const FramebufferKeeper&) = delete;

private:
    const CGLFunctionTable* m_gl;
    GLint m_draw;
    GLint m_read;
    GLint m_viewport[4]{};
};

// Pushes both matrices and loads the given ones; pops them when it goes,
// with the matrix mode as it was.
class MatrixKeeper
{
public:
    MatrixKeeper(const double* projection, const double* modelview) : m_mode(IntegerOf(GL_MATRIX_MODE))
    {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadMatrixd(projection);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(modelview);
    }
    ~MatrixKeeper()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(static_cast<GLenum>(m_mode));
    }
    MatrixKeeper(const MatrixKeeper&) = delete;
    MatrixKeeper& operator=(const MatrixKeeper&) = delete;

private:
    GLint m_mode;
};

} // namespace

bool CCrawlStrip::FrameMapping::Read()
{
    const orvia::EglContext* current = orvia::EglContext::Current();
    if (!current)
        return false;
    context = current->Id();
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    const std::array<double, 16>& p = projection;
    const std::array<double, 16>& m = modelview;
    // The modelview only moves; the projection is orthographic and keeps
    // the axes apart (columns first, as OpenGL gives them).
    const bool moveOnly = m[0] == 1.0 && m[1] == 0.0 && m[2] == 0.0 && m[3] == 0.0 && m[4] == 0.0 && m[5] == 1.0
                          && m[6] == 0.0 && m[7] == 0.0 && m[8] == 0.0 && m[9] == 0.0 && m[10] == 1.0 && m[11] == 0.0
                          && m[15] == 1.0;
    const bool flat = p[1] == 0.0 && p[2] == 0.0 && p[3] == 0.0 && p[4] == 0.0 && p[6] == 0.0 && p[7] == 0.0
                      && p[8] == 0.0 && p[9] == 0.0 && p[11] == 0.0 && p[15] == 1.0;
    if (!moveOnly || !flat || viewport[2] <= 0 || viewport[3] <= 0 || p[0] <= 0.0 || p[5] == 0.0)
        return false;
    const double halfWidth = viewport[2] * 0.5;
    const double halfHeight = viewport[3] * 0.5;
    scaleX = p[0] * halfWidth;
    offsetX = viewport[0] + (p[0] * m[12] + p[12] + 1.0) * halfWidth;
    scaleY = p[5] * halfHeight;
    offsetY = viewport[1] + (p[5] * m[13] + p[13] + 1.0) * halfHeight;
    return std::isfinite(scaleX) && std::isfinite(offsetX) && std::isfinite(scaleY) && std::isfinite(offsetY);
}

bool CCrawlStrip::FrameMapping::SameShape(const FrameMapping& other) const
{
    // Everything but the horizontal move: the rows, the scale, the depth.
    // The driver keeps its matrices in single precision, so a crawl's
    // projection, moved far, comes back with its scale a few units of the
    // last place off: what differs by less than a small part of a pixel
    // across the widest strip is the same.
    const auto near = [](double a, double b, double span) {
        return std::fabs(a - b) * span <= kSameWithin;
    };
    return context == other.context && viewport == other.viewport && near(scaleX, other.scaleX, kWidestStrip)
           && near(scaleY, other.scaleY, viewport[3]) && near(offsetY, other.offsetY, 1.0)
           && near(projection[10], other.projection[10], 1.0) && near(projection[14], other.projection[14], 1.0)
           && near(modelview[13], other.modelview[13], std::fabs(scaleY))
           && near(modelview[14], other.modelview[14], 1.0);
}

int32_t CCrawlStrip::StripWidth(int32_t windowWidth, int32_t limit)
{
    if (windowWidth <= 0)
        return 0;
    const int64_t wanted = static_cast<int64_t>(windowWidth) * 2 + static_cast<int64_t>(kFreshGrid) * 2;
    const int64_t width = std::min<int64_t>(wanted, limit);
    // A strip narrower than the window and a grid step holds no move.
    return width >= windowWidth + static_cast<int64_t>(kFreshGrid) ? static_cast<int32_t>(width) : 0;
}

bool CCrawlStrip::StateAllows(CCrawlStripKey* key)
{
    // The strip has no depth or stencil of the frame's, and is cleared
    // under the colour mask: a test or a masked channel would draw it
    // differently. A stipple or a program may depend on where a pixel is.
    if (glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_STENCIL_TEST) || glIsEnabled(GL_POLYGON_STIPPLE)
        || IntegerOf(GL_CURRENT_PROGRAM) != 0)
        return false;
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    if (!mask[0] || !mask[1] || !mask[2] || !mask[3])
        return false;
    // A multisampled target would smooth the text's edges its own way: the
    // only targets a strip is copied into are the cleared single-sampled
    // colour textures FindCopy finds (the capture notes no other), and
    // Render refuses a multisampled frame. Asking here would make the driver
    // validate its frame buffer every frame.
    // What the strip was drawn with must stay for its copies to stand.
    for (GLenum capability : {GL_BLEND, GL_ALPHA_TEST, GL_LIGHTING, GL_FOG, GL_TEXTURE_2D, GL_COLOR_LOGIC_OP,
                              GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_CULL_FACE})
        key->Add(glIsEnabled(capability));
    for (GLenum name : {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA,
                        GL_BLEND_EQUATION_RGB, GL_BLEND_EQUATION_ALPHA, GL_ALPHA_TEST_FUNC, GL_LOGIC_OP_MODE,
                        GL_ACTIVE_TEXTURE, GL_FRONT_FACE, GL_CULL_FACE_MODE, GL_SHADE_MODEL})
        key->Add(IntegerOf(name));
    GLfloat reference = 0.0f;
    glGetFloatv(GL_ALPHA_TEST_REF, &reference);
    key->Add(reference);
    GLint environment = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    key->Add(environment);
    return true;
}

CCrawlStrip::Range CCrawlStrip::RangeOf(const FrameMapping& frame, double stripOffset) const
{
    const int32_t width = StripWidth(frame.viewport[2], IntegerOf(GL_MAX_TEXTURE_SIZE));
    return {(0.0 - stripOffset) / frame.scaleX, (width - stripOffset) / frame.scaleX};
}

CCrawlStrip::Range CCrawlStrip::RangeFor(const FrameMapping& frame) const
{
    return RangeOf(frame, OffsetFor(frame));
}

double CCrawlStrip::OffsetFor(const FrameMapping& frame) const
{
    const bool sameStrip = HasStrip() && m_mapping.SameShape(frame);
    if (sameStrip && ColumnFor(frame) >= 0)
        return m_stripOffset;
    const int32_t width = m_target.IsValid() && sameStrip ? m_target.Width()
                                                           : StripWidth(frame.viewport[2], IntegerOf(GL_MAX_TEXTURE_SIZE));
    const double room = static_cast<double>(width - frame.viewport[2]);
    // Where the window stands in the strip (0 at the strip's left): the
    // text moving left walks the window to the right through the strip.
    const double here = frame.viewport[0] - frame.offsetX;
    if (sameStrip) {
        // Run out: the same grid of pixels a stretch further on.
        const double column = here + m_stripOffset;
        const double step = column > room ? -std::floor(column) : std::floor(room - column);
        return m_stripOffset + step;
    }
    const bool movingRight = m_hasLast && m_lastMapping.SameShape(frame) && frame.offsetX > m_lastMapping.offsetX;
    const double start = kFreshGrid * std::ceil(-here / kFreshGrid);
    return movingRight ? start + room - kFreshGrid : start;
}

int32_t CCrawlStrip::ColumnFor(const FrameMapping& frame) const
{
    if (!m_target.IsValid())
        return -1;
    const double column = frame.viewport[0] + std::round(m_stripOffset - frame.offsetX);
    if (!std::isfinite(column) || column < 0.0 || column + frame.viewport[2] > m_target.Width())
        return -1;
    return static_cast<int32_t>(column);
}

bool CCrawlStrip::Draw(const FrameMapping& frame, uint64_t key, const std::function<void(const Range&)>& drawContent)
{
    const bool drawn = DrawFrame(frame, key, drawContent);
    // The frame before, for the way a fresh strip faces.
    m_lastMapping = frame;
    m_hasLast = true;
    m_lastKey = key;
    return drawn;
}

bool CCrawlStrip::DrawFrame(const FrameMapping& frame, uint64_t key,
                            const std::function<void(const Range&)>& drawContent)
{
    if (m_unavailable)
        return false;
    // Decided before the strip is drawn (drawing it counts as a write).
    Copy copy;
    if (!FindCopy(frame, &copy))
        return false;
    // A strip made for another target's colour is made again.
    const bool sameTarget = m_target.Matches(m_target.Width(), m_target.Height(), copy.target.internalFormat,
                                             copy.target.format, frame.context);
    const bool sameStrip = HasStrip() && sameTarget && m_mapping.SameShape(frame);
    const int32_t column = sameStrip ? ColumnFor(frame) : -1;
    if (column >= 0 && key == m_key) {
        m_rendersInARow = 0;
        return Composite(frame, column, copy);
    }
    // Drawn anew: there is none, it ran out, or the content changed. Content
    // that changed at each of the last frames is drawn directly until it
    // stands still for a frame.
    if (m_rendersInARow >= kRendersInARow && !(m_hasLast && key == m_lastKey))
        return false;
    if (!Render(frame, OffsetFor(frame), key, copy, drawContent))
        return false;
    ++m_rendersInARow;
    const int32_t drawn = ColumnFor(frame);
    if (drawn < 0)
        return false;
    return Composite(frame, drawn, copy);
}

bool CCrawlStrip::Render(const FrameMapping& frame, double stripOffset, uint64_t key, const Copy& copy,
                         const std::function<void(const Range&)>& drawContent)
{
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    if (!gl || !gl->BindFramebuffer || !gl->GenFramebuffers) {
        m_unavailable = true;
        return false;
    }
    const int32_t width = StripWidth(frame.viewport[2], IntegerOf(GL_MAX_TEXTURE_SIZE));
    const int32_t height = frame.viewport[3];
    if (width <= 0 || IntegerOf(GL_SAMPLE_BUFFERS) != 0)
        return false;
    FramebufferKeeper framebuffers(gl);
    const orvia::ColourWrites::Target& into = copy.target;
    if (!m_target.Matches(width, height, into.internalFormat, into.format, frame.context)) {
        if (!m_target.Make(width, height, into.internalFormat, into.format)) {
            m_unavailable = true;
            return false;
        }
        m_copyChecked = false;
    }
    gl->BindFramebuffer(GL_FRAMEBUFFER, m_target.Framebuffer());
    glViewport(0, 0, width, height);
    const ScissorKeeper scissor;
    glDisable(GL_SCISSOR_TEST);
    GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    // The frame's projection, spread over the strip: the same units a
    // pixel, the strip's column 0 at `stripOffset`, the same rows.
    std::array<double, 16> projection = frame.projection;
    projection[0] = 2.0 * frame.scaleX / width;
    projection[12] = 2.0 * stripOffset / width - 1.0 - projection[0] * frame.modelview[12];
    {
        const MatrixKeeper matrices(projection.data(), frame.modelview.data());
        drawContent(RangeOf(frame, stripOffset));
    }
    FindInkRows();
    m_mapping = frame;
    m_stripOffset = stripOffset;
    m_key = key;
    return true;
}

bool CCrawlStrip::FindCopy(const FrameMapping& frame, Copy* copy)
{
    if (!CopyImage())
        return false;
    // The part of the window the frame shows: inside the scissor box.
    orvia::ColourWrites::Box box{frame.viewport[0], frame.viewport[1], frame.viewport[2], frame.viewport[3]};
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        orvia::ScissorBox scissor{};
        glGetIntegerv(GL_SCISSOR_BOX, scissor.data());
        box = orvia::IntersectScissor(box, scissor);
    }
    // Nothing drawn there since the target was cleared: the copy is then
    // the same as drawing the text over it. The frame draws into the
    // cleared colour alone; what lies off the target is not drawn.
    const GLint framebuffer = IntegerOf(GL_DRAW_FRAMEBUFFER_BINDING);
    if (framebuffer == 0 || IntegerOf(GL_DRAW_BUFFER) != GL_COLOR_ATTACHMENT0)
        return false;
    const orvia::ColourWrites::Target* target = orvia::ColourWrites::ClearedTarget(static_cast<GLuint>(framebuffer));
    if (!target || target->texture == 0)
        return false;
    box = orvia::IntersectScissor(box, {0, 0, target->width, target->height});
    if (!orvia::ColourWrites::IsClear(static_cast<GLuint>(framebuffer), box))
        return false;
    copy->target = *target;
    copy->box = box;
    return true;
}

void CCrawlStrip::FindInkRows()
{
    // Read once a strip, in the strip's own format and row order, into a
    // buffer kept for the next strip: the rows above and below the text are
    // transparent black, as the cleared box they would be copied over.
    m_inkRows = {0, 0};
    if (!orvia::FrameReadback::ReadFramebufferRows(m_target.Framebuffer(), m_target.Width(), m_target.Height(),
                                                   m_target.Format(), &m_inkRead))
        return;
    const size_t rowBytes = static_cast<size_t>(m_target.Width()) * 4;
    bool any = false;
    for (int32_t row = 0; row < m_target.Height(); ++row) {
        const uint8_t* bytes = m_inkRead.data() + static_cast<size_t>(row) * rowBytes;
        if (std::all_of(bytes, bytes + rowBytes, [](uint8_t b) { return b == 0; }))
            continue;
        // The rows run from the bottom, as the strip's.
        m_inkRows = {any ? m_inkRows.first : row, row + 1};
        any = true;
    }
}

bool CCrawlStrip::Composite(const FrameMapping& frame, int32_t column, const Copy& copy)
{
    // The strip's columns under the box: the window's left edge stands at
    // `column`, its bottom row at the strip's row 0. Only the rows with
    // text are copied: the others are as cleared already.
    const int32_t firstRow = std::max(copy.box[1] - frame.viewport[1], m_inkRows.first);
    const int32_t endRow = std::min(copy.box[1] + copy.box[3] - frame.viewport[1], m_inkRows.second);
    if (endRow <= firstRow)
        return true;
    // The first copy into a target is checked: a driver that refuses it
    // (a pair of formats it will not copy between) leaves the text to be
    // drawn directly, this frame and from then on.
    if (!m_copyChecked) {
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    const int32_t sourceX = column + (copy.box[0] - frame.viewport[0]);
    // Once a copy into the target went through, the copy may wait behind
    // the target's waiting clear: the output then takes the same pixels
    // from the strip's rows as read (orvia::DeferredColour).
    const size_t stripRow = static_cast<size_t>(m_target.Width()) * 4;
    if (m_copyChecked && m_inkRead.size() >= stripRow * static_cast<size_t>(m_target.Height())) {
        const orvia::DeferredColour::Copy waiting{
            m_target.Texture(), sourceX, firstRow, copy.box[0], frame.viewport[1] + firstRow, copy.box[2],
            endRow - firstRow, m_inkRead.data() + static_cast<size_t>(firstRow) * stripRow + static_cast<size_t>(sourceX) * 4,
            stripRow};
        if (orvia::DeferredColour::DeferCopy(copy.target.texture, waiting))
            return true;
    }
    CopyImage()(m_target.Texture(), GL_TEXTURE_2D, 0, sourceX, firstRow, 0, copy.target.texture, GL_TEXTURE_2D, 0,
                copy.box[0], frame.viewport[1] + firstRow, 0, copy.box[2], endRow - firstRow, 1);
    if (!m_copyChecked) {
        m_copyChecked = true;
        if (glGetError() != GL_NO_ERROR) {
            m_unavailable = true;
            return false;
        }
    }
    return true;
}

PFNGLCOPYIMAGESUBDATAPROC CCrawlStrip::CopyImage()
{
    // Through the loader, so that the copy counts as a write of the target.
    return orvia::ProcessGL().CopyImageSubData;
}

bool CCrawlStrip::SettingsChanged(uint64_t revision)
{
    if (m_settingsRead && revision == m_settingsRevision)
        return false;
    m_settingsRead = true;
    m_settingsRevision = revision;
    return true;
}

void CCrawlStrip::SetEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (on)
        return;
    // Drawn anew once turned on again, into a target made then.
    m_target.Release();
    m_key = 0;
    m_hasLast = false;
    m_rendersInARow = 0;
    m_copyChecked = false;
}

bool CCrawlStrip::SnapToWholePixels(const FrameMapping& frame)
{
    // The strip's columns stand on whole pixels of the target: so does
    // the text drawn directly, wherever it is drawn from.
    const double move = std::round(frame.offsetX) - frame.offsetX;
    if (move == 0.0)
        return false;
    std::array<double, 16> projection = frame.projection;
    projection[12] += 2.0 * move / frame.viewport[2];
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixd(projection.data());
    glMatrixMode(static_cast<GLenum>(mode));
    return true;
}

void CCrawlStrip::EndSnap()
{
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(mode));
}
