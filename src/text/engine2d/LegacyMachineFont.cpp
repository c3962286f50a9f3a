#include "text/engine2d/LegacyMachineFont.h"

#include "text/ports/LegacyFontTable.h"

#include <QRegularExpression>

namespace orvia {

bool IsVaranoxFont(const LOGFONTA& font)
{
    return font.lfCharSet == kLegacyMachineFontCharSet && font.lfOutPrecision == kLegacyMachineFontPrecision;
}

bool IsLegacyMachineFontLoaded(const ILegacyFontTable* table, const QString& name)
{
    if (!table || name.isEmpty())
        return false;
    static const QRegularExpression slotPattern(QStringLiteral("\\((\\d+)\\)"));
    const QRegularExpressionMatch slot = slotPattern.match(name);
    if (slot.hasMatch()) {
        bool number = false;
        const int32_t index = slot.captured(1).toInt(&number);
        return number && ILegacyFontTable::IsValidFontIndex(index) && table->IsFontSlotLoaded(index);
    }
    for (int32_t index = 0; index < ILegacyFontTable::kFontCount; ++index) {
        const QString loaded = table->FontName(index);
        // The first slot of that name decides: a font that could not be
        // read keeps its name but is not loaded.
        if (!loaded.isEmpty() && loaded.compare(name, Qt::CaseInsensitive) == 0)
            return table->IsFontSlotLoaded(index);
    }
    return false;
}

} // namespace orvia
