#include "platform/messaging/MessageNumbers.h"

#include "platform/log/Logger.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace orvia {

namespace {

// Registered names (lower-cased) and the next free number.
struct RegisteredMessages
{
    std::mutex namesLock; // guards everything below
    std::unordered_map<std::string, uint32_t> numbers;
    uint32_t next = kFirstRegisteredMessage;
};

RegisteredMessages& MessageRegistry()
{
    static RegisteredMessages registry;
    return registry;
}

std::string FoldCase(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

} // namespace

uint32_t RegisterMessage(std::string_view name)
{
    if (name.empty())
        return 0;
    RegisteredMessages& registry = MessageRegistry();
    const std::string key = FoldCase(name);
    std::lock_guard<std::mutex> guard(registry.namesLock);
    if (auto found = registry.numbers.find(key); found != registry.numbers.end())
        return found->second;
    if (registry.next > kLastRegisteredMessage) {
        const std::string quoted(name);
        CLogger::Instance().Log(15, "Main", "RegisterMessage: no message number left for \"%s\"",
                                quoted.c_str());
        return 0;
    }
    const uint32_t number = registry.next++;
    registry.numbers.emplace(key, number);
    return number;
}

} // namespace orvia
