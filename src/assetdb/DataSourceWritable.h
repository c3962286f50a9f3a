#pragma once

// Whether the database behind a browser data source can be written, made
// so when the operator agrees. A server location ("::") passes. A
// read-only desktop database file is made writable only after the
// question "Data source cannot be read-only!\nMake %s writable?" is
// answered OK; its journal file ("-journal" beside it), when read-only, is
// made writable without asking. A location that names no file passes.

#include "platform/prompt/PromptRequest.h"

#include <QString>

#include <functional>

namespace orvia::assetdb {

using WritableAsk = std::function<int32_t(const PromptRequest&)>;

// False when the database cannot be made writable (the reason shown
// through `ask`). Without `ask` the prompt service asks.
bool CheckDataSourceWritable(const QString& location, const WritableAsk& ask = {});

} // namespace orvia::assetdb
