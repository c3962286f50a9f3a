#include "core/errors/MessageTexts.h"

namespace orvia {

namespace {

struct NumberedMessageText
{
    int32_t id;
    const char* text;
};

constexpr NumberedMessageText kNumberedMessageTexts[] = {
    {kMsgInitializing, "Initializing"},
    {kMsgUndocumentedError, "an undocumented error has occurred"},
    {kMsgMacroInitFailed, "Error initializing Macro engine."},
    {kMsgMacroInitFailedCode, "Error initializing Macro engine: 0x%x"},
    {kMsgMacroEngineUnavailable, "Macro engine unavailable: 0x%x"},
    {kMsgMacroExecutionFailed, "Macro execution failed: 0x%x, %s"},
    {kMsgMacroLoadFailed, "Macro load failed: 0x%x, %s"},
    {kMsgIoError, "I/O error: 0x%x"},
};

} // namespace

int32_t CopyStringN(char* destination, int32_t size, const char* source)
{
    if (!destination || size < 1)
        return 0;
    int32_t copied = 0;
    if (source) {
        while (copied < size - 1 && source[copied] != '\0') {
            destination[copied] = source[copied];
            ++copied;
        }
    }
    destination[copied] = '\0';
    return copied;
}

const char* MessageText(int32_t id)
{
    for (const NumberedMessageText& entry : kNumberedMessageTexts) {
        if (entry.id == id)
            return entry.text;
    }
    return nullptr;
}

int32_t LoadResString(int32_t id, char* buffer, int32_t size)
{
    const char* text = MessageText(id);
    return CopyStringN(buffer, size, text ? text : "");
}

} // namespace orvia
