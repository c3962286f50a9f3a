// The plug-in host's part in opening and saving a message: the load-time
// property definitions around a read, the plug-in property block of a
// message file (read before the open, applied after the scene's objects,
// appended after a save) and of the in-memory copies.

#include "document/TimelineDoc.h"

#include "document/ports/PluginProperties.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Exception.h"
#include "platform/archive/File.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

void CTimelineDoc::ReadPluginProperties(const QString& path, CSceneGraph* scene)
{
    orvia::IPluginProperties* properties = orvia::Service<orvia::IPluginProperties>();
    if (!properties)
        return;
    // A block that cannot be read is reported; the message opens all the same.
    try {
        properties->ReadFromFile(path, scene);
    } catch (const CException& error) {
        QString text = error.GetErrorMessage();
        if (text.isEmpty())
            text = QStringLiteral("{Could not retrieve error message)");
        text.replace(QStringLiteral("an unnamed file"), path);
        ShowMessage(text);
    } catch (...) {
        ShowMessage(QStringLiteral("Error reading in KOVAlet properties"));
    }
}

void CTimelineDoc::ApplyPluginProperties(CSceneGraph* scene)
{
    if (orvia::IPluginProperties* properties = orvia::Service<orvia::IPluginProperties>())
        properties->ApplyProperties(scene);
}

// The block goes behind the message in memory; one that cannot be written
// is cut off again, so that the message is saved without it, as it reads.
void CTimelineDoc::AppendPluginProperties(CFile& message, CSceneGraph* scene)
{
    orvia::IPluginProperties* properties = orvia::Service<orvia::IPluginProperties>();
    if (!properties)
        return;
    const uint64_t messageEnd = message.GetLength();
    if (!properties->AppendTo(message, scene)) {
        CLogger::Instance().Log(7, "Main", "The plug-in properties could not be added to %s",
                                message.GetFilePath().toUtf8().constData());
        message.SetLength(messageEnd);
    }
}

void CTimelineDoc::WritePluginPropertyBlock(CArchive& ar, CSceneGraph* scene)
{
    if (orvia::IPluginProperties* properties = orvia::Service<orvia::IPluginProperties>())
        properties->WriteBlock(ar, scene);
}

void CTimelineDoc::ReadPluginPropertyBlock(CFile& file, CSceneGraph* scene)
{
    orvia::IPluginProperties* properties = orvia::Service<orvia::IPluginProperties>();
    if (!properties)
        return;
    properties->ReadBlock(file, scene);
    file.SeekToBegin();
}
