#include "mainframe/MirrorPage.h"

namespace orvia {

namespace {

constexpr std::string_view kMirrorStart = "<!--//OrviaMirrorFile ";
constexpr std::string_view kMirrorEnd = "//-->";

} // namespace

std::optional<QString> MirroredMessagePath(std::string_view head)
{
    head = head.substr(0, kMirrorScanBytes);
    const std::size_t start = head.find(kMirrorStart);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t from = start + kMirrorStart.size();
    const std::size_t end = head.find(kMirrorEnd, from);
    if (end == std::string_view::npos || end == from)
        return std::nullopt;
    const std::string_view path = head.substr(from, end - from);
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

} // namespace orvia
