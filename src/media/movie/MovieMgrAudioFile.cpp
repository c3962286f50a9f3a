// CMovieMgr: the movie's sound saved to a file.

#include "media/movie/MovieMgr.h"

#include "media/decoders/grabbers/Grabber.h"
#include "media/export/WaveFile.h"
#include "platform/log/Logger.h"

namespace orvia {

HRESULT CMovieMgr::SaveAudioAs(const QString& path, QString* error)
{
    if (!m_grabber) {
        *error = QStringLiteral("No movie is loaded");
        return E_POINTER;
    }
    if (!m_grabber->HasAudio()) {
        *error = QStringLiteral("The movie has no sound to save");
        return E_FAIL;
    }
    // The sound extracted for playing stays where it is; one read only for
    // the file goes again once written.
    const bool held = m_grabber->GetAudioBlock() != nullptr;
    if (!held && Failed(m_grabber->ExtractAudio())) {
        *error = QStringLiteral("Could not extract audio from %1").arg(m_path);
        return E_FAIL;
    }
    const CAudioBlock* block = m_grabber->GetAudioBlock();
    const bool written = block && WriteWaveFile(path, *block, error);
    if (!held)
        m_grabber->FreeAudioBlock();
    if (!block)
        *error = QStringLiteral("Could not extract audio from %1").arg(m_path);
    if (!written) {
        CLogger::Instance().Log(7, "Movies", "%s", error->toUtf8().constData());
        return E_FAIL;
    }
    CLogger::Instance().Log(3, "Movies", "Saved the sound of %s to %s", m_path.toUtf8().constData(),
                            path.toUtf8().constData());
    return S_OK;
}

} // namespace orvia
