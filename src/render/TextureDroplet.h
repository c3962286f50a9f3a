#pragma once

// TextureDroplet: one entry of the texture pool: the record the objects copy
// (TexData: pixels, texture-name pointer, alpha-border frame, names,
// parameters), its description (TexInfo: sizes, flag word, texture name and
// target), and what the pool keeps beside them: the picture it was made from
// (shared with the pool's other entries of the same picture), the reference
// counts and the GL texture.
//
// The counts are atomic words: objects that hand the texture on to a further
// surface add to nRefCount themselves. Everything else of an entry changes
// under the pool's lock (CTextureManager), which also guards the pool's maps.
//
// The entry owns its texture name; the pool deletes the texture before it
// destroys the entry.

#include "render/TexData.h"
#include "render/TexInfo.h"
#include "render/TextureUploader.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CPixelFrame;

namespace orvia {
class PooledImage;
}

class TextureDroplet : public TexData, public TexInfo
{
public:
    // An entry for `name` under the key flags and parameters, holding
    // `image` (not yet uploaded: texture name 0).
    TextureDroplet(const QString& name, uint32_t keyFlags, const TexParams& params,
                   std::shared_ptr<orvia::PooledImage> image);
    ~TextureDroplet() override;
    TextureDroplet(const TextureDroplet&) = delete;
    TextureDroplet& operator=(const TextureDroplet&) = delete;

    // Makes the entry one whose texture its owner fills (a movie's frames):
    // it has no picture, the pool never uploads or deletes its texture, and
    // its description carries `describedFlags` (pixel order, row order,
    // depth, exact size).
    void MakeOwnerFilled(uint32_t describedFlags);
    bool IsOwnerFilled() const { return m_ownerFilled; }
    // The owner's texture and its size, after the owner's upload.
    void SetOwnerTexture(uint32_t textureName, int32_t textureWidth, int32_t textureHeight);

    // Uploads the entry's pixels into its texture again (making the texture
    // when it has none yet, and rescaling when the texture's size differs
    // from the picture) through the calling thread's GL(-1). Needs a context
    // current on the calling thread; false, with a log line, when the upload
    // fails.
    bool Upload();

    // Exchanges the alpha-border frame into the entry's pixels: the frame is
    // `frame` when given (the entry takes it), else the entry's own, else a
    // new one of the pixels' size; a frame of another size is replaced by a
    // new one after a log line. With `toggle` the entry's kTexAlphaBorder bit
    // is inverted. The pixels are made the entry's own first when other
    // entries share them. False when the entry has no 32-bit pixels.
    bool ApplyAlphaBorder(bool toggle, CPixelFrame* frame);

    // The picture the entry was made from (shared).
    const std::shared_ptr<orvia::PooledImage>& Image() const { return m_image; }
    // Takes another picture (a reloaded file): the record's pixel pointer
    // follows; the texture keeps its name and is uploaded again by Upload.
    void ReplaceImage(std::shared_ptr<orvia::PooledImage> image);

    uint32_t KeyFlags() const { return m_keyFlags; }
    const QString& Name() const { return strWideName; }
    // Whether a texture exists (uploaded at least once).
    bool IsUploaded() const { return m_texName != 0; }
    // The texture no longer matches the entry's parameters (they changed
    // while no context was current): the next request with one uploads again.
    void MarkStale() { m_stale = true; }
    bool IsStale() const { return m_stale; }
    // Gives up the texture name (the pool deletes it) and returns it; 0 for
    // an owner-filled entry, whose texture stays its owner's.
    uint32_t TakeTextureName();
    // The request flags the entry was made with, as the upload uses them.
    // Before the first upload, setting them plans the texture's layout with
    // what is known of the driver.
    uint32_t RequestFlags() const { return m_requestFlags; }
    void SetRequestFlags(uint32_t flags);
    // The layout of the last upload (or the planned one before it).
    const orvia::TextureLayout& Layout() const { return m_layout; }
    void SetLayout(const orvia::TextureLayout& layout);
    // The size the objects show the picture at (the picture's size unless a
    // caller that handed its pixels said otherwise).
    void SetDisplaySize(int32_t width, int32_t height);

    // Bytes held: the texture in GL, and the pixels in memory.
    uint64_t TextureBytes() const;
    uint64_t PixelBytes() const;

    // Objects using the texture, and mask objects among them.
    std::atomic<int32_t> nRefCount{0};
    std::atomic<int32_t> nMaskCount{0};

private:
    // Fills the description from the picture and the last layout.
    void Describe();
    // Makes the pixels the entry's own when other entries share them.
    bool OwnPixels();

    std::shared_ptr<orvia::PooledImage> m_image;
    std::unique_ptr<CPixelFrame> m_frame;
    uint32_t m_texName = 0;
    uint32_t m_keyFlags = 0;
    uint32_t m_requestFlags = 0;
    orvia::TextureLayout m_layout;
    int32_t m_displayWidth = 0;
    int32_t m_displayHeight = 0;
    bool m_alphaBorder = false;   // kTexAlphaBorder of the description
    bool m_stale = false;
    bool m_ownerFilled = false;
    uint32_t m_ownerFlags = 0;    // the description's flags of an owner-filled entry
};
