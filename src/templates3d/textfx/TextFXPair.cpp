// TextFXPair: the stored form of an effect pair and the ".tfx" files.

#include "templates3d/textfx/TextFXPair.h"

#include "platform/archive/Archive.h"
#include "platform/archive/File.h"
#include "templates3d/common/RecordIo.h"

#include <QFileInfo>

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
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) {
        if (error)
            *error = QStringLiteral("The text effect file %1 cannot be written").arg(path);
        return false;
    }
    try {
        CArchive ar(&file, CArchive::store);
        Store(ar);
        ar.Close();
    } catch (const CArchiveException&) {
        if (error)
            *error = QStringLiteral("The text effect file %1 cannot be written").arg(path);
        return false;
    } catch (const CFileException&) {
        if (error)
            *error = QStringLiteral("The text effect file %1 cannot be written").arg(path);
        return false;
    }
    return true;
}

bool TextFXPair::LoadFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("%1 is not a text effect file").arg(path);
        return false;
    }
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        if (error)
            *error = QStringLiteral("The text effect file %1 cannot be opened").arg(path);
        return false;
    }
    try {
        CArchive ar(&file, CArchive::load);
        Load(ar);
    } catch (const CArchiveException&) {
        if (error)
            *error = QStringLiteral("The text effect file %1 is damaged").arg(path);
        return false;
    } catch (const CFileException&) {
        if (error)
            *error = QStringLiteral("The text effect file %1 cannot be read").arg(path);
        return false;
    }
    return true;
}
