// Fuzz target: the user's stored shortcut keys (settings value "Keyboard")
// as the shortcut manager reads them.

#include "FuzzSupport.h"

#include "ui/accel/KeyboardValue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<orvia::ui::StoredCommandKeys> commands;
    if (orvia::ui::ReadKeyboardValue(bytes, commands) != orvia::ui::KeyboardValueRead::Commands)
        return 0;
    // What was read is written back and reads the same.
    std::vector<orvia::ui::StoredCommandKeys> again;
    const std::vector<uint8_t> written = orvia::ui::WriteKeyboardValue(commands);
    if (written.size() > size)
        orvia::fuzz::Fail("%zu bytes read wrote %zu bytes", size, written.size());
    if (orvia::ui::ReadKeyboardValue(written, again) != orvia::ui::KeyboardValueRead::Commands || again != commands)
        orvia::fuzz::Fail("the written value of %zu commands does not read back", commands.size());
    return 0;
}
