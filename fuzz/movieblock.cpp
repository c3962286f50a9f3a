// Fuzz target: the movie manager's block alone (DWORD version, the path as
// 8-bit text before version 7 and wide text from it, the flags word, the in
// point, the out point and the loop-to frame), as movie objects and the
// movie slots of 3D objects store it.
//
// Input: the archive bytes of one block.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused block throws CArchiveException or CFileException, never
//   anything else; a version above 7 is refused with the bad-schema cause;
// - whatever range and flags were read, every scene frame maps to a movie
//   frame that is not negative (no division by a zero loop length);
// - a read block stores as version 7 and reads back to the same settings.

#include "FuzzSupport.h"

#include "media/movie/MovieMgr.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

// A grabber of 25 frames a second for the frame mapping.
class StillGrabber : public orvia::CGrabber
{
public:
    StillGrabber() : CGrabber(QStringLiteral("fuzz.mov"))
    {
        SetShape(16, 16, 32);
        SetFrameCount(100);
        SetFrameRate(25.0f);
    }
    const uint8_t* Fetch(int32_t) override { return nullptr; }
    bool Release(const uint8_t*) override { return true; }
};

std::unique_ptr<orvia::CGrabber> MakeStill(const QString&, const QString&)
{
    return std::make_unique<StillGrabber>();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::CMovieMgr::SetGrabberMaker(&MakeStill);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::CMovieMgr manager(false, nullptr);
    uint32_t version = 0;
    if (size >= 4)
        std::memcpy(&version, data, 4);
    try {
        CMemFile file(std::span<const uint8_t>(data, size));
        CArchive ar(&file, CArchive::load);
        manager.Serialize(ar);
        ar.Close();
    } catch (const CArchiveException& e) {
        if (size >= 4 && version > 7 && e.m_cause != CArchiveException::badSchema)
            Fail("version %u refused with cause %d", version, e.m_cause);
        return 0;
    } catch (const CFileException&) {
        return 0;
    }
    if (version > 7)
        Fail("version %u was read", version);
    const orvia::CMovieMgr::Settings read = manager.GetSettings();
    // The range keeps what was stored; the movie's own length only applies
    // once it opens.
    manager.LoadMovie(false, false, false);
    manager.SetSettings(read);
    for (int32_t frame : {-7, 0, 3, 250, 1 << 30})
        for (bool audio : {false, true})
            if (manager.GetMovieFrame(frame, 0, audio) < 0)
                Fail("a movie frame below 0 for scene frame %d", frame);
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        if (manager.Serialize(ar) != 7)
            Fail("a block stored as another version than 7");
        ar.Close();
    }
    const std::span<const uint8_t> stored = out.GetData();
    orvia::CMovieMgr again(false, nullptr);
    CMemFile in(stored);
    CArchive ar(&in, CArchive::load);
    again.Serialize(ar);
    ar.Close();
    if (again.GetFlags() != manager.GetFlags() || again.GetInPoint() != manager.GetInPoint() ||
        again.GetOutPoint() != manager.GetOutPoint() || again.GetLoopTo() != manager.GetLoopTo())
        Fail("a stored block read back to other settings");
    return 0;
}
