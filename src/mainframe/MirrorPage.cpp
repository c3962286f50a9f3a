#include "mainframe/MirrorPage.h"

#include <QByteArrayView>
#include <QStringDecoder>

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
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(path.data(), static_cast<qsizetype>(path.size())));
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace orvia
