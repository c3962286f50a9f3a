#pragma once

// CFrameBufferObject: one OpenGL frame-buffer object with its attachments
// (colour, depth, stencil; textures or render buffers), made from a word of
// creation flags, with an optional multisampled picture resolved into a
// plain companion named after it with " Blit" appended.
//
// Binding goes through a stack per thread: Bind pushes the object (binding
// the object already on top again costs no GL call when the target is the
// same), Unbind pops it when it is on top (resolving a multisampled picture
// into its companion) and binds the object below with its own target, or
// the context's own frame buffer when the stack is empty. Objects bound on
// the play, copy and display threads therefore never disturb each other.
//
// The GL objects belong to the context that made them: Create, Bind and the
// read-back run there. The object remembers that context: released on
// another thread or context, its frame-buffer name waits for the context
// that made it and its textures and render buffers for any context of the
// share group (GLDeletionQueue). Log lines go to channel "FBO".
//
// Creation flags (first set bit of a group wins, in this order):
//   0x1 / 0x2 / 0x4        depth 16 / 24 / 32 bits
//   0x8 / 0x10 / 0x20 / 0x40  stencil 1 / 4 / 8 / 16 bits
//   0x80                   rectangle textures instead of 2D ones
//   0x200                  the colour attachment is a texture (else a render buffer)
//   0x400                  the depth attachment is a texture (32 bits without a depth bit)
//   0x800                  the stencil attachment is a texture (16 bits without a stencil bit)
//   0x1000 2, 0x2000 4, 0x4000|0x8000 8, 0x10000|0x20000|0x40000 16 samples
//   0x80000 alone          the frame-buffer name only, no attachments
// Depth and stencil together make one packed depth-stencil buffer.

#include "platform/egl/GLHeaders.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>

class CNode;
class CPrimitive;

namespace orvia {

struct Image;

class CFrameBufferObject
{
public:
    // The kind of primitive whose cached picture is compared by its stamps
    // only while it reports a change (a 3D template).
    static constexpr int32_t kTemplateTypeId = 24;

    static constexpr uint32_t kDepth16 = 0x1;
    static constexpr uint32_t kDepth24 = 0x2;
    static constexpr uint32_t kDepth32 = 0x4;
    static constexpr uint32_t kStencil1 = 0x8;
    static constexpr uint32_t kStencil4 = 0x10;
    static constexpr uint32_t kStencil8 = 0x20;
    static constexpr uint32_t kStencil16 = 0x40;
    static constexpr uint32_t kRectangle = 0x80;
    static constexpr uint32_t kColourTexture = 0x200;
    static constexpr uint32_t kDepthTexture = 0x400;
    static constexpr uint32_t kStencilTexture = 0x800;
    static constexpr uint32_t kSamples2 = 0x1000;
    static constexpr uint32_t kSamples4 = 0x2000;
    static constexpr uint32_t kSamples8 = 0x4000;
    static constexpr uint32_t kSamples8Also = 0x8000;
    static constexpr uint32_t kSamples16 = 0x10000 | 0x20000 | 0x40000;
    static constexpr uint32_t kSampleBits = kSamples2 | kSamples4 | kSamples8 | kSamples8Also | kSamples16;
    static constexpr uint32_t kNameOnly = 0x80000;
    // The colour texture keeps its texels in BGRA order: a software renderer
    // reads GL_BGRA back as a plain copy instead of swapping every pixel's
    // channels (what it samples and draws is the same).
    static constexpr uint32_t kColourBgra = 0x100000;
    // A colour texture with a packed depth-stencil buffer: a view's canvas.
    static constexpr uint32_t kCanvasFlags = kColourTexture | kDepth24 | kStencil8;
    // The sample bits that ask for `samples` (2, 4 or 8; fewer than 2: none).
    static constexpr uint32_t SampleFlagsFor(int32_t samples)
    {
        return samples >= 8 ? kSamples8 : samples >= 4 ? kSamples4 : samples >= 2 ? kSamples2 : 0u;
    }

    // Kinds of attachment.
    enum Kind : int32_t
    {
        kColourBuffer = 1,
        kColourTextureKind = 2,
        kDepthBuffer = 3,
        kDepthTextureKind = 4,
        kStencilBuffer = 5,
        kStencilTextureKind = 6,
        kDepthStencilBuffer = 7,
        kDepthStencilTexture = 8,
    };
    struct Attachment
    {
        GLuint name = 0;
        int32_t kind = 0;
        bool IsTexture() const { return kind == 2 || kind == 4 || kind == 6 || kind == 8; }
    };

    explicit CFrameBufferObject(QString name = QStringLiteral("FBO"));
    virtual ~CFrameBufferObject();
    CFrameBufferObject(const CFrameBufferObject&) = delete;
    CFrameBufferObject& operator=(const CFrameBufferObject&) = delete;

    // Makes the object on the current context (what it held before is
    // released first). False, logged, without frame-buffer objects, without
    // a current context, for a size not above 0, or when the driver finds
    // the object incomplete (it is then left empty).
    bool Create(int32_t height, int32_t width, uint32_t flags);
    bool CreateWithSize(int32_t width, int32_t height, uint32_t flags) { return Create(height, width, flags); }
    void Cleanup();

    bool IsValid() const { return m_name != 0; }
    // The id of the context that made the object (EglContext::Id; 0 when
    // not made), and whether that context is current on this thread.
    uint64_t GetOwnerContext() const { return m_owner; }
    bool IsOnCurrentContext() const;
    GLuint GetFramebufferName() const { return m_name; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    uint32_t GetFlags() const { return m_flags; }
    int32_t GetColourSamples() const { return m_colourSamples; }
    bool IsMultisampled() const { return m_colourSamples > 0; }
    GLenum GetTextureTarget() const { return m_textureTarget; }
    GLenum GetDepthFormat() const { return m_depthFormat; }
    GLenum GetStencilFormat() const { return m_stencilFormat; }
    const QString& GetName() const { return m_displayName; }
    // The resolve companion of a multisampled object (null without one).
    CFrameBufferObject* GetCompanion() const { return m_companion.get(); }
    bool HasSize(int32_t width, int32_t height) const { return width == m_width && height == m_height; }
    bool HasFlags(uint32_t flags) const { return flags == m_flags; }
    // The size of a target measured in fractions of pixels: the fractions
    // taken up.
    bool HasSizeF(float width, float height) const;
    // A caller's tag (0: none); a resolve companion takes its parent's.
    void SetTag(int32_t tag) { m_tag = tag; }
    int32_t GetTag() const { return m_tag; }
    bool IsTagged(int32_t tag) const { return m_tag != 0 && m_tag == tag; }
    // The draw buffer (or buffers) of the bound object; true.
    static bool SetDrawBuffer(GLenum buffer);
    static bool SetDrawBuffers(const GLenum* buffers, int32_t count);
    // The wrap and filter of the texture bound to this object's texture
    // target (a multisample texture has neither).
    void SetWrapAndFilter(GLint wrap, GLint filter) const;
    const Attachment* GetAttachment(GLenum point) const;
    // The attachment's texture name; 0 when it is a render buffer or absent.
    GLuint GetAttachmentTexture(GLenum point) const;
    void SetRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void ResetRect() { SetRect(0, 0, m_width, m_height); }

    // ---- the element whose picture the object caches (FrameBufferObjectSource.cpp) ----
    // The node is held by a reference while it is the source (a new one
    // takes a reference, the one it replaces gives its reference back). The
    // two stamps are its primitive's current frame and field as they were
    // when it became the source (-1 without a node or a primitive).
    void SetSource(CNode* node);
    CNode* GetSource() const { return m_source; }
    int32_t GetSourceStamp(int32_t index) const { return m_stamps[index == 0 ? 0 : 1]; }
    void ResetStamps() { m_stamps = {-1, -1}; }
    // Whether the cached picture must be drawn again for `node`: without a
    // source or a source primitive it must; a 3D template that reports no
    // change keeps a stamped picture; otherwise another node or a changed
    // stamp makes it stale.
    bool IsStale(const CNode* node) const;
    // Whether the cached picture still shows `primitive`: false without a
    // source; true for a source without a primitive or one that is no 3D
    // template (or reports no change); a changed template only while its
    // frame and field equal the stored stamps.
    bool IsCurrent(const CPrimitive* primitive) const;
    // Whether a template primitive reports that its picture changed. Until
    // 3D templates exist every template counts as changed, so its picture
    // is compared by its stamps.
    static bool TemplateReportsChange(const CPrimitive& primitive);

    // Adds colour attachment `index` (1 to 7), a texture when the object's
    // colour is one, while the object is bound; false when it cannot be
    // added or leaves the object incomplete.
    bool AddColourAttachment(int32_t index);

    // Binds for `target` and pushes the object on this thread's stack; false
    // (nothing bound) without an object or a current context.
    bool Bind(GLenum target = GL_FRAMEBUFFER);
    // Nothing unless the object is on top of this thread's stack.
    void Unbind();
    bool IsBound() const;
    GLenum GetBoundTarget() const { return m_boundTarget; }
    // The number of bindings this thread holds (of any object).
    static size_t BindingDepth();

    // Copies the multisampled picture into the companion (nothing without one).
    void Resolve();
    // Reads a rectangle of `readBuffer` (GL_COLOR_ATTACHMENT0 ...) into
    // `pixels`, resolving a multisampled object first. False when nothing
    // could be read.
    bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, GLenum format, void* pixels,
                    GLenum readBuffer = GL_COLOR_ATTACHMENT0);
    // The whole colour picture as RGBA, top row first.
    bool Read(Image* image);

    // Binds the colour texture of the end of the companion chain (wrap and
    // filter set when above 0); false when the attachment is no texture.
    bool BindTexture(GLint wrap, GLint filter, GLenum point = GL_COLOR_ATTACHMENT0);
    void UnbindTexture();
    // Draws the colour texture over the whole viewport, 1:1.
    void DrawAttachment(GLenum point = GL_COLOR_ATTACHMENT0);
    // Uses (true) or stops using (false) the process's un-premultiply
    // program (CUnpremultiplyProgram), so that a premultiplied attachment is
    // drawn as straight colour; false when the program cannot be used.
    static bool EnableUnpremultiply(bool on);

private:
    // Logs and clears the errors earlier GL calls left pending.
    void ClearPendingErrors() const;
    struct Entries;
    static const Entries* GL();
    bool Refuse(const char* text);
    bool CreateCompanion(uint32_t flags);
    // The first colour attachment as a texture, in the order the flags ask.
    bool AttachColourTexture(uint32_t flags);
    bool AttachRenderbuffer(GLenum point);
    bool AttachTexture(GLenum point, GLint internalFormat, GLenum format, GLenum type);
    bool AttachPackedDepthStencil();
    bool CheckStatus();
    GLuint MakeRenderbuffer(GLenum format);
    GLuint MakeTexture(GLint internalFormat, GLenum format, GLenum type);
    bool IsColourPoint(GLenum point) const;
    const CFrameBufferObject* ChainEnd() const;

    QString m_displayName;
    std::unique_ptr<CFrameBufferObject> m_companion;
    std::map<GLenum, Attachment> m_attachments;
    GLenum m_resolvePoint = 0; // 0: every colour attachment
    int32_t m_rect[4] = {-1, -1, -1, -1};
    GLenum m_boundTarget = 0;
    GLenum m_textureTarget = GL_TEXTURE_2D;
    GLenum m_depthFormat = 0;
    GLenum m_stencilFormat = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    GLuint m_name = 0;
    int32_t m_colourSamples = 0;
    uint32_t m_flags = 0;
    uint64_t m_owner = 0; // the context that made m_name
    int32_t m_tag = 0;
    CNode* m_source = nullptr; // holds a reference while set
    std::array<int32_t, 2> m_stamps{-1, -1};
};

} // namespace orvia
