// Fuzz target: a user dictionary file of the spell checks ("*.u") as the
// spelling library reads it.

#include "FuzzSupport.h"

#include "ui/spelling/UserDictionaryFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList words = orvia::ui::ParseUserDictionary(bytes);
    for (const QString& word : words) {
        // Every word read is one a check can take, and stays on one line.
        if (word.isEmpty() || word.size() > orvia::ui::kLongestUserWord)
            orvia::fuzz::Fail("a word of %lld units was read", static_cast<long long>(word.size()));
        if (word.contains(QLatin1Char('\r')) || word.contains(QLatin1Char('\n')))
            orvia::fuzz::Fail("a word holds a line end");
    }
    return 0;
}
