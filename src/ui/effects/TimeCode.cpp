#include "ui/effects/TimeCode.h"

#include <QLineEdit>
#include <QStringList>

#include <cmath>

namespace orvia::ui {

namespace {

constexpr float kDefaultRate = 29.97f;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kMinutesPerHour = 60;
constexpr int32_t kFieldsOfATimeCode = 4;

} // namespace

CTimeCode::CTimeCode(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, kMostFrames);
    SetFrameRate(kDefaultRate);
}

void CTimeCode::SetFrameRate(float framesPerSecond)
{
    const long rounded = std::lround(framesPerSecond);
    m_rate = rounded >= 1 ? static_cast<int32_t>(rounded) : 1;
    // The shown text follows the new rate.
    lineEdit()->setText(textFromValue(value()));
}

void CTimeCode::SetFrames(int32_t frames)
{
    setValue(frames);
}

QString CTimeCode::FramesToText(int32_t frames, int32_t rate)
{
    const int32_t perHour = rate * kSecondsPerMinute * kMinutesPerHour;
    const int32_t perMinute = rate * kSecondsPerMinute;
    const int32_t hours = frames / perHour;
    const int32_t minutes = frames % perHour / perMinute;
    const int32_t seconds = frames % perMinute / rate;
    const int32_t rest = frames % rate;
    return QString::asprintf("%02d:%02d:%02d:%02d", hours, minutes, seconds, rest);
}

bool CTimeCode::TextToFrames(const QString& text, int32_t rate, int32_t* frames)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.isEmpty() || parts.size() > kFieldsOfATimeCode)
        return false;
    // From the right: frames, seconds, minutes, hours.
    const int64_t scales[kFieldsOfATimeCode] = {1, rate, int64_t{rate} * kSecondsPerMinute,
                                                int64_t{rate} * kSecondsPerMinute * kMinutesPerHour};
    int64_t total = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int32_t field = parts[parts.size() - 1 - i].toInt(&ok);
        if (!ok || field < 0)
            return false;
        total += field * scales[i];
    }
    if (total > kMostFrames)
        return false;
    *frames = static_cast<int32_t>(total);
    return true;
}

QString CTimeCode::textFromValue(int value) const
{
    return FramesToText(value, m_rate);
}

int CTimeCode::valueFromText(const QString& text) const
{
    int32_t frames = 0;
    return TextToFrames(text, m_rate, &frames) ? frames : value();
}

QValidator::State CTimeCode::validate(QString& text, int& position) const
{
    (void)position;
    for (const QChar c : text) {
        if (!c.isDigit() && c != QLatin1Char(':'))
            return QValidator::Invalid;
    }
    int32_t frames = 0;
    return TextToFrames(text, m_rate, &frames) ? QValidator::Acceptable : QValidator::Intermediate;
}

} // namespace orvia::ui
