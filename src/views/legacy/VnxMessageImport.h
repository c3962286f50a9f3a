#pragma once

// ReadVaranoxMessage: a legacy message file read into a canvas view: the
// message's fonts are looked up by number in the font folder and loaded into
// the legacy font set, then the view is driven through its four legacy
// messages (prepare, fields, caret, palette; views/legacy/VnxMessages.h).
// False, with the reason, for a file that cannot be read or is no legacy
// message; the canvas is then left as it was.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace orvia {
class MessagePayload;
}

namespace orvia::legacy {

class CVnxFontSet;

// The view's message entry: (message, wParam, payload) to its result.
using VnxViewSender = std::function<intptr_t(uint32_t, uintptr_t, std::unique_ptr<MessagePayload>)>;

// Files larger than this are no legacy messages.
constexpr int64_t kMaxVnxMessageFileBytes = 64 * 1024 * 1024;

bool ReadVaranoxMessage(const QString& path, const QString& fontFolder, CVnxFontSet* fonts,
                        const VnxViewSender& view, QString* error);

// The font file of a font number in a folder: the first file whose
// extension is that number ("NAME.123"); empty when none.
QString FindVnxFontFile(const QString& folder, uint32_t number);

} // namespace orvia::legacy
