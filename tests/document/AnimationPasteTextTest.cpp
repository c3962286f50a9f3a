// The animation clipboard's paste command: its menu text by what the
// clipboard holds, and when it is enabled.

#include "document/AnimationPasteText.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

TEST(AnimationPasteText, TheTextNamesWhatTheClipboardHoldsAndEmptyEntriesDisableIt)
{
    const struct
    {
        const char* label;
        bool present;
        AnimationClipboardSummary entry;
        const char* text;
        bool enabled;
    } cases[] = {
        {"empty clipboard", false, {}, "Paste", false},
        {"one key value", true, {0, -1, 0}, "Paste Keyframe", true},
        {"keys of three attributes", true, {1, -1, 3}, "Paste 3 Attributes", true},
        {"keys of no attribute", true, {1, -1, 0}, "Paste 0 Attributes", false},
        {"a key track", true, {2, 0, 0}, "Paste Timeline (XPosition)", true},
        {"the spins' track", true, {2, 53, 0}, "Paste Timeline (QuaternionSpins)", true},
        {"a track without a name", true, {2, 54, 0}, "Paste Timeline ()", false},
        {"a transformation", true, {3, -1, 0}, "Paste Timeline", true},
        {"a node", true, {4, -1, 0}, "Paste Node", true},
        {"an unknown kind", true, {5, -1, 0}, "Paste", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const PasteCommandText paste = AnimationPasteText(c.present ? &c.entry : nullptr);
        EXPECT_EQ(paste.text, QString::fromLatin1(c.text));
        EXPECT_EQ(paste.enabled, c.enabled);
    }
}

} // namespace
} // namespace orvia::test
