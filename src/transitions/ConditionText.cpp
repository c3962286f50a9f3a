#include "transitions/ConditionText.h"

#include "platform/log/Logger.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace orvia::conditions {

QStringList SplitNameTokens(const QString& names)
{
    QStringList tokens = names.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& token : tokens) {
        token = token.trimmed();
    }
    return tokens;
}

bool ParseTemplateEntry(const QString& entry, QStringList* fields, QString* node)
{
    const qsizetype open = entry.indexOf(QLatin1Char('{'));
    const qsizetype close = entry.indexOf(QLatin1Char('}'));
    if (open < 0 || close < 0) {
        return false;
    }
    if (node) {
        *node = close > open ? entry.mid(open + 1, close - open - 1).trimmed() : QString();
    }
    if (fields) {
        fields->append(entry.left(open).trimmed());
    }
    return true;
}

const char* MatchKindName(int32_t kind)
{
    switch (kind) {
    case kMatchExact: return "Exact";
    case kMatchBeginsWith: return "Begins With";
    case kMatchEndsWith: return "Ends With";
    case kMatchContains: return "Contains";
    case kMatchDoesNotContain: return "Does Not Contain";
    default: return "";
    }
}

bool CompareWideStrings(int32_t kind, QString pattern, QString text)
{
    pattern = pattern.trimmed();
    text = text.trimmed();
    bool result = false;
    switch (kind) {
    case kMatchExact: result = text.compare(pattern, Qt::CaseInsensitive) == 0; break;
    case kMatchBeginsWith: result = text.startsWith(pattern, Qt::CaseInsensitive); break;
    case kMatchEndsWith: result = text.endsWith(pattern, Qt::CaseInsensitive); break;
    case kMatchContains:
        pattern = pattern.toLower();
        text = text.toLower();
        result = text.contains(pattern);
        break;
    case kMatchDoesNotContain:
        pattern = pattern.toLower();
        text = text.toLower();
        result = !text.contains(pattern);
        break;
    default: break;
    }
    Trace("CompareStrings(%s) Result: %s   -  on left: \"%s\"   right: \"%s\" ", MatchKindName(kind),
          TrueFalse(result), pattern.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    return result;
}

bool CompareStrings(int32_t kind, std::string pattern, std::string text)
{
    QString left = NarrowToText(pattern).trimmed();
    QString right = NarrowToText(text).trimmed();
    bool result = false;
    switch (kind) {
    case kMatchExact: result = right.compare(left, Qt::CaseInsensitive) == 0; break;
    case kMatchBeginsWith: result = right.startsWith(left, Qt::CaseInsensitive); break;
    case kMatchEndsWith: result = right.endsWith(left, Qt::CaseInsensitive); break;
    case kMatchContains:
        left = left.toLower();
        right = right.toLower();
        result = !left.isEmpty() && right.contains(left);
        break;
    case kMatchDoesNotContain:
        left = left.toLower();
        right = right.toLower();
        result = !right.contains(left);
        break;
    default: break;
    }
    Trace("CompareStrings(%s)  Result: %s    -    on left: \"%s\"   right: \"%s\" ", MatchKindName(kind),
          TrueFalse(result), left.toLocal8Bit().constData(), right.toLocal8Bit().constData());
    return result;
}

std::string ParenthesesAsBraces(std::string text)
{
    std::replace(text.begin(), text.end(), '(', '{');
    std::replace(text.begin(), text.end(), ')', '}');
    return text;
}

QString NarrowToText(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

void TraceConditionStart(const char* what, int32_t triggerMask)
{
    Trace("%s Condition Started :Trigger= Event:%s Network:%s Play:%s Read:%s Update:%s Testing:%s", what,
          TrueFalse(triggerMask & kTriggerEvent), TrueFalse(triggerMask & kTriggerNetwork),
          TrueFalse(triggerMask & kTriggerPlay), TrueFalse(triggerMask & kTriggerRead),
          TrueFalse(triggerMask & kTriggerUpdate), TrueFalse(triggerMask & kTriggerTesting));
}

void Trace(const char* format, ...)
{
    CLogger& logger = CLogger::Instance();
    if (!logger.IsEnabled()) {
        return;
    }
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    logger.Log(1, kTraceChannel, "%s", line);
}

} // namespace orvia::conditions
