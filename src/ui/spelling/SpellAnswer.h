#pragma once

// The question the interactive step of the text windows' spell check asks
// about one misspelt word, and the answer it gives: answer flags tested in
// this order, the first set one deciding: cancel the check; replace the
// word by the text (0x80: and every later occurrence); no action; the word
// was added to the user dictionary; the word was ignored (0x10 with it:
// every later occurrence too).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace orvia::ui {

inline constexpr uint8_t kSpellAnswerIgnored = 0x01;
inline constexpr uint8_t kSpellAnswerReplace = 0x02;
inline constexpr uint8_t kSpellAnswerNoAction = 0x08;
inline constexpr uint8_t kSpellAnswerIgnoreAll = 0x10;
inline constexpr uint8_t kSpellAnswerCancel = 0x20;
inline constexpr uint8_t kSpellAnswerAdded = 0x40;
inline constexpr uint8_t kSpellAnswerReplaceAll = 0x80;

struct SpellQuestion
{
    QString word;
    QStringList suggestions;
    // A user dictionary takes new words.
    bool canAdd = false;
};

struct SpellAnswer
{
    uint8_t flags = kSpellAnswerCancel;
    QString replacement;
};

// Asks the operator; the default is the word dialog (CSpellWordDialog).
using SpellPrompt = std::function<SpellAnswer(const SpellQuestion&)>;

} // namespace orvia::ui
