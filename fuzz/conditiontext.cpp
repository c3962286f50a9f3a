// Fuzz target: the texts of a conditional transition's conditions as a
// message or a peer's rule carries them, read when a rule is evaluated
// against a scene (src/transitions/ConditionText.h): the names text split
// into tokens, each token's "Field{Node}" form, the old "Field(Node)" form
// turned into braces, and the comparisons of a pattern with a scene's text.
//
// Input: the names text, a NUL, then the scene's text (8-bit, as the
// condition's stream holds them).
//
// Checked besides crashes:
// - a token holds no comma and no white space at either end;
// - a token reads as an entry exactly when it holds "{" and "}", its field
//   the trimmed text before the first "{"; a token that does not read
//   leaves the fields and the node as they were;
// - the old form turned into braces has the same length and no
//   parentheses;
// - "does not contain" answers the opposite of "contains" for wide texts,
//   and an unknown kind of match never matches.

#include "FuzzSupport.h"

#include "transitions/ConditionText.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

using orvia::fuzz::Fail;
namespace conditions = orvia::conditions;

namespace {

constexpr int32_t kUnknownMatch = 5;

void CheckToken(const QString& token)
{
    if (token.contains(QLatin1Char(',')) || token != token.trimmed())
        Fail("a token holds a comma or white space at an end");
    QStringList fields{QStringLiteral("kept")};
    QString node = QStringLiteral("kept");
    const bool entry = conditions::ParseTemplateEntry(token, &fields, &node);
    const qsizetype open = token.indexOf(QLatin1Char('{'));
    if (entry != (open >= 0 && token.contains(QLatin1Char('}'))))
        Fail("a token read as an entry without its braces, or not with them");
    if (!entry) {
        if (fields != QStringList{QStringLiteral("kept")} || node != QStringLiteral("kept"))
            Fail("a token that is no entry changed the fields or the node");
        return;
    }
    if (fields.size() != 2 || fields[1] != token.left(open).trimmed())
        Fail("an entry's field is not the text before its brace");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t end = input.find('\0');
    const std::string names = input.substr(0, end);
    const std::string scene = end == std::string::npos ? std::string() : input.substr(end + 1);

    const std::string braces = conditions::ParenthesesAsBraces(names);
    if (braces.size() != names.size() || braces.find_first_of("()") != std::string::npos)
        Fail("the old form turned into braces changed its length or kept a parenthesis");
    const QString namesText = conditions::NarrowToText(braces);
    const QString sceneText = conditions::NarrowToText(scene);
    for (const QString& token : conditions::SplitNameTokens(namesText)) {
        CheckToken(token);
        const bool contains = conditions::CompareWideStrings(conditions::kMatchContains, token, sceneText);
        if (conditions::CompareWideStrings(conditions::kMatchDoesNotContain, token, sceneText) == contains)
            Fail("\"does not contain\" answers as \"contains\"");
        for (int32_t kind = conditions::kMatchExact; kind <= kUnknownMatch; ++kind) {
            const bool wide = conditions::CompareWideStrings(kind, token, sceneText);
            const bool narrow = conditions::CompareStrings(kind, token.toLocal8Bit().toStdString(), scene);
            if (kind == kUnknownMatch && (wide || narrow))
                Fail("an unknown kind of match matched");
        }
    }
    return 0;
}
