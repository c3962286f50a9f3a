#include "ui/controls/TimeCode.h"

#include "core/types/TimeCodeValue.h"

#include <QLineEdit>
#include <QStringList>

#include <cmath>

namespace orvia::ui {

namespace {

constexpr float kDefaultRate = 29.97f;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kMinutesPerHour = 60;
constexpr int32_t kFieldsOfATimeCode = 4;

enum TimeCodeDispid : DISPID {
    kTcShortForm = 1,
    kTcFrames = 2,
    kTcFlag = 3,
    kTcFrameRate = 4,
    kTcHours = 5,
    kTcFramesPart = 6,
    kTcEnable = 7,
    kTcSetFrames = 8,
    kTcSetFramesAtRate = 9,
};

} // namespace

CTimeCode::CTimeCode(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, kMostFrames);
    ApplyFrameRate(kDefaultRate);
}

void CTimeCode::ApplyFrameRate(float framesPerSecond)
{
    m_framesPerSecond = framesPerSecond;
    const long rounded = std::lround(framesPerSecond);
    m_rate = rounded >= 1 ? static_cast<int32_t>(rounded) : 1;
    // The shown text follows the new rate.
    lineEdit()->setText(textFromValue(value()));
}

Variant CTimeCode::GetControlProperty(DISPID id) const
{
    switch (id) {
    case kTcShortForm: return Variant::FromI2(m_shortForm ? 1 : 0);
    case kTcFrames: return Variant::FromI4(value());
    case kTcFlag: return Variant::FromI2(m_flag);
    case kTcFrameRate: return Variant::FromR4(m_framesPerSecond);
    case kDispidEnabled: return Variant::FromBool(isEnabled());
    default: return Variant();
    }
}

bool CTimeCode::SetControlProperty(DISPID id, const Variant& value)
{
    const double number = ControlNumber(value);
    switch (id) {
    case kTcShortForm:
        m_shortForm = number != 0;
        lineEdit()->setText(textFromValue(this->value()));
        return true;
    case kTcFrames: setValue(static_cast<int>(number)); return true;
    case kTcFlag: m_flag = static_cast<int16_t>(number); return true;
    case kTcFrameRate: ApplyFrameRate(static_cast<float>(number)); return true;
    case kDispidEnabled: setEnabled(number != 0); return true;
    default: return false;
    }
}

Variant CTimeCode::InvokeControlMethod(DISPID id, const std::vector<Variant>& arguments)
{
    const double first = ControlNumber(ControlArgument(arguments, 0));
    const TimeCodeValue code{0, m_rate, value()};
    switch (id) {
    case kTcHours: return Variant::FromI2(static_cast<int16_t>(code.GetHours()));
    case kTcFramesPart: return Variant::FromI2(static_cast<int16_t>(code.GetFrames()));
    case kTcEnable:
        setEnabled(first != 0);
        SetControlProperty(kDispidEnabled, Variant::FromBool(first != 0));
        return Variant();
    case kTcSetFrames: setValue(static_cast<int>(first)); return Variant();
    case kTcSetFramesAtRate:
        ApplyFrameRate(static_cast<float>(ControlNumber(ControlArgument(arguments, 1))));
        setValue(static_cast<int>(first));
        return Variant();
    default: return Variant();
    }
}

QString CTimeCode::Text(int32_t frames) const
{
    if (!m_shortForm)
        return FramesToText(frames, m_rate);
    return QString::fromStdString(FormatTimeCode(TimeCodeValue{0, m_rate, frames}, true));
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
    return Text(value);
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
