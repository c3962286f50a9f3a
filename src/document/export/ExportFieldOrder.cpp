#include "document/export/ExportFieldOrder.h"

#include "objects2d/XmpWriter.h"
#include "platform/log/Logger.h"

#include <exception>

namespace orvia {

const char* ExportFieldOrder(const AnimationSaveParams& request)
{
    if (!request.Has(AnimationSaveParams::kFieldRender))
        return "Progressive";
    return request.Has(AnimationSaveParams::kInvertFields) ? "Upper" : "Lower";
}

void WriteExportFieldOrder(const QString& path, const char* order)
{
    const QByteArray name = path.toUtf8();
    try {
        XmpWriter xmp;
        if (!xmp.OpenFile(name.toStdString()))
            return;
        xmp.SetFieldOrder(order);
        if (!xmp.Save())
            CLogger::Instance().Log(7, "Movies", "%s cannot hold its field order", name.constData());
    } catch (const std::exception& error) {
        CLogger::Instance().Log(7, "Movies", "The field order of %s could not be written: %s", name.constData(),
                                error.what());
    }
}

} // namespace orvia
