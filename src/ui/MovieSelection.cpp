#include "ui/MovieSelection.h"

#include "objects2d/XmpWriter.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace orvia::ui {

QString MovieSelection::CheckFrames(int32_t frameCount) const
{
    if (last <= first)
        return QStringLiteral("Last Frame is invalid");
    if (frameCount > 0 && first >= frameCount)
        return QStringLiteral("First Frame is invalid");
    if (frameCount > 0 && last >= frameCount)
        return QStringLiteral("Last Frame is invalid");
    if (loopTo < 0 || loopTo > last)
        return QStringLiteral("Loop-To Frame is invalid");
    return QString();
}

int32_t MovieSelection::Length() const
{
    const int32_t length = last - first;
    return loop ? std::max(length, last - loopTo) : length;
}

int32_t MovieSelection::Longest(double movieRate)
{
    return static_cast<int32_t>(movieRate * kLongestSeconds);
}

QString MovieSelection::LimitLength(double movieRate)
{
    const int32_t longest = Longest(movieRate);
    const int32_t length = Length();
    if (longest <= 0 || length <= longest)
        return QString();
    const double seconds = movieRate > 0.0 ? length / movieRate : 0.0;
    QString text = QString::asprintf("You have selected %.2f seconds (%d frames).\nMovie clip selection length is limited "
                                     "to %.2f seconds (%d frames).",
                                     seconds, length, kLongestSeconds, longest);
    text += QStringLiteral("\nOrvia will now modify the selection lengths made.");
    if (last - first > longest)
        last = first + longest;
    if (loop && last - loopTo > longest)
        loopTo = last - longest;
    return text;
}

int32_t AudioOnlyFrameCount(double outputFrameRate, int64_t samples, int32_t sampleRate)
{
    if (samples <= 0 || sampleRate <= 0 || !(outputFrameRate > 0.0))
        return 0;
    return static_cast<int32_t>(std::ceil(std::ceil(outputFrameRate) * static_cast<double>(samples) / sampleRate));
}

int32_t FieldModeFromXmp(const QString& path)
{
    CLogger& log = CLogger::Instance();
    const QByteArray name = path.toUtf8();
    log.Log(1, "Movies", "Extracting Interlaced State for %s", name.constData());
    try {
        XmpWriter xmp;
        if (!xmp.ReadFile(name.toStdString())) {
            log.Log(7, "Movies", "Could not open %s to extract interlaced state", name.constData());
            return -1;
        }
        const int32_t order = xmp.GetFieldOrder();
        xmp.CloseFile();
        return order;
    } catch (const std::exception& error) {
        log.Log(7, "Movies", "Exception extracting State for %s: %s", name.constData(), error.what());
        return -1;
    }
}

} // namespace orvia::ui
