#include "document/AnimationPasteText.h"

#include "scene/animation/AttributeIds.h"

namespace orvia {

PasteCommandText AnimationPasteText(const AnimationClipboardSummary* entry)
{
    if (!entry)
        return {QStringLiteral("Paste"), false};
    switch (entry->kind) {
    case 0:
        return {QStringLiteral("Paste Keyframe"), true};
    case 1:
        return {QStringLiteral("Paste %1 Attributes").arg(entry->count), entry->count != 0};
    case 2: {
        // A track of an attribute without a name cannot be pasted.
        const char* name = attr::SharedName(entry->attribute);
        return {QStringLiteral("Paste Timeline (%1)").arg(QString::fromLatin1(name ? name : "")), name != nullptr};
    }
    case 3:
        return {QStringLiteral("Paste Timeline"), true};
    case 4:
        return {QStringLiteral("Paste Node"), true};
    default:
        return {QStringLiteral("Paste"), true};
    }
}

} // namespace orvia
