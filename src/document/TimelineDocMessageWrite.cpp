// The canvas document's message written into a file that is already open
// (the toggle between messages, the transfer to another output), and Save
// As by a narrow path.

#include "document/TimelineDoc.h"

#include "core/strings/StringConversions.h"
#include "platform/archive/Archive.h"
#include "platform/archive/File.h"

void CTimelineDoc::WriteMessage(CFile& file, bool withProperties)
{
    CArchive ar(&file, CArchive::store);
    // A message file's archive carries its document; the reads of these
    // copies (ReadFromFile with erase) take them the same way.
    ar.m_pDocument = withProperties ? this : nullptr;
    Serialize(ar);
    if (withProperties)
        WritePluginPropertyBlock(ar, GetCurrentScene());
    ar.Close();
    // What an earlier, longer message left behind goes.
    file.SetLength(file.GetPosition());
}

bool CTimelineDoc::SaveMessageAs(const std::string& ansiPath)
{
    return SaveToPath(AnsiToWide(ansiPath), false);
}
