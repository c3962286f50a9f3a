#include "objects2d/clocks/TimerValue.h"

#include "objects2d/clocks/ClockTimerOwner.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace orvia {

namespace {

// Values are kept where the field arithmetic stays in int range.
constexpr double kLargestShown = 1.0e9;
// How close to the start value a value counts as the start value.
constexpr double kStartTolerance = 1.1920928955078125e-07;
// Hundredths are truncated, after this allowance for the binary error of
// the fraction (12.29 - 12 is 0.28999...).
constexpr double kFractionAllowance = 1.0e-6;

enum FieldArgument : int32_t {
    kHours = 1,
    kMinutesOfHour = 2,
    kTotalMinutes = 3,
    kSecondsOfMinute = 4,
    kTotalSeconds = 5,
    kFraction = 6,
};

// The process-wide last-digit generator of running timers with hundredths.
std::atomic<int32_t> g_lastDigit{0};
std::atomic<uint32_t> g_digitSeed{12345u};

int32_t NextRandomDigit()
{
    uint32_t seed = g_digitSeed.load(std::memory_order_relaxed) * 1103515245u + 12345u;
    g_digitSeed.store(seed, std::memory_order_relaxed);
    return static_cast<int32_t>((seed >> 16) % 10u);
}

int32_t RoundHalfAway(double value)
{
    return static_cast<int32_t>(value < 0.0 ? value - 0.5 : value + 0.5);
}

bool IsSeparator(char c)
{
    return c == ',' || c == '.' || c == '/' || c == ':' || c == ';';
}

// One field reference of a format: "%N$[flags][width][.precision]d".
struct FieldReference
{
    int32_t argument = 0;
    bool zeroFlag = false;
    bool leftFlag = false;
    int32_t width = -1;
    int32_t precision = -1;
    std::size_t length = 0;  // characters of the reference
};

int32_t ReadNumber(const std::string& text, std::size_t& pos, int32_t limit)
{
    int32_t value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = std::min(limit, value * 10 + (text[pos] - '0'));
        ++pos;
    }
    return value;
}

// Reads the reference at `start` (a "%"); false when it is not one of ours.
bool ReadReference(const std::string& format, std::size_t start, FieldReference* ref)
{
    std::size_t pos = start + 1;
    const std::size_t numberStart = pos;
    ref->argument = ReadNumber(format, pos, 99);
    if (pos == numberStart || pos >= format.size() || format[pos] != '$')
        return false;
    ++pos;
    while (pos < format.size() && (format[pos] == '0' || format[pos] == '-')) {
        (format[pos] == '0' ? ref->zeroFlag : ref->leftFlag) = true;
        ++pos;
    }
    if (pos < format.size() && std::isdigit(static_cast<unsigned char>(format[pos])))
        ref->width = ReadNumber(format, pos, 40);
    if (pos < format.size() && format[pos] == '.') {
        ++pos;
        ref->precision = ReadNumber(format, pos, 40);
    }
    if (pos >= format.size() || format[pos] != 'd' || ref->argument < kHours || ref->argument > kFraction)
        return false;
    ref->length = pos + 1 - start;
    return true;
}

// printf's "%[-][0][width][.precision]d" of one non-negative value.
std::string FormatInteger(int32_t value, const FieldReference& ref)
{
    std::string digits = (ref.precision == 0 && value == 0) ? std::string() : std::to_string(std::abs(value));
    if (ref.precision > 0 && static_cast<int32_t>(digits.size()) < ref.precision)
        digits.insert(0, static_cast<std::size_t>(ref.precision) - digits.size(), '0');
    if (value < 0)
        digits.insert(0, 1, '-');
    if (ref.width > static_cast<int32_t>(digits.size())) {
        const std::size_t pad = static_cast<std::size_t>(ref.width) - digits.size();
        if (ref.leftFlag)
            digits.append(pad, ' ');
        else
            digits.insert(0, pad, (ref.zeroFlag && ref.precision < 0) ? '0' : ' ');
    }
    return digits;
}

} // namespace

// The six numbers a timer's fields can show.
struct CTimerValue::FieldValues
{
    int32_t number[7] = {};
    int32_t hundredths = 0;
    // Value of the reference: the fraction is tenths at precision 1.
    int32_t For(const FieldReference& ref) const
    {
        if (ref.argument == kFraction)
            return ref.precision == 1 ? hundredths / 10 : hundredths;
        return number[ref.argument];
    }
};

CTimerValue::CTimerValue(IClockTimerOwner* owner) : CClockTimerValue(owner, std::make_unique<CTimerFormat>()) {}

double CTimerValue::Elapsed(double now) const
{
    return TimeOrNow(now) - m_reference;
}

void CTimerValue::NotifyOwner(double value)
{
    if (Owner())
        Owner()->FireDueNotifications(
            std::isfinite(value) ? static_cast<int32_t>(std::clamp(value * 1000.0, 0.0, 2147483647.0)) : 0);
}

void CTimerValue::Start(double referenceTime)
{
    m_reference = TimeOrNow(referenceTime);
}

void CTimerValue::Stop(double now)
{
    if (now != 0.0)
        Tick(now);
    m_base = m_current;
}

void CTimerValue::SetBaseValue(double value)
{
    // A value from outside (another message's timer) is kept where the
    // fields can show it.
    const double shown = std::isfinite(value) ? std::clamp(value, 0.0, kLargestShown) : 0.0;
    m_base = shown;
    m_current = shown;
}

void CTimerValue::Reset()
{
    m_base = m_start;
    m_current = m_start;
    if (Owner() && Owner()->IsRunning())
        Start(0.0);
}

std::string CTimerValue::FormatValue(bool update, bool fieldsOnly)
{
    const double maximum = GetMaximum();
    double current = 0.0;
    if (update) {
        current = Tick(0.0);
    } else {
        m_current = std::min(m_base, maximum);
        current = m_current;
    }
    if (!std::isfinite(current) || current < 0.0)
        current = 0.0;
    current = std::min(current, kLargestShown);
    double v = current;
    if (GetResolution() >= 1.0 && v != m_start) {
        v = std::floor(current);
        if (v > maximum)
            v = current;
    }
    FieldValues values;
    const int32_t seconds = static_cast<int32_t>(v);
    const double fraction = (v - seconds) * 100.0;
    values.hundredths = std::fabs(v - m_start) < kStartTolerance ? RoundHalfAway(fraction)
                                                                  : static_cast<int32_t>(fraction + kFractionAllowance);
    values.hundredths = std::clamp(values.hundredths, 0, 99);
    values.number[kHours] = seconds / 3600;
    values.number[kMinutesOfHour] = (seconds % 3600) / 60;
    values.number[kSecondsOfMinute] = seconds % 60;
    values.number[kTotalMinutes] = values.number[kMinutesOfHour] + 60 * values.number[kHours];
    values.number[kTotalSeconds] = values.number[kSecondsOfMinute] + 60 * values.number[kTotalMinutes];
    // A running timer animates the last digit of its hundredths, which no
    // output rate can show one by one.
    if (Owner() && Owner()->IsRunning() && !Owner()->IsAnimating()) {
        const int32_t digit = (g_lastDigit.load(std::memory_order_relaxed) + 7) % 10;
        g_lastDigit.store(digit, std::memory_order_relaxed);
        values.hundredths = 10 * (values.hundredths / 10) + digit;
    } else {
        g_lastDigit.store(NextRandomDigit(), std::memory_order_relaxed);
    }
    return FormatFields(fieldsOnly ? Format().GetLiteralFormat() : Format().GetOutputFormat(), values);
}

std::string CTimerValue::FormatFields(const std::string& format, const FieldValues& values) const
{
    std::string text;
    // At most four fields: held in place, as the text is made on every frame.
    std::array<FieldReference, 4> refs{};
    std::size_t fields = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        FieldReference ref;
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            text.push_back('%');
            ++i;
        } else if (format[i] == '%' && fields < refs.size() && ReadReference(format, i, &ref)) {
            refs[fields++] = ref;
            text += FormatInteger(values.For(ref), ref);
            i += ref.length - 1;
        } else {
            text.push_back(format[i]);
        }
    }
    // A suppressed first field: zero leading fields vanish and the first
    // non-zero one shows unpadded; later fields follow with their separator.
    if (fields == 0 || refs.front().precision != 0 || m_makingFieldText)
        return text;
    std::string shown;
    bool nonZeroSeen = false;
    for (std::size_t k = 0; k < fields; ++k) {
        const int32_t value = values.For(refs[k]);
        FieldReference plain;
        if (!nonZeroSeen && k + 1 < fields) {
            plain.precision = 0;
            shown += FormatInteger(value, plain);
        } else {
            const bool isFraction = refs[k].argument == kFraction;
            plain.precision = isFraction ? std::max(1, refs[k].precision) : 2;
            shown += (isFraction ? "." : ":") + FormatInteger(value, plain);
        }
        nonZeroSeen = nonZeroSeen || value != 0;
    }
    return shown;
}

std::string CTimerValue::GetFieldText()
{
    const double base = m_base;
    const double current = m_current;
    m_makingFieldText = true;
    m_base = m_start;
    const std::string text = FormatValue(false, true);
    m_makingFieldText = false;
    m_base = base;
    m_current = current;
    std::string kept;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        const bool keep = std::isdigit(static_cast<unsigned char>(c)) || IsSeparator(c)
            || (std::isspace(static_cast<unsigned char>(c)) && !kept.empty()
                && !std::isspace(static_cast<unsigned char>(kept.back())));
        if (keep)
            kept.push_back(c);
    }
    return kept;
}

int32_t CTimerValue::SetStartValue(const std::string& input)
{
    if (input.empty()) {
        m_start = GetDefaultStartValue();
        return 0;
    }
    // The scan pattern: separators and white space of the output format,
    // and one field per reference, read with its digit count as the width.
    struct ScanField { int32_t argument; int32_t digits; };
    std::vector<ScanField> fields;
    std::string pattern;  // 'd' marks a field, other characters match
    const std::string& format = Format().GetOutputFormat();
    for (std::size_t i = 0; i < format.size(); ++i) {
        FieldReference ref;
        const char c = format[i];
        if (c == '%' && ReadReference(format, i, &ref)) {
            const int32_t digits = ref.precision >= 0 ? ref.precision : std::max(0, ref.width);
            fields.push_back({ref.argument, digits});
            pattern.push_back('\x01');
            i += ref.length - 1;
        } else if (std::isspace(static_cast<unsigned char>(c)) || IsSeparator(c)) {
            pattern.push_back(c);
        }
    }
    int32_t number[7] = {};
    int32_t fractionDigits = 2;
    if (IsDown()) {
        for (const ScanField& field : fields) {
            if (field.argument == kHours)
                number[kMinutesOfHour] = number[kSecondsOfMinute] = 59;
            if (field.argument == kMinutesOfHour)
                number[kSecondsOfMinute] = 59;
        }
    }
    const std::string text = std::isdigit(static_cast<unsigned char>(input[0])) ? input : "0" + input;
    // At most four fields are read, as scanf would with four targets.
    std::size_t pos = 0;
    std::size_t read = 0;
    std::size_t fieldIndex = 0;
    for (char p : pattern) {
        if (fieldIndex >= 4)
            break;
        if (p == '\x01') {
            while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
                ++pos;
            const bool negative = pos < text.size() && text[pos] == '-';
            pos += negative ? 1 : 0;
            const int32_t width = fields[fieldIndex].digits > 0 ? fields[fieldIndex].digits : 9;
            const std::size_t digitsStart = pos;
            int64_t value = 0;
            while (pos < text.size() && pos - digitsStart < static_cast<std::size_t>(width)
                   && std::isdigit(static_cast<unsigned char>(text[pos])))
                value = value * 10 + (text[pos++] - '0');
            if (pos == digitsStart)
                break;
            if (negative)
                return -1;
            const ScanField& field = fields[fieldIndex++];
            number[field.argument] = static_cast<int32_t>(std::min<int64_t>(value, 1000000000));
            if (field.argument == kFraction)
                fractionDigits = field.digits;
            ++read;
        } else if (std::isspace(static_cast<unsigned char>(p))) {
            while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
                ++pos;
        } else if (pos < text.size() && text[pos] == p) {
            ++pos;
        } else {
            break;
        }
    }
    if (read < std::min<std::size_t>(fields.size(), 4))
        return -1;
    if (number[kMinutesOfHour] >= 60 || number[kSecondsOfMinute] >= 60)
        return -1;
    const double fraction = number[kFraction] / (fractionDigits == 1 ? 10.0 : 100.0);
    m_start = number[kHours] * 3600.0 + std::max(number[kMinutesOfHour], number[kTotalMinutes]) * 60.0
        + std::max(number[kSecondsOfMinute], number[kTotalSeconds]) + fraction;
    return 0;
}

void CTimerValue::Serialize(CArchive& ar)
{
    CClockTimerValue::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_start;
        return;
    }
    (void)archive::ReadDword(ar);
    m_start = archive::ReadDouble(ar);
    m_base = m_start;
    m_current = m_start;
}

} // namespace orvia
