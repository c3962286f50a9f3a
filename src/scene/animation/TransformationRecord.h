#pragma once

// CTransformationRecord: the stored form of one transformation inside node
// streams and message files (docs/formats/transformation.md). Versioned;
// the reader accepts only the versions it knows and refuses any other with
// the archive's bad-schema exception. Besides its own version it reads the
// version 7 of earlier versions of the system, stepping over the FBX
// animation block such a record may carry (ILegacyFbxAnimation).
//
// Keys are stored at frame resolution whatever the transformation's field
// mode. Not stored: the owner, the imported binding and the external source
// (live links that their importers make again), the play state and the
// inherited start values.

#include "scene/animation/Transformation.h"

#include <cstdint>

class CArchive;

class CTransformationRecord
{
public:
    // The version this program writes.
    // Version 2 added the touch hot spots after the links; version 1
    // records read with none.
    static constexpr uint32_t kVersion = 2;

    // Writes the frames of `range` (see CTransformation::FrameRange) as a
    // transformation starting at its first frame: keys before and after the
    // range are dropped, and a track that changes across a cut gets a key
    // there holding its value, so the stored part plays as it did.
    static void Store(const CTransformation& t, CArchive& ar, CTransformation::FrameRange range,
                      bool anotherFollows);
    // Reads one record into `t` (definition and keys; owner and bindings
    // stay, the play state is reset). Returns the another-follows flag. Bad
    // input throws CArchiveException (endOfFile for a short stream,
    // badSchema for an unknown version, genericException for values out of
    // range, badClass for a legacy FBX block that cannot be read here) and
    // `t` keeps what it had.
    static bool Load(CTransformation& t, CArchive& ar);
};
