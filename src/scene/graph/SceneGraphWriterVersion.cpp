// CSceneGraph: the writer version of a loaded message, parsed from the text
// the writer stored ("<product> <version> (<kind> <build>)", or with a dotted
// release "<product> <version> (<kind> <major>.<minor>.<patch>)"). Fix-ups
// for messages of particular writers test it. Numbers are read in the C
// locale whatever the user's locale.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// The weights of a dotted release's parts in its number.
constexpr int64_t kDottedMajor = 10000;
constexpr int64_t kDottedMinor = 100;

// A cursor over the narrow text.
class VersionReader
{
public:
    explicit VersionReader(std::string text) : m_text(std::move(text)) {}

    void SkipSpace()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    // A word of non-space characters after optional space; false when none.
    bool SkipWord()
    {
        SkipSpace();
        const size_t start = m_pos;
        while (m_pos < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        return m_pos > start;
    }
    bool Literal(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    template <class T>
    bool Number(T* value, bool skipSpace = true)
    {
        if (skipSpace)
            SkipSpace();
        const char* first = m_text.data() + m_pos;
        const char* last = m_text.data() + m_text.size();
        const auto [end, error] = std::from_chars(first, last, *value);
        if (error != std::errc() || end == first)
            return false;
        m_pos = static_cast<size_t>(end - m_text.data());
        return true;
    }
    // Moves behind the first occurrence of `word`; false when there is none.
    bool SeekPast(const char* word)
    {
        const size_t found = m_text.find(word);
        if (found == std::string::npos)
            return false;
        m_pos = found + std::char_traits<char>::length(word);
        return true;
    }

private:
    std::string m_text;
    size_t m_pos = 0;
};

} // namespace

bool CSceneGraph::ParseWriterVersion(const QString& text, float* version, int32_t* build, int32_t* dotted)
{
    const std::string narrow = text.toLatin1().toStdString();
    VersionReader reader(narrow);
    float parsedVersion = 0.0f;
    if (!reader.SkipWord() || !reader.Number(&parsedVersion))
        return false;

    // "(<kind> n.n.n": up to three numbers after the kind word.
    int32_t numbers[3] = {0, 0, 0};
    int32_t count = 0;
    reader.SkipSpace();
    if (reader.Literal('(') && reader.SkipWord()) {
        while (count < 3) {
            if (count > 0 && !reader.Literal('.'))
                break;
            if (!reader.Number(&numbers[count], count == 0))
                break;
            ++count;
        }
    }
    int32_t parsedBuild = 0;
    int32_t parsedDotted = 0;
    if (count == 3) {
        // A release whose number does not fit is no release this reader knows.
        const int64_t release = int64_t{numbers[0]} * kDottedMajor + int64_t{numbers[1]} * kDottedMinor + numbers[2];
        if (release < std::numeric_limits<int32_t>::min() || release > std::numeric_limits<int32_t>::max())
            return false;
        parsedBuild = 1000;
        parsedDotted = static_cast<int32_t>(release);
    } else if (count == 1) {
        parsedBuild = numbers[0];
    } else {
        // "(Build n" written without the space the first form wants.
        VersionReader again(narrow);
        if (!again.SeekPast("(Build") || !again.Number(&parsedBuild))
            return false;
    }
    if (version)
        *version = parsedVersion;
    if (build)
        *build = parsedBuild;
    if (dotted)
        *dotted = parsedDotted;
    return true;
}

// The writer version parsed (SceneGraphWriterVersion.cpp): with a dotted
// release, build = 1000 and dotted = major x 10000 + minor x 100 + patch;
// with one build number, build = that number and dotted = 0. False when
// the text does not parse.
bool CSceneGraph::GetWriterVersion(float* version, int32_t* build, int32_t* dotted) const
{
    return ParseWriterVersion(d->m_versionAndBuild, version, build, dotted);
}
