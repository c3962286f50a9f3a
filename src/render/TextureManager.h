#pragma once

// CTextureManager: the process-wide texture pool. Pictures become GL textures
// once and are shared by every object that shows them, in every context of
// the share group.
//
// Entries. An entry (TextureDroplet) is found by its image name, the key bits
// of the request's flag word (kTexKeyBits: pixel size, rectangle, exact size)
// and its sampling parameters (TexParams::operator==); MakeKey gives the
// decorated name that logs and the report show. Retrieving an entry adds a
// reference (unless the request holds kTexNoReference); releasing drops one,
// and at zero the texture is deleted and the entry removed (or, when the
// releaser keeps the pixels, left unreferenced until Purge()).
//
// Images. The pictures the entries are made from are read once per name
// (ImageFileReader: any ImageMagick format, layers of layered files as
// "<file>[<index>]") and kept in the pool's image table, so that entries with
// other parameters share the pixels; Purge(name) forgets a picture before a
// reload, Purge() drops pictures and entries nothing uses any more (after a
// message load); a picture also goes when the last entry made from it goes.
// Pictures handed to the pool by name (ramp pictures, see GetRampTexture)
// stand in for a file of that name.
// Names are stored Windows paths or local paths; they are
// resolved through the path service (case-insensitive look-up). A file that
// does not exist goes to the missing-image list (CMissingImageList).
//
// GL. Textures are made and deleted through GL(-1) of the calling thread when
// it has a context current; without one an entry keeps its pixels and is
// uploaded by the next request made with a context, and textures released
// without one wait in the deferred-deletion queue for the next thread that
// takes a context.
//
// Threads. Any thread may call any member. One lock (the pool lock) guards
// the entries, the image table and the scene name; files are decoded and new
// textures uploaded outside it, so a play thread that finds its texture is
// not held up by another thread's load. Lock order: the pool lock before the
// missing-image list's lock (the report reads the list); the pool never
// calls out to other code while it holds its lock, except GL(-1) and the
// deferred-deletion queue. Pointers the pool hands out (entries,
// pixel blocks, texture-name pointers) stay valid while the caller holds its
// reference.
//
// Failures (missing, unreadable, corrupt or oversized files) give the empty
// record and a log line on channel "Textures"; ImageFileReader::LastError()
// (CDib::M_sLastImageMagickErr) says why.

#include "render/TexData.h"
#include "render/TexInfo.h"
#include "render/TexParams.h"
#include "render/TextureFlags.h"
#include "core/types/AnchorInformation.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/Guarded.h"

#include <QHashFunctions> // std::hash<QString>, for the maps by name
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class CDib;
class CPrimitive;
class TextureDroplet;
struct PixelBlock;

namespace orvia {
struct MaterialLayerTexture;
class PooledImage;
class PromptService;
}

class CTextureManager
{
public:
    CTextureManager();
    // Deletes (or queues) every texture and frees every picture.
    ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    // The process's pool when none is installed (ServiceOrDefault<CTextureManager>()):
    // made on first use and never destroyed, so that threads may release
    // textures while the program ends.
    static CTextureManager* MakeProcessDefault();

    // The decorated name of an entry: the name, and "|0x.." with the key bits
    // of the flag word when there are any.
    static QString MakeKey(const QString& name, uint32_t flags);

    // ---- entries ----

    // The entry of the name, flags and parameters (null: the defaults),
    // made on first use from the DIB when one is given, else from the image
    // file; adds a reference unless the flags hold kTexNoReference. When the
    // request lacks kTexNoMipmaps and the entry was made with it, the entry's
    // mipmaps are generated and its bit cleared. *out receives a copy of the
    // entry's record; false, with *out empty and a log line, when the picture
    // cannot be had (also for an empty name and "[clear]").
    bool RetrieveTexture(TexData* out, const QString& name, uint32_t flags, const TexParams* params = nullptr,
                         const CDib* dib = nullptr);
    // The same with a narrow (Windows-1252) name.
    bool RetrieveTexture(TexData* out, const char* name, uint32_t flags, const TexParams* params = nullptr,
                         const CDib* dib = nullptr);
    // The record alone (empty when the picture cannot be had).
    TexData RetrieveTexture(const QString& name, uint32_t flags = 0, const TexParams* params = nullptr);

    // Drops one reference of the entry (and one mask use with `maskObject`).
    // At zero the texture is deleted and the entry removed, unless
    // `keepPixels`: then the entry stays, unreferenced, with its pixels until
    // Purge(). True when the pool held the entry (its pixels are the pool's:
    // the caller must not free them); false, with the log line "CANNOT FIND
    // %s to decrement", when it did not.
    bool Release(const QString& name, uint32_t flags, const TexParams* params = nullptr, bool keepPixels = false,
                 bool maskObject = false);
    bool Release(const char* name, uint32_t flags, const TexParams* params = nullptr, bool keepPixels = false,
                 bool maskObject = false);

    // The entry, or null; no reference is taken.
    TextureDroplet* FindTexture(const QString& name, uint32_t flags, const TexParams* params = nullptr);
    // A copy of the record of the entry of a narrow name with the default
    // parameters, without a reference; false when there is none.
    bool GetTextureByName(TexData* out, const char* name, uint32_t flags);

    // The description of the entry; false with *out cleared when there is
    // none. With kTexNoReference the size is the picture's as the file was
    // read last (after a Purge and FindImage, the new file's). A layer name
    // "<file>[<index>]" without an entry is described from the layer itself
    // (its size, offsets, transparency and name), reading the file when
    // needed.
    bool GetTexInfo(TexInfo* out, const QString& name, uint32_t flags, const TexParams* params);
    // The same with the default parameters.
    bool GetTexInfoDefault(TexInfo* out, const QString& name, uint32_t flags = 0);

    // Moves the caller's reference from the entry under the old parameters to
    // the one under the new: an entry already there takes the reference; an
    // entry that only the caller uses changes its parameters (and, with
    // `apply` and a context current, its texture at once); an entry that
    // others use too stays, and a new entry sharing its pixels is made. The
    // entry now holding the reference, or null when none was found under the
    // old parameters.
    TexData* Rekey(const QString& name, const TexParams& oldParams, const TexParams& newParams, bool apply = true,
                   uint32_t flags = 0);

    // Offers pixels under the name: when the pool has no entry of the name,
    // flags and parameters it takes the block (and frees it when the entry
    // goes) and answers true; the entry starts unreferenced, shown at width x
    // height (0: the block's size), rows bottom row first when `flip`. The
    // caller's own texture name is not used. False, the block untouched, when
    // an entry is there already or the block is empty.
    bool AddPixels(const QString& name, PixelBlock* block, uint32_t flags, uint32_t textureName, int32_t width,
                   int32_t height, const TexParams* params, bool flip);

    // Reads the file of the name again and uploads every entry of it with
    // these parameters anew (as a power-of-two mipmapped texture when the
    // minification filter uses mipmaps), then calls the repaint hook. False
    // when the file cannot be read or no entry uses it.
    bool ReloadTexture(const QString& name, bool rgbOrder, const TexParams* params = nullptr);

    // Drops one reference of every entry of the name made for one field
    // parity (0: the even field, 1: the odd field, whose entries carry
    // kTexOddField), whatever their parameters; an entry at zero is deleted.
    // Whether any entry was released.
    bool ReleaseFieldTextures(const QString& name, int32_t parity);

    // The pool's current record of the entry that holds the record's pixels
    // or texture name, without a reference; false when no entry does.
    bool FindRecord(TexData* out, const TexData& record);

    // ---- textures their owner fills ----
    //
    // A movie's frames are uploaded by its manager into a texture of its own;
    // the pool lists that texture under a name beginning with
    // kOwnerFilledTexturePrefix (TextureNames.h), with the default sampling
    // parameters. Such an entry holds no picture: the pool never uploads or
    // deletes its texture, and a request for such a name that has no entry
    // fails without reading a file or noting a missing image.

    // Registers the texture under the name and key bits of `flags` (made on
    // first use, shown at info's size) and adds a reference, which the owner
    // gives back with Release(name, flags). `flags` also gives the entry's
    // description (pixel order, row order, depth, exact size). *out receives
    // the entry's record: its texture-name pointer reads what the owner fills
    // in. False, *out empty, for a name without the prefix or when the entry
    // of that name and flags is a picture's.
    bool RegisterOwnerTexture(TexData* out, const QString& name, uint32_t flags, const TexInfo& info);
    // The owner's texture and its size after an upload; false when the pool
    // has no owner-filled entry of the name and flags.
    bool FillOwnerTexture(const QString& name, uint32_t flags, uint32_t textureName, int32_t textureWidth,
                          int32_t textureHeight);

    // ---- gradient (ramp) textures ----
    //
    // A ramp picture is a 512 x 512 bitmap drawn from twelve anchors and a
    // drawing case (CDib::CreateDibFromAnchor), kept under its gradated name
    // (CDib::GradatedName) in the pool's picture table; its texture is an
    // ordinary entry of that name, made from the picture. Equal ramps share
    // the picture and the texture.

    static constexpr int32_t kRampSize = 512;

    // The texture of the ramp with these parameters (null: the defaults):
    // the picture is found or drawn, the entry found or made from it, and a
    // reference added (flags kTexPicture; the caller releases with
    // Release(*name, kTexPicture, params)). *name receives the gradated name
    // (when given); *picture, when asked, the pool's picture (null when there
    // is none). False, *out empty, for null anchors, a drawing case outside 0
    // to 8, or when the picture or its entry cannot be made.
    bool GetRampTexture(TexData* out, QString* name, const TexParams* params, const AnchorInformation* anchors,
                        DrawingCasesDef drawingCase, std::shared_ptr<CDib>* picture = nullptr);
    // The gradient maker: the same under a name of the caller's choosing (the
    // gradated name when empty), without handing out the picture (which the
    // pool keeps under that name, replacing a picture kept there).
    bool MakeGradientTexture(TexData* out, const QString& name, const TexParams* params,
                             const AnchorInformation* anchors, DrawingCasesDef drawingCase);
    // The picture kept under a name, or null. The flags (kTexPicture from
    // callers) and parameters do not select among pictures: a name has one.
    std::shared_ptr<CDib> FindPicture(const QString& name, uint32_t flags = orvia::kTexPicture,
                                      const TexParams* params = nullptr) const;
    // Hands a picture (back) to the pool under a name, replacing the one kept
    // there; false for an empty name or an empty picture. A new entry of the
    // name is made from the kept picture (not from a file) until Purge()
    // drops pictures no entry is made from, or Purge(name).
    bool HandBackPicture(const QString& name, std::shared_ptr<CDib> picture,
                         uint32_t flags = orvia::kTexPicture, const TexParams* params = nullptr);
    size_t PictureCount() const;

    // ---- images ----

    // Whether the pool has (or can read) the picture of the name; with a
    // surface and channel (not -1) it is also known under "%s-{%d,%d}". The
    // owner is the object asking (the picture is shared by all).
    bool FindImage(const void* owner, const QString& name, int surface = -1, int channel = -1);
    // The image of a texture layer of a 3D object: the layer's surface is the
    // one on which the object's texture iteration (CPrimitive::GetNextTexture)
    // lists the layer (under the handle `listedAs`, the layer itself when
    // null), else the layer's group index + 1; the image is looked up under
    // the name, that surface and the layer's `position` (FindImage). The
    // parameters do not select images (a name has one picture). False for a
    // null layer or when the picture cannot be had.
    bool FindLayerImage(CPrimitive* primitive, const QString& name, const TexParams* params,
                        const orvia::MaterialLayerTexture* layer, int32_t position,
                        const void* listedAs = nullptr);
    // Takes a file for one texture of an object: the texture (a handle of the
    // object's texture iteration) is found among the textures of its surface,
    // and the picture is looked up under the file, that surface and the
    // texture's index on it (FindImage), ready for the object to load it.
    // `surface` is where the caller met the texture; the object's own answer
    // counts when they differ. False, with a log line, for an empty file, an
    // object that does not list the texture, or a picture that cannot be had.
    bool ReplaceTexture(CPrimitive* primitive, const QString& file, const void* texture, int32_t surface);
    // The same with a narrow (Windows-1252) file name.
    bool LoadSurfaceTexture(CPrimitive* primitive, const char* file, const void* texture, int32_t surface);
    // Forgets the picture of a name (and its layers and surface names) so that
    // the next request reads the file again. True when it was known.
    bool Purge(const QString& name);
    // Drops unreferenced entries and the pictures no entry uses; how many
    // entries and pictures went.
    size_t Purge();
    // How many layers the file has as the pool reads it (1 for a plain
    // picture, 0 when it cannot be read). The load options are not needed.
    int GetLayerCount(const QString& path, uint32_t options = 0);
    // The XMP packet kept with the picture of an entry (or of a known
    // picture), empty when none.
    std::string GetXmp(const QString& name, uint32_t flags, const TexParams* params);
    // Gives the picture of the entry an XMP packet; false when there is none.
    bool SetXmp(const QString& name, uint32_t flags, const TexParams* params, const std::string& xmp);
    // A size x size thumbnail of the picture file (read into the pool), with
    // the picture's own size; null when it cannot be read.
    std::unique_ptr<CDib> GetThumbnailBitmap(const QString& path, int size, int* width, int* height);

    // ---- messages and missing images ----

    // The scene read last, for the missing-image report ("Untitled" when empty).
    void NoteSceneRead(const QString& sceneName);
    QString LastSceneName() const;
    void ClearMissingImages();
    // Shows the missing-image list for the scene (empty: the one read last)
    // when it is not empty; whether it showed anything.
    bool ReportMissingImages(const QString& sceneName = QString(), orvia::PromptService* prompts = nullptr);

    // The item the plug-in texture source works for (its scene elements'
    // serial number, -1 for none).
    void SetCurrentItem(int32_t item) { m_nCurrentItem.store(item); }
    int32_t CurrentItem() const { return m_nCurrentItem.load(); }

    // ---- accounting and the report ----

    size_t EntryCount() const;
    size_t ImageCount() const;
    // GL bytes of the textures, and bytes of the pixels kept in memory (each
    // picture once).
    uint64_t TextureBytes() const;
    uint64_t PixelBytes() const;

    // Writes the texture report file (docs/formats/texture-report.md): the
    // entries, the pictures and the missing images. With a non-zero flag the
    // lines also go to the log. False when the file cannot be written.
    bool WriteReport(int flag = 0);
    // The report file: the log folder's "TextureReport.txt" unless set.
    void SetReportPath(const std::string& path);
    std::string ReportPath() const;

    // Called after ReloadTexture, so that the canvas view repaints.
    void SetRepaintHook(std::function<void()> hook);

private:
    using Entries = std::vector<std::unique_ptr<TextureDroplet>>;

    // Under the pool lock.
    TextureDroplet* FindLocked(const QString& name, uint32_t keyBits, const TexParams& params) const;
    void HitLocked(TextureDroplet* droplet, uint32_t flags);
    void DropLocked(TextureDroplet* droplet, bool keepPixels, bool maskObject);
    // Removes the entry, and its picture from the table when no other entry
    // uses it; how many table names went.
    size_t RemoveLocked(const TextureDroplet* droplet);
    std::shared_ptr<orvia::PooledImage> KnownImageLocked(const QString& name) const;
    std::string ReportTextLocked() const;
    uint64_t PixelBytesLocked() const;

    // The picture of a name: the image table's, or read from the file (taken
    // into the table). Null after a log line when it cannot be had.
    std::shared_ptr<orvia::PooledImage> ObtainImage(const QString& name);
    // Uploads a new entry when the calling thread has a context.
    static void UploadIfCurrent(TextureDroplet* droplet);

    mutable std::mutex m_poolLock;  // guards m_entries, m_images, m_pictures, m_lastScene, m_reportPath
    std::unordered_map<QString, Entries> m_entries;   // by image name
    std::unordered_map<QString, std::shared_ptr<orvia::PooledImage>> m_images;  // by image name
    std::unordered_map<QString, std::shared_ptr<CDib>> m_pictures;  // ramp pictures by gradated name
    QString m_lastScene;
    std::string m_reportPath;

    // What repaints the views after a reload (any thread sets or reads it).
    orvia::Guarded<std::function<void()>> m_repaintHook;

    std::atomic<int32_t> m_nCurrentItem{-1};
};
