#pragma once

// AnsweringPresenter: a prompt presenter for tests that gives every prompt
// one answer and keeps the texts it was shown.

#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"

#include <QStringList>

#include <cstdint>

namespace orvia::test {

class AnsweringPresenter : public PromptPresenter
{
public:
    explicit AnsweringPresenter(int32_t first) : answer(first) {}
    int32_t Present(const PromptRecord& prompt) override
    {
        texts.append(prompt.text);
        return answer;
    }
    void Dismiss(uint64_t, int32_t) override {}
    int32_t answer;
    QStringList texts;
};

} // namespace orvia::test
