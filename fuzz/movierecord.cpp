// Fuzz target: the movie object's record (the base primitive record, the
// movie manager's block of version 0 to 7, the attached image effect's kind,
// the texture flags, the data-link record and the image-switch word) as a
// message's node stream holds it. No movie opens: the grabber the target
// installs opens nothing, as for a message whose movie file is missing.
//
// Input: the archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException or CFileException, never
//   anything else; a manager block above version 7 is the bad-schema one;
// - a read movie maps any scene frame to a frame that is not negative;
// - a read record stores again, and from the second store on a record
//   reads back to the same bytes.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "media/movie/MoviePrimitive.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::unique_ptr<orvia::CGrabber> OpenNothing(const QString&, const QString&)
{
    return nullptr;
}

void Exercise(orvia::CMoviePrimitive& movie)
{
    const orvia::CMovieMgr& manager = movie.GetMovieMgr();
    for (int32_t frame : {-5, 0, 1, 99, 1 << 30})
        if (manager.GetMovieFrame(frame, 0, false) < 0 || manager.GetMovieFrame(frame, 2, true) < 0)
            Fail("a movie frame below 0 for scene frame %d", frame);
    if (movie.HasImage())
        Fail("a movie that did not open has a picture");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::CMovieMgr::SetGrabberMaker(&OpenNothing);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto movie = std::make_unique<orvia::CMoviePrimitive>();
    if (!orvia::fuzz::ReadRecord(*movie, std::span<const uint8_t>(data, size)))
        return 0;
    Exercise(*movie);
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(*movie);
    orvia::fuzz::CheckStoredRecordSettles(std::move(stored), [] { return std::make_unique<orvia::CMoviePrimitive>(); });
    return 0;
}
