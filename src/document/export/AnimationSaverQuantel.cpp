// The export engine's writer of Quantel stills (".vpb", CMyVPB): one still
// a frame, the whole canvas as drawn (R, G, B and, with Save Alpha, A),
// named "<path><frame>.vpb" without leading zeros, or "<path>.vpb" for a
// one-frame range. The engine has sized the canvas to multiples of 8 by 4
// pixels already. The first still that cannot be written ends the export
// with "Save failed on file - <name>" (always shown: the still store's
// command reads what was written); the stills before it stay.

#include "document/export/AnimationSaver.h"

#include "document/export/ExportFrameLoop.h"
#include "platform/log/Logger.h"
#include "render/MyVPB.h"

#include <QFile>

namespace orvia {

namespace {

const QString kQuantelExtension = QStringLiteral("vpb");

QString QuantelStillName(const AnimationSaveParams& request, int32_t frame)
{
    if (request.startFrame == request.endFrame)
        return request.path + QLatin1Char('.') + kQuantelExtension;
    return request.path + QString::number(frame) + QLatin1Char('.') + kQuantelExtension;
}

} // namespace

bool CAnimationSaver::SaveQuantelStills(AnimationSaveParams request)
{
    request.extension = kQuantelExtension;
    CExportFrameLoop loop(m_scene, m_buffer, m_host, request);
    QString error;
    if (!loop.Begin(&error))
        return ReportExportError(request, error);
    const bool alpha = request.Has(AnimationSaveParams::kSaveAlpha);
    QString failed;
    const bool ok = loop.Run(QStringLiteral("Saving Frame %1"), CExportFrameLoop::FieldFrames::All,
                             [&](int32_t frame, uint8_t* rgba) {
                                 const QString name = QuantelStillName(request, frame);
                                 CMyVPB still;
                                 if (still.SaveToDisk(QFile::encodeName(name).toStdString(), rgba, alpha,
                                                      loop.Width(), loop.Height())
                                     != CMyVPB::kSaved) {
                                     CLogger::Instance().Log(7, "Main", "%s: %s", name.toUtf8().constData(),
                                                             still.LastError().c_str());
                                     failed = name;
                                     return false;
                                 }
                                 ++m_written;
                                 return true;
                             });
    if (!failed.isEmpty()) {
        m_error = QStringLiteral("Save failed on file - %1").arg(failed);
        if (m_host.messageBox)
            m_host.messageBox(m_error);
        return false;
    }
    if (!ok && loop.ReadFailed())
        return ReportExportError(request, QStringLiteral("A frame could not be read back"));
    return ok;
}

} // namespace orvia
