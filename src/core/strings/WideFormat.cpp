#include "core/strings/WideFormat.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

namespace orvia {

namespace {

constexpr int kDigitPlaceholders = 9;
constexpr char16_t kQuestionMark = u'?';

// The argument number a placeholder character names; 0 for none.
int PlaceholderNumber(char16_t c)
{
    if (c >= u'1' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'Z')
        return kDigitPlaceholders + 1 + (c - u'A');
    return 0;
}

std::size_t Length(const char16_t* text)
{
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// Walks the template once; `emit` receives each run of the result.
template <typename Emit>
void Expand(const char16_t* templ, const char16_t* const* arguments, int count, Emit&& emit)
{
    for (const char16_t* p = templ; *p != 0; ++p) {
        if (*p != u'%' || p[1] == 0) {
            emit(p, 1);
            continue;
        }
        const int number = PlaceholderNumber(p[1]);
        if (number == 0) {
            emit(p, 2);
        } else if (number > count) {
            emit(&kQuestionMark, 1);
        } else if (const char16_t* argument = arguments[number - 1]) {
            emit(argument, Length(argument));
        }
        ++p;
    }
}

} // namespace

QString FormatWideStrings(const char16_t* templ, const char16_t* const* arguments, int count)
{
    if (!templ || (!arguments && count > 0))
        throw std::invalid_argument("FormatWideStrings: null template or arguments");
    std::size_t size = 0;
    Expand(templ, arguments, count, [&](const char16_t*, std::size_t n) { size += n; });
    QString out;
    out.reserve(static_cast<qsizetype>(size));
    Expand(templ, arguments, count, [&](const char16_t* chunk, std::size_t n) {
        out.append(QStringView(chunk, static_cast<qsizetype>(n)));
    });
    return out;
}

QString FormatWideStrings(const QString& templ, const QStringList& arguments)
{
    std::vector<const char16_t*> pointers;
    pointers.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QString& argument : arguments)
        pointers.push_back(argument.isNull() ? nullptr : reinterpret_cast<const char16_t*>(argument.utf16()));
    const QString text = templ.isNull() ? QString(QLatin1String("")) : templ;
    return FormatWideStrings(reinterpret_cast<const char16_t*>(text.utf16()), pointers.data(),
                             static_cast<int>(pointers.size()));
}

} // namespace orvia
