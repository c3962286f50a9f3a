#include "mainframe/SafeTitleFile.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/registry/AtomicFile.h"

namespace orvia {

namespace {

// Reads the version and the six values; throws the archive's exceptions.
SafeTitleFile::Values ReadSafeTitleValues(CArchive& archive)
{
    uint32_t version = 0;
    archive >> version;
    if (version > SafeTitleFile::kVersion)
        throw CArchiveException(CArchiveException::badSchema);
    SafeTitleFile::Values values{};
    for (float& value : values)
        archive >> value;
    return values;
}

std::optional<SafeTitleFile::Values> LoadSafeTitleValues(CFile& file, std::string* error)
{
    try {
        CArchive archive(&file, CArchive::load);
        const SafeTitleFile::Values values = ReadSafeTitleValues(archive);
        archive.Close();
        return values;
    } catch (const CArchiveException& e) {
        if (error)
            *error = e.m_cause == CArchiveException::badSchema ? "the file is of a newer version"
                                                               : std::string("the file is damaged: ") + e.what();
    } catch (const CFileException& e) {
        if (error)
            *error = e.what();
    }
    return std::nullopt;
}

} // namespace

std::optional<SafeTitleFile::Values> SafeTitleFile::Parse(std::span<const uint8_t> bytes, std::string* error)
{
    CMemFile file(bytes);
    return LoadSafeTitleValues(file, error);
}

std::optional<SafeTitleFile::Values> SafeTitleFile::Read(const QString& path, std::string* error)
{
    CFile file;
    CFileException reason;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &reason)) {
        if (error)
            *error = reason.what();
        return std::nullopt;
    }
    return LoadSafeTitleValues(file, error);
}

std::string SafeTitleFile::Encode(const Values& values)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << kVersion;
        for (const float value : values)
            archive << value;
        archive.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
}

bool SafeTitleFile::Write(const QString& path, const Values& values, std::string* error)
{
    return AtomicFile::Write(path.toStdString(), Encode(values), error);
}

} // namespace orvia
