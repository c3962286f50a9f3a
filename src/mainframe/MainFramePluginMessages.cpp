// CMainFrame: messages that belong to a plug-in. Only the file's header is
// read here (PluginMessageHeader.h); the owning plug-in reads the whole
// file itself.

#include "mainframe/MainFrame.h"

#include "mainframe/PluginMessageHeader.h"
#include "mainframe/ports/MainFramePlugins.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

namespace {

// The owner's ProgID of a plug-in message; empty when the file is none.
QString ReadOwnerProgID(const QString& path)
{
    CFile file(path, CFile::modeRead | CFile::typeBinary);
    CArchive ar(&file, CArchive::load);
    ar.m_strFileName = path;
    QString progId = ReadPluginMessageOwner(ar);
    ar.Close();
    return progId;
}

} // namespace

int32_t CMainFrame::ReadPluginMessage(const QString& path)
{
    QString progId;
    try {
        progId = ReadOwnerProgID(path);
    } catch (const CException& error) {
        CLogger::Instance().Log(3, "Main", "Plugin message %s not read: %s", path.toUtf8().constData(),
                                error.GetErrorMessage().toUtf8().constData());
        return IMainFramePlugins::kMessageNotRead;
    }
    if (progId.isEmpty())
        return IMainFramePlugins::kMessageNotRead;
    IMainFramePlugins* plugins = Service<IMainFramePlugins>();
    if (!plugins)
        return IMainFramePlugins::kNoPluginForMessage;
    return plugins->ReadPluginMessage(progId, path);
}

} // namespace orvia
