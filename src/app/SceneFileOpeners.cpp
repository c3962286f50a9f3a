#include "app/SceneFileOpeners.h"

#include "models3d/fbx/FBXParser.h"
#include "platform/log/PendingSubsystem.h"

namespace orvia {

IFileOpeners::Opened CSceneFileOpeners::Open(FileKind kind, const QString& path)
{
    Opened opened;
    if (kind == FileKind::FbxScene) {
        CFBXParser parser(path.toStdString());
        parser.Import();
        opened.done = parser.IsFinished();
        return opened;
    }
    PendingSubsystem(kind == FileKind::Html ? "HTML browser" : FileKindName(kind), "OpenFileByType");
    return opened;
}

} // namespace orvia
