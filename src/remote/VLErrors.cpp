#include "remote/VLErrors.h"

namespace orvia::vexlan {

namespace {

struct ErrorEntry
{
    int32_t code;
    const char* text;
};

constexpr ErrorEntry kErrorTexts[] = {
    {0x200B, "File was not found"},
    {0x200C, "Illegal filename"},
    {0x2011, "File Exists, cannot be overwritten"},
    {0x400B, "Bad checksum"},
    {0x40B2, "Message directory not found"},
    {0x40B3, "Message file not found"},
    {0x412C, "File is not a tab description file"},
    {0x412E, "Requested field is not valid"},
    {0x412F, "Invalid color/font attribute"},
    {0x4130, "Field contains too much data"},
    {0x4131, "Incorrect number of fields"},
    {0x4190, "Command is not terminated"},
    {0x4191, "Command format is incorrect"},
    {0x4192, "Invalid Operation"},
    {0x4193, "Invalid Machine ID"},
    {0x41C2, "Invalid User ID"},
    {0x41C4, "Frame Buffer Invalid/Not Found"},
    {0x41C5, "Invalid Frame Buffer ID"},
    {0x41C8, "Color Key is out of range"},
    {0x41CD, "Command timed out"},
    {0x41D0, "Invalid displaying/non-displaying flag"},
    {0x41D1, "Invalid Vexlan option"},
    {0x41D2, "Bitmap creation failed"},
    {0x41D3, "Bitmap file was not found"},
    {0x41D4, "Invalid Field Number"},
    {0x41D5, "Missing Macro Code"},
    {0x41D6, "Macro Error - Syntax"},
    {0x41D7, "Macro Error - Duplicate"},
    {0x41D8, "Another Macro is Executing"},
    {0x41D9, "Macro Error - Record in Progress"},
    {0x41DA, "Macro Error - Invalid Item"},
    {0x41DB, "Macro Error - Invalid File"},
    {0x41DC, "Macro Execution Was Aborted"},
    {0x8011, "Cannot execute while FB is animating"}, // not a command id
};

} // namespace

const char* ErrorText(int32_t code)
{
    for (const ErrorEntry& entry : kErrorTexts)
        if (entry.code == code)
            return entry.text;
    return "Unknown";
}

} // namespace orvia::vexlan
