#include "core/errors/ErrorBoxes.h"

#include "core/errors/MessageTexts.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace orvia {

namespace {

constexpr const char* kMissingMessageTextFormat = "No resource string for id: %d, lib: %s";
constexpr int kFatalExitCode = -1;

// The formats come from this file's callers as constants (or the numbered
// texts); the text is cut at kErrorBoxTextSize - 1 characters.
void FormatErrorBoxText(char (&text)[kErrorBoxTextSize], const char* format, va_list args)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int written = std::vsnprintf(text, sizeof text, format, args);
#pragma GCC diagnostic pop
    if (written < 0)
        text[0] = '\0';
}

void ShowErrorBox(const char* text, const char* caption)
{
    PromptRequest request;
    request.text = QString::fromUtf8(text);
    if (caption)
        request.caption = QString::fromUtf8(caption);
    request.buttons = PromptButtons::OK;
    request.icon = PromptIcon::Error;
    request.defaultAnswer = IDOK;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

} // namespace

void ErrorBox(const char* format, ...)
{
    char text[kErrorBoxTextSize];
    va_list args;
    va_start(args, format);
    FormatErrorBoxText(text, format ? format : "", args);
    va_end(args);
    ShowErrorBox(text, nullptr);
}

void ResErrorBox(int32_t id, ...)
{
    const char* format = MessageText(id);
    if (!format) {
        ErrorBox(kMissingMessageTextFormat, id, "");
        return;
    }
    char text[kErrorBoxTextSize];
    va_list args;
    va_start(args, id);
    FormatErrorBoxText(text, format, args);
    va_end(args);
    ShowErrorBox(text, nullptr);
}

void FatalError(const char* format, ...)
{
    char text[kErrorBoxTextSize];
    va_list args;
    va_start(args, format);
    FormatErrorBoxText(text, format ? format : "", args);
    va_end(args);
    CLogger::Instance().Log(15, "Main", "%s: %s", kFatalErrorCaption, text);
    ShowErrorBox(text, kFatalErrorCaption);
    CLogger::Shutdown(false);
    std::fflush(nullptr);
    std::_Exit(kFatalExitCode);
}

} // namespace orvia
