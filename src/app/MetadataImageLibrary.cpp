#include "app/MetadataImageLibrary.h"

#include "app/MetadataLibrary.h"

#include <QByteArray>

namespace orvia {

namespace {

intptr_t TextArgument(const QByteArray& text)
{
    return reinterpret_cast<intptr_t>(text.constData());
}

} // namespace

int32_t CMetadataImageLibrary::SetMetaData(int32_t scene, const QString& imageFile, const QString& label,
                                           const QString& name)
{
    const QByteArray file = imageFile.toUtf8();
    const QByteArray labelText = label.toUtf8();
    const QByteArray nameText = name.toUtf8();
    return m_library.SetMetaData(scene, TextArgument(file), TextArgument(labelText), TextArgument(nameText));
}

int32_t CMetadataImageLibrary::SetRulesXml(int32_t scene, const QString& label, const QString& rules)
{
    const QByteArray labelText = label.toUtf8();
    return m_library.SetRulesXml(scene, TextArgument(labelText), rules, 0);
}

} // namespace orvia
