#pragma once

// A simulated GPI board for pause tests: each line has a mode, armed inputs
// keep their callbacks until the test raises the input, and outputs and
// global assignments are recorded.

#include "scene/ports/PauseGpi.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace orvia::test {

class FakePauseGpi : public IPauseGpi
{
public:
    struct Output
    {
        int32_t port, line, value, on, off;
    };

    bool IsEnabled() const override { return enabled; }
    int32_t GetGpiMode(int32_t port, int32_t line) const override
    {
        const auto found = modes.find({port, line});
        return found == modes.end() ? kModeNone : found->second;
    }
    bool ArmGpiInput(int32_t port, int32_t line, std::function<void()> onInput) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        armed.push_back({port, line});
        if (!armable) {
            return false;
        }
        m_callbacks[{port, line}] = std::move(onInput);
        return true;
    }
    void DisarmGpiInput(int32_t port, int32_t line) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_callbacks.erase({port, line});
        ++disarms;
    }
    bool SendGpiOutput(int32_t port, int32_t line, int32_t value, int32_t on, int32_t off) override
    {
        outputs.push_back({port, line, value, on, off});
        return outputAccepted;
    }
    bool IsAssignedToGlobalAction(int32_t number) const override { return globalNumbers.count(number) != 0; }

    // The input of a line arrives; false when nothing was armed there.
    bool RaiseInput(int32_t port, int32_t line)
    {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            const auto found = m_callbacks.find({port, line});
            if (found == m_callbacks.end()) {
                return false;
            }
            callback = found->second;
        }
        callback();
        return true;
    }
    bool IsArmed(int32_t port, int32_t line)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_callbacks.count({port, line}) != 0;
    }

    bool enabled = true;
    bool armable = true;
    bool outputAccepted = true;
    std::map<std::pair<int32_t, int32_t>, int32_t> modes;
    std::vector<std::pair<int32_t, int32_t>> armed;
    std::vector<Output> outputs;
    std::set<int32_t> globalNumbers;
    int disarms = 0;

private:
    std::mutex m_lock; // guards m_callbacks and `armed`
    std::map<std::pair<int32_t, int32_t>, std::function<void()>> m_callbacks;
};

} // namespace orvia::test
