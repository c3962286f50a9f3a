// The canvas document's message written into a file that is already open
// (the toggle between messages, the transfer to another output), and Save
// As by a narrow path.

#include "document/TimelineDoc.h"

#include "core/strings/StringConversions.h"
#include "platform/archive/Archive.h"
#include "platform/archive/File.h"

// The message written into an open file from its position on (with
// `withProperties` the archive carries the document, as a message file's
// does), the file then cut where the message ends. Throws the archive's
// and the file's exceptions.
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

// Save As by a narrow (Windows-1252) path: the guarded save (the folder
// and read-only checks, the overwrite prompt); true when saved.
bool CTimelineDoc::SaveMessageAs(const std::string& ansiPath)
{
    return SaveToPath(AnsiToWide(ansiPath), false);
}
