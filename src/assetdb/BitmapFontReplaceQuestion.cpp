// CBrowserBitmapFontDatabase::SetCharacter with the operator's question for
// a character the font has already.

#include "assetdb/BitmapFontDatabase.h"

#include "platform/prompt/PromptService.h"

namespace orvia::assetdb {

bool CBrowserBitmapFontDatabase::SetCharacter(int32_t fontId, uint8_t code, const QString& path, bool ask)
{
    if (ask) {
        const BitmapFontFiles files = ReadBitmapFont(fontId);
        if (files.count(code)) {
            PromptRequest request;
            request.text = QStringLiteral("Key exists, replace ?");
            request.buttons = PromptButtons::OKCancel;
            if (orvia::ServiceOrDefault<PromptService>().Prompt(request) != IDOK)
                return false;
        }
    }
    return SetCharacter(fontId, code, path);
}

} // namespace orvia::assetdb
