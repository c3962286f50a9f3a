#include "media/decoders/grabbers/MovieMessages.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

namespace orvia {

std::atomic<int32_t> MovieMessageSuppression::s_holders{0};

MovieMessageSuppression::MovieMessageSuppression()
{
    s_holders.fetch_add(1);
}

MovieMessageSuppression::~MovieMessageSuppression()
{
    s_holders.fetch_sub(1);
}

bool MovieMessageSuppression::IsActive()
{
    return s_holders.load() > 0;
}

bool ShowMovieMessage(const QString& text, const char* channel)
{
    if (MovieMessageSuppression::IsActive()) {
        CLogger::Instance().Log(7, channel, "%s", text.toStdString().c_str());
        return false;
    }
    PromptRequest request;
    request.text = text;
    request.icon = PromptIcon::Warning;
    orvia::ServiceOrDefault<PromptService>().Ask(request);
    return true;
}

} // namespace orvia
