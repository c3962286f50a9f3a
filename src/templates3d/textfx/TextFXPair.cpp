// TextFXPair: the stored form of an effect pair and the ".tfx" files.

#include "templates3d/textfx/TextFXPair.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/archive/WholeFile.h"
#include "templates3d/common/RecordIo.h"

#include <QFileInfo>

#include <functional>
#include <vector>

namespace {

// The one bound on the stored record size: a larger record is skipped
// through, never allocated.
constexpr uint32_t kTextFxMaxRecordSize = 1u << 16;

[[noreturn]] void RefuseTextFx(CArchive& ar, const QString& what)
{
    throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName, QStringLiteral("text effects: ") + what);
}

void ReadTextFxRecord(CArchive& ar, TextFXParams& record, uint32_t size)
{
    uint8_t bytes[TextFXParams::kRecordSize];
    const uint32_t kept = size < TextFXParams::kRecordSize ? size : static_cast<uint32_t>(TextFXParams::kRecordSize);
    if (ar.Read(bytes, kept) != kept)
        RefuseTextFx(ar, QStringLiteral("a record that ends early"));
    try {
        orvia::record::Skip(ar, size - kept);
    } catch (const CArchiveException&) {
        RefuseTextFx(ar, QStringLiteral("a record that ends early"));
    }
    record.FromBytes(bytes, kept);
    record.TerminateTexts();
}

} // namespace

TextFXPair::TextFXPair()
    : in(TextFXParams::Defaults()), out(TextFXParams::Defaults())
{
}

TextFXPair::TextFXPair(const TextFXParams& inRecord, const TextFXParams& outRecord)
    : in(inRecord), out(outRecord)
{
}

void TextFXPair::Store(CArchive& ar) const
{
    ar << kVersion << static_cast<uint32_t>(TextFXParams::kRecordSize);
    const auto inBytes = in.ToBytes();
    const auto outBytes = out.ToBytes();
    ar.Write(inBytes.data(), inBytes.size());
    ar.Write(outBytes.data(), outBytes.size());
}

void TextFXPair::Load(CArchive& ar)
{
    uint32_t version = 0;
    uint32_t size = 0;
    try {
        ar >> version;
        if (version <= kVersion)
            ar >> size;
    } catch (const CArchiveException& e) {
        if (e.m_cause != CArchiveException::endOfFile)
            throw;
        RefuseTextFx(ar, QStringLiteral("a pair that ends early"));
    }
    if (version > kVersion)
        RefuseTextFx(ar, QStringLiteral("version %1").arg(version));
    if (size > kTextFxMaxRecordSize)
        RefuseTextFx(ar, QStringLiteral("records of %1 bytes").arg(size));
    // Read over copies: a refused pair leaves this one as it was.
    TextFXPair loaded(in, out);
    ReadTextFxRecord(ar, loaded.in, size);
    ReadTextFxRecord(ar, loaded.out, size);
    *this = loaded;
}

bool TextFXPair::SaveFile(const QString& path, QString* error) const
{
    return UseFile(path, false, error, [this](CArchive& ar) { Store(ar); });
}

bool TextFXPair::LoadFile(const QString& path, QString* error)
{
    // Read into a copy: a refused file leaves the pair as it was.
    TextFXPair read(in, out);
    if (!UseFile(path, true, error, [&read](CArchive& ar) { read.Load(ar); }))
        return false;
    *this = read;
    return true;
}

bool TextFXPair::UseFile(const QString& path, bool load, QString* error, const std::function<void(CArchive&)>& use)
{
    // What went wrong in words of the file, then the framework's standard
    // message of the exception.
    QString what = load ? QStringLiteral("The text effect file %1 cannot be opened").arg(path)
                        : QStringLiteral("The text effect file %1 cannot be written").arg(path);
    const auto tell = [&](const CException& e) {
        if (error)
            *error = what + QLatin1Char('\n') + e.GetErrorMessage();
    };
    try {
        // Only a regular file of at most a megabyte is read: a device or a
        // pipe would never end.
        const QFileInfo info(path);
        if (load && info.exists() && (!info.isFile() || info.size() > kMaxFileBytes)) {
            what = QStringLiteral("%1 is not a text effect file").arg(path);
            throw CFileException(CFileException::invalidFile, 0, path);
        }
        if (!load) {
            // Stored into memory, then written whole: a failed save keeps the old file.
            CMemFile memory;
            CArchive ar(&memory, CArchive::store, kFileBuffer);
            ar.m_strFileName = path;
            use(ar);
            ar.Close();
            orvia::WriteWholeFile(path, memory);
            return true;
        }
        CFile file;
        CFileException opened;
        if (!file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary, &opened))
            throw opened;
        what = QStringLiteral("The text effect file %1 cannot be read").arg(path);
        CArchive ar(&file, CArchive::load, kFileBuffer);
        ar.m_strFileName = path;
        use(ar);
        ar.Close();
        file.Close();
        return true;
    } catch (const CFileException& e) {
        tell(e);
    } catch (const CArchiveException& e) {
        if (load)
            what = QStringLiteral("The text effect file %1 is damaged").arg(path);
        tell(e);
    }
    return false;
}
