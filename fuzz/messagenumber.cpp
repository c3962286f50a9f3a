// The message number of a file name (MessageNumberFromPath), from names as
// a remote command, a playlist line or a drop gives them. Promises checked:
// 1. the answer is -1 or a number from 0 to 2147483647, never a wrapped one;
// 2. a number is exactly what the file name's digits spell (names arrive
//    as UTF-8, as a command's or a playlist's text does).

#include "FuzzSupport.h"

#include "core/files/MessageNumber.h"

#include <QString>

using orvia::fuzz::Fail;

namespace {

// The file name's digits without folder and extension, spelled again from
// the number: leading zeros aside, they must be the same.
bool SpellsTheName(const QString& path, int32_t number)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == QLatin1Char('/') || path[i] == QLatin1Char('\\') || path[i] == QLatin1Char(':'))
            start = i + 1;
    }
    QString name = path.mid(start);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    while (name.size() > 1 && name.front() == QLatin1Char('0'))
        name.remove(0, 1);
    return name == QString::number(number);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int32_t number = orvia::MessageNumberFromPath(path);
    if (number < -1)
        Fail("number %d from a name", number);
    if (number >= 0 && !SpellsTheName(path, number))
        Fail("number %d is not what the name spells", number);
    return 0;
}
