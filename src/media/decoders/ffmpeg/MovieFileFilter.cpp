#include "media/decoders/ffmpeg/MovieFileFilter.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <map>
#include <sstream>

namespace orvia {

namespace {

// Short names that are no file extension of their own, with the patterns of
// the files they read.
const std::map<std::string, std::string>& ShortNamePatterns()
{
    static const std::map<std::string, std::string> patterns = {
        {"aiff", "*.aiff;*.aif;*.aifc"},
        {"amr", "*.amr;*.3ga"},
        {"apc", "*.apc;*.hnm;*.bf;*.zik"},
        {"asf", "*.asf;*.wma;*.wmv"},
        {"ass", "*.ass;*.ssa"},
        {"au", "*.au;*.snd"},
        {"bink", "*.bik"},
        {"film_cpk", "*.cpk;*.snd"},
        {"flic", "*.fli;*.flc;*.flx"},
        {"iff", "*.8svx;*.16sv;*.ilbm;*.anim"},
        {"matroska", "*.mkv;*.mka;*.mk3d;*.mks"},
        {"mpeg", "*.mpg;*.mpeg;*.m2p;*.ps"},
        {"mpegts", "*.ts;*.m2ts;*.mts"},
    };
    return patterns;
}

constexpr size_t kLongestBareShortName = 4;

std::string PatternsOf(const std::string& extensions, const std::string& shortName)
{
    std::string tokens = extensions;
    if (tokens.empty()) {
        const auto known = ShortNamePatterns().find(shortName);
        if (known != ShortNamePatterns().end())
            return known->second;
        if (shortName.empty() || shortName.size() > kLongestBareShortName)
            return {};
        tokens = shortName;
    }
    std::string patterns;
    std::stringstream list(tokens);
    std::string token;
    while (std::getline(list, token, ',')) {
        if (token.empty())
            continue;
        if (!patterns.empty())
            patterns += ';';
        patterns += token.front() == '*' ? token : "*." + token;
    }
    return patterns;
}

} // namespace

bool AppendMovieFilterEntry(std::string& filter, const std::string& longName, const std::string& extensions,
                            const std::string& shortName, size_t capacity)
{
    const std::string patterns = PatternsOf(extensions, shortName);
    if (patterns.empty())
        return false;
    std::string entry = longName + " (" + patterns + ")";
    entry += '\0';
    entry += patterns;
    entry += '\0';
    // The entry and the filter's closing NUL must fit.
    if (filter.size() + entry.size() + 1 > capacity)
        return false;
    filter += entry;
    return true;
}

std::string BuildMovieFileFilter(size_t capacity)
{
    std::string filter;
    AppendMovieFilterEntry(filter, "All Files", "*.*", "", capacity);
    void* iteration = nullptr;
    while (const AVInputFormat* format = av_demuxer_iterate(&iteration)) {
        if ((format->flags & AVFMT_NOFILE) != 0)
            continue;
        AppendMovieFilterEntry(filter, format->long_name ? format->long_name : format->name,
                               format->extensions ? format->extensions : "", format->name ? format->name : "",
                               capacity);
    }
    if (filter.size() + 1 <= capacity)
        filter += '\0';
    return filter;
}

} // namespace orvia
