#pragma once

// CAutomationConnection: the connection a remote command from automation
// (VLCommand) runs on. It answers nobody: the processor sends a command
// from automation no reply at all, and anything a command still tries to
// send on its connection goes nowhere.

#include "remote/VLConnection.h"

namespace orvia::automation {

class CAutomationConnection final : public IVLConnection
{
public:
    bool Send(const char*, size_t) override { return false; }
    std::string Label() const override { return "VL-A"; }
};

} // namespace orvia::automation
