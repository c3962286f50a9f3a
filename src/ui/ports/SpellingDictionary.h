#pragma once

// ISpellingDictionary: the spell check's user dictionary, as the "Spelling"
// preference page chooses it: the dictionary in use, and making a file the
// one in use.
//
// A service; without it there is no dictionary in use and the page only
// stores its choice ("SPELLPATH").
//
// Implemented by: src/ui/spelling/SpellingLibrary.h (the spell checks'
// engine), installed by the application

#include <QString>

namespace orvia::ui {

class ISpellingDictionary
{
public:
    virtual ~ISpellingDictionary() = default;

    // The user dictionary in use; empty when none is.
    virtual QString UserDictionary() const = 0;
    virtual void SetUserDictionary(const QString& path) = 0;
};

} // namespace orvia::ui
