#pragma once

// orvia::FileKindOf: which part of the program opens a file, by its name.
// The kind comes from the file's extension (the text after the last dot of
// its last path component, compared without case), so that a folder named
// "old.orv" or "x.ply" does not make its files messages or playlists; the
// one name-based kind is the squeezeback settings file "squeezeback.ini".

#include <QString>

namespace orvia {

enum class FileKind {
    Message,      // ".orv", ".orm"
    Playlist,     // ".ply", ".cpl"
    ClipControl,  // ".ccf"
    FbxScene,     // ".fbx"
    ColladaScene, // ".dae"
    Keyframes,    // ".kyf"
    NodeFile,     // ".orn"
    Html,         // ".htm", ".html"
    Flash,        // ".swf"
    Macro,        // ".omx"
    SafeTitle,    // ".saf"
    Profile,      // ".reg", ".orp"
    Squeezeback,  // "squeezeback.ini"
    Unknown,
};

FileKind FileKindOf(const QString& path);
// The kind's name for log lines ("message", "playlist", ...).
const char* FileKindName(FileKind kind);

} // namespace orvia
