#pragma once

// CMovieUpdateDiag: the "Media" page: the movie objects of the scene shown
// in Alt+T, each by its file; Apply has the canvas view replace each
// object's movie.

#include "xmltemplates/update/FileUpdateDiag.h"

namespace orvia::xmltemplates {

class CMovieUpdateDiag : public CFileUpdateDiag
{
public:
    explicit CMovieUpdateDiag(CTimelineDoc* document);

    void CollectEntries() override;
    void ApplyUpdates() override;
};

} // namespace orvia::xmltemplates
