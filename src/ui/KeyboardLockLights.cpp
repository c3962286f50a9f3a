#include "ui/KeyboardLockLights.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace orvia::ui {

CKeyboardLockLights::CKeyboardLockLights(QString folder) : m_folder(std::move(folder)) {}

bool CKeyboardLockLights::IsLit(const QString& suffix) const
{
    const QDir lights(m_folder);
    const QStringList names = lights.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : names) {
        if (!name.endsWith(suffix))
            continue;
        QFile brightness(lights.filePath(name + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        // A small number; anything that does not read as one is off.
        bool ok = false;
        const int value = QString::fromLatin1(brightness.read(16)).trimmed().toInt(&ok);
        if (ok && value > 0)
            return true;
    }
    return false;
}

} // namespace orvia::ui
