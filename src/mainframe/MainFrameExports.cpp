// The main frame's node-object files (".orn"): the canvas scene's nodes
// written for another message, and a node file merged into the scene.

#include "mainframe/MainFrame.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Exception.h"
#include "platform/archive/File.h"
#include "platform/log/Logger.h"
#include "scene/graph/NodeExportOption.h"
#include "scene/graph/SceneGraph.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// Puts the process-wide node-export option back however the export ends.
class NodeExportOptionScope
{
public:
    explicit NodeExportOptionScope(bool allTransformations) : m_previous(orvia::GetNodeExportAllTransformations())
    {
        orvia::SetNodeExportAllTransformations(allTransformations);
    }
    ~NodeExportOptionScope() { orvia::SetNodeExportAllTransformations(m_previous); }
    NodeExportOptionScope(const NodeExportOptionScope&) = delete;
    NodeExportOptionScope& operator=(const NodeExportOptionScope&) = delete;

private:
    bool m_previous;
};

// Writes the scene's nodes into `partPath`; the archive and the document
// see `finalPath` as the file's name.
bool WriteNodeFilePart(CSceneGraph& scene, const QString& partPath, const QString& finalPath)
{
    try {
        CFile file(partPath, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary | CFile::shareExclusive);
        file.SetFilePath(finalPath);
        CArchive ar(&file, CArchive::store);
        ar.m_strFileName = finalPath;
        if (!scene.StoreNodesToArchive(ar, CSceneGraph::kFromNodeFile))
            return false;
        ar.Close();
        // On the disk before the rename, so that a power cut leaves the old file or the new one.
        file.Flush();
        file.Close();
        return true;
    } catch (const CException& error) {
        CLogger::Instance().Log(7, "Main", "Cannot write node file %s: %s", finalPath.toUtf8().constData(),
                                error.GetErrorMessage().toUtf8().constData());
        return false;
    }
}

} // namespace

namespace orvia {

bool CMainFrame::ExportNodesToFile(const QString& path)
{
    CTimelineDoc* document = Document();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (path.isEmpty() || !scene)
        return false;
    const QFileInfo target(path);
    // A unique part file beside the destination, so that the final move
    // stays on one file system and replaces the old file in one step.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!part.open()) {
        CLogger::Instance().Log(7, "Main", "Cannot create node file %s: %s", path.toUtf8().constData(),
                                part.errorString().toUtf8().constData());
        return false;
    }
    part.close();
    // The file keeps the old one's permissions, or a message file's usual ones.
    part.setPermissions(target.exists() ? target.permissions()
                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ReadOther);
    const QString partPath = part.fileName();
    bool written = false;
    {
        const NodeExportOptionScope option(Preferences().Get(PrefInt::ExportAllTransitions) != 0);
        written = WriteNodeFilePart(*scene, partPath, target.absoluteFilePath());
    }
    if (!written)
        return false;
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) !=
        0) {
        CLogger::Instance().Log(7, "Main", "Cannot replace node file %s", path.toUtf8().constData());
        return false;
    }
    part.setAutoRemove(false);
    return true;
}

bool CMainFrame::ImportNodeObjects(const QString& path)
{
    CTimelineDoc* document = Document();
    return document && !path.isEmpty() && document->ImportNodeFile(path);
}

} // namespace orvia
