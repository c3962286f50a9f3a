// CAdvncdTextFX: the stored form of the two records and the ".tfx" file.

#include "effects/textfx/AdvncdTextFX.h"

#include "platform/archive/Archive.h"
#include "platform/prompt/PromptService.h"
#include "templates3d/textfx/TextFXPair.h"

namespace {

using Params = TextFXParams;

// The framework's message of the exception that stopped a file.
void ShowTextFXError(const QString& message)
{
    orvia::PromptRequest request;
    request.text = message;
    request.icon = orvia::PromptIcon::Error;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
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
        SetPhaseBlocks(&in, &out);
    }
}

bool CAdvncdTextFX::SerializeFile(const QString& path, bool load, Params* in, Params* out)
{
    if (!in || !out || path.isEmpty()) {
        return false;
    }
    TextFXPair pair(*in, *out);
    QString error;
    if (!(load ? pair.LoadFile(path, &error) : pair.SaveFile(path, &error))) {
        ShowTextFXError(error);
        return false;
    }
    if (load) {
        *in = pair.in;
        *out = pair.out;
    }
    return true;
}
