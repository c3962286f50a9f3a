// The movie object's own link kinds, set and cleared as a whole (the
// canvas view's "Disable VL Fields" clears the remote-control kind; an
// embedded picture passes its own changes up to the movie). The embedded
// image carries the same values, so that what it stores and what the
// automation reads of it agree with the movie.

#include "media/movie/MoviePrimitive.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/DBLinkInfo.h"

namespace orvia {

namespace {

enum MovieLinkKind : int32_t {
    kMovieExternalUpdate = 1,
    kMovieRemoteUpdate = 2,
    kMovieDataLink = 3,
    kMovieListed = 4,
};

bool IsOwnLinkRequest(const CPrimitive* movie, const void* element, int32_t index)
{
    return (!element || element == movie) && index == 0;
}

} // namespace

bool CMoviePrimitive::SetElementFlagAll(void* element, int32_t index, int32_t kind)
{
    if (!IsOwnLinkRequest(this, element, index))
        return CPrimitive::SetElementFlagAll(element, index, kind);
    return ChangeOwnLink(kind, true);
}

bool CMoviePrimitive::ClearElementFlagAll(void* element, int32_t index, int32_t kind)
{
    if (!IsOwnLinkRequest(this, element, index))
        return CPrimitive::ClearElementFlagAll(element, index, kind);
    return ChangeOwnLink(kind, false);
}

bool CMoviePrimitive::ChangeOwnLink(int32_t kind, bool on)
{
    C2DObjectPrimitive* image = m_image.get();
    switch (kind) {
    case kMovieExternalUpdate:
    case kMovieRemoteUpdate: {
        int32_t& flag = kind == kMovieExternalUpdate ? m_textureFlag1 : m_textureFlag2;
        flag = on ? 1 : 0;
        // The image's own switch of the kind only: its other one stays.
        if (image) {
            const int32_t remote = kind == kMovieRemoteUpdate ? flag : image->GetRemoteUpdate();
            const int32_t external = kind == kMovieExternalUpdate ? flag : image->GetExternalUpdate();
            image->SetUpdateWords(remote, external, image->GetWordAfterUpdateFlags());
        }
        return true;
    }
    case kMovieDataLink:
        if (on)
            return true;
        m_linkValue = 0;
        if (::DBLinkInfo link; image && image->GetDataLink(&link)) {
            link.nOption = 0;
            image->SetDataLink(0, &link);
        }
        return true;
    case kMovieListed:
        SetShowInAltT(on);
        if (image)
            image->SetShowInAltT(on);
        return true;
    default:
        return false;
    }
}

} // namespace orvia
