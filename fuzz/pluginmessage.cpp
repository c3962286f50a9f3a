// Fuzz target: the header of a message file that belongs to a plug-in
// (orvia::ReadPluginMessageOwner, src/mainframe/PluginMessageHeader.h), as
// the main frame's read reads it before it hands the file to its plug-in.
//
// Input: the bytes of a message file.
//
// Checked besides crashes: a refused header throws CArchiveException
// endOfFile or genericException; an accepted one names an owner only when
// its kind word is 0x30A.

#include "FuzzSupport.h"

#include "mainframe/MessageFileKind.h"
#include "mainframe/PluginMessageHeader.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <span>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file{std::span<const uint8_t>(data, size)};
    try {
        CArchive ar(&file, CArchive::load);
        const QString owner = orvia::ReadPluginMessageOwner(ar);
        ar.Close();
        orvia::fuzz::Note("header read: owner \"%s\"", qPrintable(owner));
        const uint32_t kind = size >= 4 ? (uint32_t{data[2]} | uint32_t{data[3]} << 8) : 0;
        if (!owner.isEmpty() && kind != static_cast<uint32_t>(orvia::filekind::kPlugin))
            Fail("a header of kind 0x%X named the owner \"%s\"", kind, qPrintable(owner));
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("header refused: %s", e.what());
        if (e.m_cause != CArchiveException::endOfFile && e.m_cause != CArchiveException::genericException)
            Fail("a refused header threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
    }
    return 0;
}
