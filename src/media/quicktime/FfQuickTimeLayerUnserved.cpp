// The QuickTime calls this system's layer does not serve: export of a movie
// to other kinds of file (the movie export components), atom containers
// and metadata. Nothing in the system calls them. Each answers unimpErr, as
// its code or as the movies error, leaves its out-parameters as they were,
// and gives null or 0 where it returns an object.

#include "media/quicktime/FfQuickTimeLayer.h"

namespace orvia::qt {

// ---- files and movie export ------------------------------------------------

OSErr CFfQuickTimeLayer::FSpCreate(const FSSpec*, OSType, OSType, int16_t)
{
    return Answer(unimpErr);
}

ComponentResult CFfQuickTimeLayer::MovieExportToFile(Movie, const FSSpec*)
{
    return Answer(unimpErr);
}

ComponentResult CFfQuickTimeLayer::MovieExportGetSettingsAsAtomContainer(ComponentInstance, QTAtomContainer*)
{
    return Answer(unimpErr);
}

ComponentResult CFfQuickTimeLayer::MovieExportSetSettingsFromAtomContainer(ComponentInstance, QTAtomContainer)
{
    return Answer(unimpErr);
}

// ---- atom containers ------------------------------------------------------

OSErr CFfQuickTimeLayer::QTDisposeAtomContainer(QTAtomContainer)
{
    return Answer(unimpErr);
}

QTAtom CFfQuickTimeLayer::QTFindChildByIndex(QTAtomContainer, QTAtom, OSType, int16_t, QTAtomID*)
{
    Answer(unimpErr);
    return 0;
}

OSErr CFfQuickTimeLayer::QTInsertChild(QTAtomContainer, QTAtom, OSType, QTAtomID, int16_t, int32_t, const void*,
                                       QTAtom*)
{
    return Answer(unimpErr);
}

OSErr CFfQuickTimeLayer::QTSetAtomData(QTAtomContainer, QTAtom, int32_t, const void*)
{
    return Answer(unimpErr);
}

// ---- metadata ----------------------------------------------------------------

OSErr CFfQuickTimeLayer::QTCopyMovieMetaData(Movie, Handle*)
{
    return Answer(unimpErr);
}

OSStatus CFfQuickTimeLayer::QTMetaDataGetNextItem(QTMetaDataRef, OSType, QTMetaDataItem, OSType, const uint8_t*,
                                                  uint32_t, QTMetaDataItem*)
{
    return Answer(unimpErr);
}

OSStatus CFfQuickTimeLayer::QTMetaDataGetItemValue(QTMetaDataRef, QTMetaDataItem, uint8_t*, uint32_t, uint32_t*)
{
    return Answer(unimpErr);
}

void CFfQuickTimeLayer::QTMetaDataRelease(QTMetaDataRef)
{
    Answer(unimpErr);
}

} // namespace orvia::qt
