#pragma once

// LoadMovieForObject: the movie manager's block inside the stored form of
// an object that shows a movie (a 3D model's movie layer or its movie
// settings prototype). Storing writes the block of `slot`, which must hold a
// manager. Loading makes the manager for `owner` when `slot` holds none
// (with a texture of its own when `createTexture` is set), reads its block
// and opens the movie the block names. True when a movie is open after the
// load (always true when storing); a movie that does not open leaves the
// manager in the slot with its settings, so they are stored again.
//
// Archive errors leave as the archive's exceptions (a block of a later
// version: bad schema); the slot is left as it was when the read fails.

#include <memory>

class CArchive;
class CPrimitive;

namespace orvia {

class CMovieMgr;

bool LoadMovieForObject(CArchive& ar, CPrimitive* owner, std::unique_ptr<CMovieMgr>& slot,
                        bool createTexture = false);

} // namespace orvia
