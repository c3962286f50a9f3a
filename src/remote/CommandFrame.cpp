#include "remote/CommandFrame.h"

#include "remote/VLChecksum.h"
#include "remote/VLErrors.h"

namespace orvia::vexlan {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Leading hexadecimal digits as a number; digits beyond what 32 bits hold
// keep the value out of the byte range, so such a checksum never matches.
uint64_t ReadHex(std::string_view text)
{
    uint64_t value = 0;
    for (char c : text) {
        const int digit = HexValue(c);
        if (digit < 0)
            break;
        value = value > 0xFFFFFFFFull ? value : value * 16 + static_cast<uint64_t>(digit);
    }
    return value;
}

} // namespace

size_t CheckMachineId(std::string_view fields, int32_t machineCode, size_t limit)
{
    size_t length = 0;
    while (length < fields.size() && length < limit && fields[length] != '\\')
        ++length;
    int64_t id = 0;
    for (size_t i = 0; i < length && fields[i] >= '0' && fields[i] <= '9'; ++i)
        id = id < 1000000000 ? id * 10 + (fields[i] - '0') : id;
    if (machineCode != -1 && id != machineCode)
        return 0;
    return length < fields.size() && fields[length] == '\\' ? length + 1 : length;
}

CommandFrame ParseCommandFrame(std::string_view command, int32_t machineCode, std::u16string_view wide)
{
    CommandFrame frame;
    // The characters of a Unicode command stand beside its bytes one for one.
    const bool unicode = !wide.empty() && wide.size() == command.size();
    if (!command.empty() && command.front() == '\x01') {
        frame.letter = '\x01';
        frame.body.assign(command);
        return frame;
    }
    const size_t pair = command.rfind("\\\\");
    if (pair == std::string_view::npos) {
        frame.error = kNotTerminated;
        return frame;
    }
    const size_t end = pair + 2;
    size_t start = 0;
    while (start < end && command[start] == '\\')
        ++start;
    const std::string_view tail = command.substr(end);
    if (tail.size() >= 2) {
        const uint64_t sent = ReadHex(tail);
        const uint32_t sum = unicode ? InboundChecksum(wide.substr(start, end - start))
                                     : InboundChecksum(command.substr(start, end - start));
        if (sent != 0 && sent != sum) {
            frame.error = kBadChecksum;
            return frame;
        }
    }
    frame.letter = start < end ? command[start] : '\0';
    size_t fields = std::min(start + 2, end);
    if (frame.letter >= 'a' && frame.letter <= 'z') {
        const size_t skip = CheckMachineId(command.substr(fields, end - fields), machineCode,
                                           unicode ? kWideMachineIdLength : kMachineIdLength);
        if (skip == 0) {
            frame.error = kBadMachineId;
            return frame;
        }
        fields += skip;
    }
    frame.body.assign(command.substr(fields, end - fields));
    frame.bodyOffset = fields;
    return frame;
}

} // namespace orvia::vexlan
