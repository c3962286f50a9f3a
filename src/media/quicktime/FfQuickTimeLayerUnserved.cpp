// The QuickTime calls this system's layer does not serve: export to files
// and data references, movie creation and media edits, image compression
// and the standard compression settings, components, atom containers and
// metadata. Their users (the QuickTime movie object's exporter and metadata
// readers, the compression dialog) are not part of this system yet. Each
// answers unimpErr, as its code or as the movies error, leaves its
// out-parameters as they were, and gives null or 0 where it returns an
// object.

#include "media/quicktime/FfQuickTimeLayer.h"

namespace orvia::qt {

// ---- files and movies --------------------------------------------------

OSErr CFfQuickTimeLayer::FSpCreate(const FSSpec*, OSType, OSType, int16_t)
{
    return Answer(unimpErr);
}

OSErr CFfQuickTimeLayer::CreateMovieFile(const FSSpec*, OSType, int16_t, int32_t, int16_t*, Movie*)
{
    return Answer(unimpErr);
}

OSErr CFfQuickTimeLayer::AddMovieResource(Movie, int16_t, int16_t*, const char*)
{
    return Answer(unimpErr);
}

Movie CFfQuickTimeLayer::FlattenMovieData(Movie, int32_t, const FSSpec*, OSType, int16_t, int32_t)
{
    Answer(unimpErr);
    return nullptr;
}

Movie CFfQuickTimeLayer::FlattenMovieDataToDataRef(Movie, int32_t, Handle, OSType, OSType, int16_t, int32_t)
{
    Answer(unimpErr);
    return nullptr;
}

void CFfQuickTimeLayer::SetMovieTimeScale(Movie, TimeScale)
{
    // A decoded movie keeps the time scale of its video stream.
    Answer(unimpErr);
}

// ---- tracks and media edits --------------------------------------------

Track CFfQuickTimeLayer::NewMovieTrack(Movie, Fixed, Fixed, int16_t)
{
    Answer(unimpErr);
    return nullptr;
}

Media CFfQuickTimeLayer::NewTrackMedia(Track, OSType, TimeScale, Handle, OSType)
{
    Answer(unimpErr);
    return nullptr;
}

OSErr CFfQuickTimeLayer::BeginMediaEdits(Media)
{
    return Answer(unimpErr);
}

OSErr CFfQuickTimeLayer::EndMediaEdits(Media)
{
    return Answer(unimpErr);
}

OSErr CFfQuickTimeLayer::AddMediaSample(Media, Handle, int32_t, int32_t, TimeValue, Handle, int32_t, int16_t,
                                        TimeValue*)
{
    return Answer(unimpErr);
}

OSErr CFfQuickTimeLayer::InsertMediaIntoTrack(Track, TimeValue, TimeValue, TimeValue, Fixed)
{
    return Answer(unimpErr);
}

// ---- image compression and the standard compression settings -----------

OSErr CFfQuickTimeLayer::CompressImage(PixMapHandle, const Rect*, int32_t, OSType, Handle, Ptr)
{
    return Answer(unimpErr);
}

OSErr CFfQuickTimeLayer::GetCodecNameList(CodecNameSpecListPtr*, int16_t)
{
    return Answer(unimpErr);
}

OSErr CFfQuickTimeLayer::DisposeCodecNameList(CodecNameSpecListPtr)
{
    return Answer(unimpErr);
}

OSErr CFfQuickTimeLayer::GetMaxCompressionSize(PixMapHandle, const Rect*, int16_t, int32_t, OSType,
                                               ComponentInstance, int32_t*)
{
    return Answer(unimpErr);
}

ComponentResult CFfQuickTimeLayer::SCRequestSequenceSettings(ComponentInstance)
{
    return Answer(unimpErr);
}

ComponentResult CFfQuickTimeLayer::SCCompressImage(ComponentInstance, PixMapHandle, const Rect*, Handle*, Handle*)
{
    return Answer(unimpErr);
}

ComponentResult CFfQuickTimeLayer::SCGetInfo(ComponentInstance, OSType, void*)
{
    return Answer(unimpErr);
}

ComponentResult CFfQuickTimeLayer::SCSetInfo(ComponentInstance, OSType, void*)
{
    return Answer(unimpErr);
}

// ---- components and movie export ---------------------------------------

OSErr CFfQuickTimeLayer::OpenADefaultComponent(OSType, OSType, ComponentInstance*)
{
    return Answer(unimpErr);
}

OSErr CFfQuickTimeLayer::CloseComponent(ComponentInstance)
{
    return Answer(unimpErr);
}

ComponentResult CFfQuickTimeLayer::ComponentFunctionImplemented(ComponentInstance, int16_t)
{
    // Nothing is implemented by a component that cannot be opened.
    Answer(unimpErr);
    return 0;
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
