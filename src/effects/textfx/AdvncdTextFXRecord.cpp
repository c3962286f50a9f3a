// CAdvncdTextFX: the stored form of the two records and the ".tfx" file.

#include "effects/textfx/AdvncdTextFX.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/prompt/PromptService.h"

#include <algorithm>
#include <vector>

namespace {

using Params = orvia::effects::TextFXParams;

// The archive buffer of a ".tfx" file.
constexpr size_t kTextFXFileBuffer = 4096;

void ReadTextFXRecord(CArchive& ar, Params& record, int32_t storedBytes)
{
    const auto kept = static_cast<size_t>(std::min(storedBytes, CAdvncdTextFX::kRecordBytes));
    if (ar.Read(&record, kept) != kept) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    // Whatever a newer record holds beyond 288 bytes is passed over.
    if (storedBytes > CAdvncdTextFX::kRecordBytes) {
        std::vector<uint8_t> skipped(static_cast<size_t>(storedBytes - CAdvncdTextFX::kRecordBytes));
        if (ar.Read(skipped.data(), skipped.size()) != skipped.size()) {
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
        }
    }
}

void ShowTextFXError(const CException& error)
{
    orvia::PromptRequest request;
    request.text = error.GetErrorMessage();
    request.icon = orvia::PromptIcon::Error;
    orvia::PromptService::Instance().Prompt(request);
}

} // namespace

void CAdvncdTextFX::SerializeRecords(CArchive& ar, Params& in, Params& out)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion << kRecordBytes;
        ar.Write(&in, sizeof in);
        ar.Write(&out, sizeof out);
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    const int32_t size = orvia::archive::ReadLong(ar);
    if (version > kStoredVersion || size < 0 ||
        (ar.BytesLeft() != UINT64_MAX && 2 * static_cast<uint64_t>(size) > ar.BytesLeft())) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    // Read into copies: a short record leaves both as they were.
    Params readIn = in;
    Params readOut = out;
    ReadTextFXRecord(ar, readIn, size);
    ReadTextFXRecord(ar, readOut, size);
    in = readIn;
    out = readOut;
}

void CAdvncdTextFX::Serialize(CArchive& ar)
{
    Params in;
    Params out;
    in.Reset();
    out.Reset();
    if (m_in) {
        in = *m_in;
    }
    if (m_out) {
        out = *m_out;
    }
    SerializeRecords(ar, in, out);
    if (ar.IsLoading()) {
        SetParams(&in, &out);
    }
}

bool CAdvncdTextFX::SerializeFile(const QString& path, bool load, Params* in, Params* out)
{
    if (!in || !out || path.isEmpty()) {
        return false;
    }
    try {
        CFile file;
        CFileException error;
        const uint32_t mode = load ? CFile::modeRead | CFile::shareExclusive | CFile::typeBinary
                                   : CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary;
        if (!file.Open(path, mode, &error)) {
            throw error;
        }
        CArchive ar(&file, load ? CArchive::load : CArchive::store, kTextFXFileBuffer);
        ar.m_strFileName = path;
        SerializeRecords(ar, *in, *out);
        ar.Close();
        file.Close();
        return true;
    } catch (const CFileException& e) {
        ShowTextFXError(e);
    } catch (const CArchiveException& e) {
        ShowTextFXError(e);
    }
    return false;
}
