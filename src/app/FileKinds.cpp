#include "app/FileKinds.h"

#include <array>
#include <utility>

namespace orvia {

namespace {

constexpr std::array<std::pair<const char*, FileKind>, 16> kExtensions{{
    {"orv", FileKind::Message},       {"orm", FileKind::Message},      {"ply", FileKind::Playlist},
    {"cpl", FileKind::Playlist},      {"ccf", FileKind::ClipControl},  {"fbx", FileKind::FbxScene},
    {"dae", FileKind::ColladaScene},  {"kyf", FileKind::Keyframes},    {"orn", FileKind::NodeFile},
    {"htm", FileKind::Html},          {"html", FileKind::Html},        {"swf", FileKind::Flash},
    {"omx", FileKind::Macro},         {"saf", FileKind::SafeTitle},    {"reg", FileKind::Profile},
    {"orp", FileKind::Profile},
}};

} // namespace

FileKind FileKindOf(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1).toLower();
    if (name == QStringLiteral("squeezeback.ini"))
        return FileKind::Squeezeback;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return FileKind::Unknown;
    const QString extension = name.mid(dot + 1);
    for (const auto& [text, kind] : kExtensions) {
        if (extension == QLatin1String(text))
            return kind;
    }
    return FileKind::Unknown;
}

const char* FileKindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Message: return "message";
    case FileKind::Playlist: return "playlist";
    case FileKind::ClipControl: return "clip control file";
    case FileKind::FbxScene: return "FBX scene";
    case FileKind::ColladaScene: return "COLLADA scene";
    case FileKind::Keyframes: return "keyframe file";
    case FileKind::NodeFile: return "node file";
    case FileKind::Html: return "HTML page";
    case FileKind::Flash: return "Flash file";
    case FileKind::Macro: return "macro file";
    case FileKind::SafeTitle: return "safe-title file";
    case FileKind::Profile: return "user profile";
    case FileKind::Squeezeback: return "squeezeback settings";
    case FileKind::Unknown: break;
    }
    return "unknown";
}

} // namespace orvia
