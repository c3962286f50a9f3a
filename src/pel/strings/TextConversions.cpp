#include "pel/strings/TextConversions.h"

#include "platform/codepages/CodePage.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace orvia::pel {

namespace {

constexpr int kInvalidCharacterError = 1113;

void AppendCodePoint(WString& out, char32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<WChar>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<WChar>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<WChar>(cp));
    }
}


// Decodes one UTF-8 sequence at text; returns its length, or 0 when invalid.
int DecodeUtf8(const unsigned char* text, char32_t& cp)
{
    const unsigned char b0 = text[0];
    int length = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (text[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

int DigitValue(WChar c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    return 0;
}

template <typename Char>
std::basic_string<Char> AsciiTo(const char* text)
{
    std::basic_string<Char> out;
    for (; *text; ++text)
        out.push_back(static_cast<Char>(static_cast<unsigned char>(*text)));
    return out;
}

template <typename Char, typename Unit>
std::basic_string<Char> Escape(const Unit* text)
{
    std::basic_string<Char> out;
    if (!text)
        return out;
    char reference[16];
    for (; *text; ++text) {
        auto c = static_cast<uint32_t>(*text);
        // A surrogate pair is one character: one reference for its code point.
        if (sizeof(Unit) == 2 && c >= 0xD800 && c <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[1]) - 0xDC00);
            ++text;
        }
        switch (c) {
        case 34: out += AsciiTo<Char>("&quot;"); continue;
        case 38: out += AsciiTo<Char>("&amp;"); continue;
        case 39: out += AsciiTo<Char>("&apos;"); continue;
        case 60: out += AsciiTo<Char>("&lt;"); continue;
        case 62: out += AsciiTo<Char>("&gt;"); continue;
        default: break;
        }
        if (c == 9 || c == 10 || c == 13 || c >= 128) {
            std::snprintf(reference, sizeof reference, "&#%u;", c);
            out += AsciiTo<Char>(reference);
        } else if (c >= 32) {
            out.push_back(static_cast<Char>(c));
        }
    }
    return out;
}

} // namespace

void FromUtf8(WString& out, const char* text)
{
    out.clear();
    if (!text)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        char32_t cp = 0;
        const int length = DecodeUtf8(p, cp);
        if (length == 0) {
            std::printf("ERROR - %s. (%#x)\n", "MultiByteToWideChar - Invalid character found in source string.",
                        kInvalidCharacterError);
            return;
        }
        AppendCodePoint(out, cp);
        p += length;
    }
}

void ToUtf8(std::string& out, const WChar* text)
{
    out.clear();
    if (!text)
        return;
    for (; *text; ++text) {
        char32_t cp = *text;
        if (cp >= 0xD800 && cp <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[1] - 0xDC00);
            ++text;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        orvia::AppendUtf8(out, cp);
    }
}

WString FromLocale(const char* text)
{
    WString out;
    if (!text)
        return out;
    std::mbstate_t state{};
    const char* p = text;
    const char* end = text + std::char_traits<char>::length(text);
    while (p < end) {
        wchar_t wc = 0;
        const size_t n = std::mbrtowc(&wc, p, static_cast<size_t>(end - p), &state);
        if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) {
            state = std::mbstate_t{};
            ++p;
            continue;
        }
        AppendCodePoint(out, static_cast<char32_t>(wc));
        p += n == 0 ? 1 : n;
    }
    return out;
}

std::string ToLocale(const WChar* text)
{
    std::string out;
    if (!text)
        return out;
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (; *text; ++text) {
        char32_t cp = *text;
        if (cp >= 0xD800 && cp <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[1] - 0xDC00);
            ++text;
        }
        const size_t n = std::wcrtomb(buffer, static_cast<wchar_t>(cp), &state);
        if (n == static_cast<size_t>(-1)) {
            state = std::mbstate_t{};
            continue;
        }
        out.append(buffer, n);
    }
    return out;
}

std::string XmlEscape(const char* text)
{
    return Escape<char>(reinterpret_cast<const unsigned char*>(text));
}

WString XmlEscape(const WChar* text)
{
    return Escape<WChar>(text);
}

WString UrlEncode(const WChar* text)
{
    WString out;
    if (!text)
        return out;
    for (; *text; ++text) {
        switch (*text) {
        case u' ': out += u"+"; break;
        case u'%': out += u"%25"; break;
        case u'&': out += u"%26"; break;
        case u'+': out += u"%2B"; break;
        case u'=': out += u"%3D"; break;
        default: out.push_back(*text); break;
        }
    }
    return out;
}

WString UrlDecode(const WChar* text, int length)
{
    WString out;
    if (!text)
        return out;
    const size_t n = length < 1 ? std::char_traits<WChar>::length(text) : static_cast<size_t>(length);
    for (size_t i = 0; i < n && text[i]; ++i) {
        const WChar c = text[i];
        if (c == u'+') {
            out.push_back(u' ');
        } else if (c == u'%' && i + 2 < n && HexPairValue(text + i + 1) != 0) {
            out.push_back(static_cast<WChar>(HexPairValue(text + i + 1)));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

int HexPairValue(const WChar* text)
{
    if (!text || !text[0] || !text[1])
        return 0;
    return DigitValue(text[0]) * 16 + DigitValue(text[1]);
}

std::string FormatLong(long value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%li", value);
    return buffer;
}

WString FormatLongWide(long value)
{
    return AsciiTo<WChar>(FormatLong(value).c_str());
}

HRESULT OffsetNumber(const WChar* text, long delta, int base, WString& out)
{
    if (!text)
        return PEL_E_INVALIDARG;
    std::wstring wide;
    for (const WChar* p = text; *p; ++p)
        wide.push_back(static_cast<wchar_t>(*p));
    errno = 0;
    const long long value = std::wcstoll(wide.c_str(), nullptr, base);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return PEL_E_RANGE;
    const long long sum = value + static_cast<long long>(static_cast<int32_t>(delta));
    out = FormatLongWide(static_cast<long>(static_cast<int32_t>(sum)));
    return PEL_OK;
}

void SplitUrl(const WChar* url, WString* scheme, WString* host, WString* port, WString* path)
{
    if (!url)
        return;
    WString rest(url);
    const size_t mark = rest.find(u"://");
    if (mark != WString::npos) {
        if (scheme)
            *scheme = rest.substr(0, mark);
        rest = rest.substr(mark + 3);
    }
    const size_t slash = rest.find(u'/');
    const WString authority = rest.substr(0, slash);
    if (path)
        *path = slash == WString::npos ? WString() : rest.substr(slash + 1);
    const size_t colon = authority.find(u':');
    if (colon != WString::npos) {
        if (host)
            *host = authority.substr(0, colon);
        if (port)
            *port = authority.substr(colon + 1);
    } else if (host) {
        *host = authority;
    }
}

} // namespace orvia::pel
