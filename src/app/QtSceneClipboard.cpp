#include "app/QtSceneClipboard.h"

#include "app/QtImageClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

namespace orvia {

namespace {

QClipboard* Clipboard()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    return QGuiApplication::clipboard();
}

QString Format()
{
    return QString::fromLatin1(ISceneClipboard::kFormat);
}

} // namespace

bool QtSceneClipboard::SetSceneData(const std::vector<uint8_t>& bytes)
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard)
        return false;
    auto* data = new QMimeData;
    data->setData(Format(), QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    clipboard->setMimeData(data);
    return true;
}

bool QtSceneClipboard::SetSceneDataWithPicture(const std::vector<uint8_t>& bytes,
                                               const std::vector<uint8_t>& packedDib)
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard)
        return false;
    auto* data = new QMimeData;
    data->setData(Format(), QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    QtImageClipboard::AddDib(*data, packedDib);
    clipboard->setMimeData(data);
    return true;
}

bool QtSceneClipboard::HasSceneData() const
{
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(Format());
}

bool QtSceneClipboard::GetSceneData(std::vector<uint8_t>* bytes) const
{
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!bytes || !data || !data->hasFormat(Format()))
        return false;
    const QByteArray raw = data->data(Format());
    if (static_cast<std::size_t>(raw.size()) > kMaxBytes)
        return false;
    bytes->assign(raw.begin(), raw.end());
    return true;
}

bool QtSceneClipboard::SetText(const QString& text)
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard)
        return false;
    auto* data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data);
    return true;
}

bool QtSceneClipboard::HasText() const
{
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

bool QtSceneClipboard::GetText(QString* text) const
{
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!text || !data || !data->hasText())
        return false;
    const QString found = data->text();
    if (static_cast<std::size_t>(found.size()) > kMaxBytes)
        return false;
    *text = found;
    return true;
}

} // namespace orvia
