// CAdvncdTextFX: the stored form of the two records and the ".tfx" file.

#include "effects/textfx/AdvncdTextFX.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/prompt/PromptService.h"
#include "templates3d/textfx/TextFXPair.h"

#include <QFileInfo>

namespace {

using Params = TextFXParams;

// The archive buffer of a ".tfx" file.
constexpr size_t kTextFXFileBuffer = 4096;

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
    TextFXPair pair(in, out);
    if (ar.IsStoring()) {
        pair.Store(ar);
        return;
    }
    // The pair reads into copies: a refused form leaves both as they were.
    pair.Load(ar);
    in = pair.in;
    out = pair.out;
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
        // Only a regular file of at most a megabyte is read, as the template
        // library reads them: a device or a pipe would never end.
        const QFileInfo info(path);
        if (load && info.exists() && (!info.isFile() || info.size() > TextFXPair::kMaxFileBytes)) {
            throw CFileException(CFileException::invalidFile, 0, path);
        }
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
