#include "ui/PlayoutModeSetting.h"

#include "platform/registry/RegistryStore.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QString>

namespace orvia::ui {

namespace {

const QString kModeKey = QStringLiteral("Playout\\POMode");
const QString kModeValue = QStringLiteral("PlayOut");
const QString kPasswordKey = QStringLiteral("Playout\\POCPswd");
const QString kPasswordValue = QStringLiteral("PSWD");
const QString kHashPrefix = QStringLiteral("sha256:");

QString HashOf(const QByteArray& salt, const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

bool ReadPlayoutMode()
{
    // The value is read into 25 bytes: a longer text never equals "true".
    const QString text = orvia::ServiceOrDefault<CRegistryStore>().GetString(kModeKey, kModeValue);
    return text == QStringLiteral("true");
}

void WritePlayoutMode(bool on)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.CreateKey(kModeKey);
    store.SetString(kModeKey, kModeValue, on ? QStringLiteral("true") : QStringLiteral("false"));
}

bool HasPlayoutPassword()
{
    return !orvia::ServiceOrDefault<CRegistryStore>().GetString(kPasswordKey, kPasswordValue).isEmpty();
}

bool CheckPlayoutPassword(const QString& typed)
{
    const QString stored = orvia::ServiceOrDefault<CRegistryStore>().GetString(kPasswordKey, kPasswordValue);
    if (!stored.startsWith(kHashPrefix))
        return typed == stored;
    const QStringList parts = stored.mid(kHashPrefix.size()).split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[0].toLatin1());
    return HashOf(salt, typed) == parts[1];
}

void StorePlayoutPassword(const QString& password)
{
    QByteArray salt(16, '\0');
    for (char& byte : salt)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.CreateKey(kPasswordKey);
    store.SetString(kPasswordKey, kPasswordValue,
                    kHashPrefix + QString::fromLatin1(salt.toHex()) + QLatin1Char(':') + HashOf(salt, password));
}

void ClearPlayoutPassword()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (store.KeyExists(kPasswordKey))
        store.SetString(kPasswordKey, kPasswordValue, QString());
}

} // namespace orvia::ui
