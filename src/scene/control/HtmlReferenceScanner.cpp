#include "scene/control/HtmlReferenceScanner.h"

#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kHtmlScanLogChannel = "ITV";
constexpr size_t kHtmlExtensionLength = 4; // ".JPG" without the closing quote
constexpr std::array<std::string_view, 4> kHtmlReferenceEndings = {".JPG\"", ".GIF\"", ".PNG\"", ".HTM\""};
constexpr std::string_view kHtmlPageEnding = ".HTM\"";

std::string HtmlUpperCase(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

bool HtmlListContains(const std::deque<std::string>& list, const std::string& entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

bool IsReadableRegularHtmlFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

} // namespace

CHtmlReferenceScanner::CHtmlReferenceScanner(std::string folder) : m_folder(std::move(folder))
{
    if (m_folder.empty()) {
        m_folder = ".";
    }
}

std::vector<CHtmlReferenceScanner::Reference> CHtmlReferenceScanner::ScanHtmlLine(std::string_view line)
{
    std::vector<Reference> references;
    const std::string upper = HtmlUpperCase(line);
    for (std::string_view ending : kHtmlReferenceEndings) {
        for (size_t hit = upper.find(ending); hit != std::string::npos; hit = upper.find(ending, hit + 1)) {
            const size_t quote = hit == 0 ? std::string::npos : upper.rfind('"', hit - 1);
            if (quote == std::string::npos) {
                continue;
            }
            references.push_back({std::string(line.substr(quote + 1, hit + kHtmlExtensionLength - quote - 1)),
                                  ending == kHtmlPageEnding});
        }
    }
    return references;
}

bool CHtmlReferenceScanner::IsPlainReference(const std::string& reference)
{
    if (reference.empty() || reference.front() == '/' || reference.front() == '\\'
        || reference.find(':') != std::string::npos || reference.find('\0') != std::string::npos) {
        return false;
    }
    std::string normal = reference;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    std::istringstream parts(normal);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::string CHtmlReferenceScanner::SendablePath(const std::string& reference) const
{
    if (!IsPlainReference(reference)) {
        return {};
    }
    std::string relative = reference;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::string path = m_folder + "/" + relative;
    if (!IsReadableRegularHtmlFile(path)) {
        const auto found = orvia::PathService::FindCaseInsensitive(path);
        if (!found) {
            return {};
        }
        path = *found;
    }
    if (!IsReadableRegularHtmlFile(path) || !orvia::PathService::IsInside(path, m_folder)) {
        return {};
    }
    return path;
}

void CHtmlReferenceScanner::CollectLinkedFiles(const std::string& file, std::deque<std::string>* images,
                                               std::deque<std::string>* pages) const
{
    const std::string path = SendablePath(file);
    if (!path.empty()) {
        Collect(path, images, pages, 0);
    }
}

void CHtmlReferenceScanner::Collect(const std::string& path, std::deque<std::string>* images,
                                    std::deque<std::string>* pages, int depth) const
{
    std::ifstream page(path, std::ios::binary);
    struct stat info {};
    if (!page || ::stat(path.c_str(), &info) != 0 || static_cast<uint64_t>(info.st_size) > kMaxPageBytes) {
        CLogger::Instance().Log(3, kHtmlScanLogChannel, "Page %s is not read\n", path.c_str());
        return;
    }
    for (std::string line; std::getline(page, line);) {
        for (Reference& reference : ScanHtmlLine(line)) {
            const std::string sendable = SendablePath(reference.text);
            if (sendable.empty()) {
                CLogger::Instance().Log(3, kHtmlScanLogChannel, "Reference %s is outside the page's folder or no file\n",
                                        reference.text.c_str());
                continue;
            }
            if (!reference.page) {
                images->push_front(std::move(reference.text));
                continue;
            }
            const bool known = HtmlListContains(*pages, reference.text);
            pages->push_front(reference.text);
            if (!known && depth + 1 < kMaxPageDepth) {
                Collect(sendable, images, pages, depth + 1);
            }
        }
    }
}
