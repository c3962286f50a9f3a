#include "objects2d/PixelsPoolName.h"

#include <atomic>
#include <cstdint>

namespace orvia {

namespace {

// Marks the generation number that follows it; no stored path holds it.
const QString kPixelsMark = QStringLiteral("#pixels-");

std::atomic<uint64_t> g_nextPixelsGeneration{1};  // the next load's number, for all images

} // namespace

QString MakePixelsPoolName(const QString& source)
{
    const uint64_t generation = g_nextPixelsGeneration.fetch_add(1, std::memory_order_relaxed);
    return PixelsSourceName(source) + kPixelsMark + QString::number(generation);
}

QString PixelsSourceName(const QString& name)
{
    const qsizetype mark = name.lastIndexOf(kPixelsMark);
    if (mark < 0)
        return name;
    bool isNumber = false;
    name.mid(mark + kPixelsMark.size()).toULongLong(&isNumber);
    return isNumber ? name.left(mark) : name;
}

} // namespace orvia
