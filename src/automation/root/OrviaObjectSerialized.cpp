// The root object's serialised data records: SaveSerialized appends one
// record to a file (or to the scene data on the clipboard, "CLIPBOARD"),
// GetSerialized reads the last record of a GUID back, HasSerialized says
// whether there is one. The key text never reaches a log line.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/PluginList.h"
#include "automation/root/KeyTextCipher.h"
#include "automation/root/SerializedRecord.h"
#include "document/ports/SceneClipboard.h"
#include "platform/log/Logger.h"
#include "platform/codepages/CodePage.h"
#include "platform/registry/SaveFileCommit.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace orvia::automation {

namespace {

const QString kClipboardTarget = QStringLiteral("CLIPBOARD");
// Room beyond the clipboard data and the new record that the memory file starts with.
constexpr int kSerializedClipboardSlack = 100000;

// The bytes one element of a typed array takes; 0 for an element kind
// whose bytes are not its value (texts, objects, variants).
int SerializedElementSize(VARTYPE element)
{
    switch (element) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4: return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8: return 8;
    default: return 0;
    }
}

uint64_t SerializedElementBits(const Variant& element)
{
    switch (element.BaseType()) {
    case VT_R4: {
        const float value = static_cast<float>(element.Real());
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    case VT_R8: {
        const double value = element.Real();
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    default: return element.UInt64();
    }
}

Variant SerializedElementFromBits(VARTYPE element, uint64_t bits)
{
    switch (element) {
    case VT_I1: return Variant::FromI1(static_cast<int8_t>(bits));
    case VT_UI1: return Variant::FromUI1(static_cast<uint8_t>(bits));
    case VT_I2: return Variant::FromI2(static_cast<int16_t>(bits));
    case VT_UI2: return Variant::FromUI2(static_cast<uint16_t>(bits));
    case VT_BOOL: return Variant::FromBool(static_cast<int16_t>(bits) != 0);
    case VT_I4: return Variant::FromI4(static_cast<int32_t>(bits));
    case VT_UI4: return Variant::FromUI4(static_cast<uint32_t>(bits));
    case VT_INT: return Variant::FromInt(static_cast<int32_t>(bits));
    case VT_UINT: return Variant::FromUInt(static_cast<uint32_t>(bits));
    case VT_R4: {
        const uint32_t low = static_cast<uint32_t>(bits);
        float value = 0;
        std::memcpy(&value, &low, sizeof value);
        return Variant::FromR4(value);
    }
    case VT_R8: {
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return Variant::FromR8(value);
    }
    case VT_I8: return Variant::FromI8(static_cast<int64_t>(bits));
    default: return Variant::FromUI8(bits);
    }
}

// The bytes of a one-dimensional typed array (each element little-endian);
// false for a value that is no such array.
bool SerializedArrayBytes(const Variant& array, QByteArray* bytes)
{
    if (!array.IsArray() || array.Dimensions() != 1)
        return false;
    const int size = SerializedElementSize(array.BaseType());
    if (size == 0)
        return false;
    bytes->clear();
    for (const Variant& element : array.Array()) {
        const uint64_t bits = SerializedElementBits(element);
        for (int i = 0; i < size; ++i)
            bytes->append(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    return true;
}

// The array's elements replaced by `bytes` (the same length as it had).
void SerializedSetArrayBytes(Variant& array, const QByteArray& bytes)
{
    const VARTYPE element = array.BaseType();
    const int size = SerializedElementSize(element);
    std::vector<Variant> elements;
    for (int at = 0; size > 0 && at + size <= bytes.size(); at += size) {
        uint64_t bits = 0;
        for (int i = size - 1; i >= 0; --i)
            bits = (bits << 8) | static_cast<uint8_t>(bytes[at + i]);
        elements.push_back(SerializedElementFromBits(element, bits));
    }
    array = Variant::FromTypedArray(element, std::move(elements));
}

// The value behind any by-reference chain (a null reference gives VT_EMPTY).
Variant SerializedDeref(const Variant& value)
{
    Variant plain;
    value.CopyDeref(&plain);
    return plain;
}

QString SerializedDataLog(const Variant& data)
{
    return data.IsArray() ? QString::asprintf("array of %zu", data.Array().size())
                          : QString::fromStdString(VariantToLogString(data));
}

void SerializedLog(int32_t level, const QString& text)
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(level, "Plugin", "%s", text.toUtf8().constData());
}

} // namespace

QByteArray COrviaObject::SerializedKeyText(const Variant& key, bool pluginKeyAllowed) const
{
    const Variant value = SerializedDeref(key);
    // The key text's bytes are its Windows-1252 ones, as records written
    // elsewhere have them: one byte a character.
    if (value.Type() == VT_BSTR)
        return QByteArray::fromStdString(Utf16ToCp1252(value.String()));
    if (pluginKeyAllowed && value.Type() == VT_BOOL && value.Bool() != VARIANT_FALSE) {
        IPluginList* plugins = PluginList();
        IAutomationPlugin* plugin = plugins ? plugins->FindByProgID(m_context) : nullptr;
        return plugin ? plugin->StoredKeyText() : QByteArray();
    }
    return QByteArray();
}

bool COrviaObject::SaveSerialized(const QString& fileName, const QString& guid, Variant& data, const Variant& key)
{
    return RunMember(this, "COrviaObject::SaveSerialized",
                     EntryLine("COrviaObject::SaveSerialized", this,
                               QStringLiteral(",file=\"") + fileName + QStringLiteral("\",guid=\"") + guid
                                   + QStringLiteral("\",data=") + SerializedDataLog(data)),
                     [&] {
                         Variant* target = data.IsByRef() ? data.ByRef() : &data;
                         QByteArray bytes;
                         if (fileName.isEmpty() || !target || !SerializedArrayBytes(*target, &bytes))
                             return false;
                         const QByteArray keyText = SerializedKeyText(key, true);
                         if (keyText.size() > kMaxKeyTextLength)
                             return false;
                         bool saved = false;
                         if (fileName == kClipboardTarget) {
                             ISceneClipboard* clipboard = Service<ISceneClipboard>();
                             std::vector<uint8_t> scene;
                             if (!clipboard || !clipboard->GetSceneData(&scene))
                                 return false;
                             QByteArray memory(reinterpret_cast<const char*>(scene.data()),
                                               static_cast<qsizetype>(scene.size()));
                             memory.reserve(memory.size() + bytes.size() + kSerializedClipboardSlack);
                             QBuffer buffer(&memory);
                             buffer.open(QIODevice::ReadWrite);
                             saved = AppendSerializedRecord(buffer, guid, bytes, keyText);
                             buffer.close();
                             saved = saved
                                     && clipboard->SetSceneData(std::vector<uint8_t>(memory.begin(), memory.end()));
                         } else {
                             // The records are found from the file's end: a record cut
                             // by a failed append would hide them all. The file with
                             // the new record goes to disk whole, or stays as it was.
                             const QFileInfo info(fileName);
                             QByteArray memory;
                             if (info.exists()) {
                                 QFile file(fileName);
                                 if (!info.isFile() || !file.open(QIODevice::ReadOnly))
                                     return false;
                                 memory = file.readAll();
                                 if (file.error() != QFileDevice::NoError)
                                     return false;
                             }
                             QBuffer buffer(&memory);
                             buffer.open(QIODevice::ReadWrite);
                             saved = AppendSerializedRecord(buffer, guid, bytes, keyText);
                             buffer.close();
                             saved = saved && SaveWhole(fileName, memory);
                         }
                         // The caller's array holds the enciphered bytes afterwards.
                         if (!keyText.isEmpty())
                             SerializedSetArrayBytes(*target, bytes);
                         return saved;
                     });
}

bool COrviaObject::GetSerialized(const QString& fileName, const QString& guid, const Variant& data,
                                 const Variant& key)
{
    return RunMember(this, "COrviaObject::GetSerialized",
                     EntryLine("COrviaObject::GetSerialized", this,
                               QStringLiteral(",file=\"") + fileName + QStringLiteral("\",guid=\"") + guid
                                   + QString::asprintf("\",pData=%p", static_cast<const void*>(&data))),
                     [&] {
                         const QByteArray keyText = SerializedKeyText(key, false);
                         QByteArray bytes;
                         bool found = false;
                         ISceneClipboard* clipboard = Service<ISceneClipboard>();
                         std::vector<uint8_t> scene;
                         if (fileName == kClipboardTarget && clipboard && clipboard->GetSceneData(&scene)) {
                             QByteArray memory(reinterpret_cast<const char*>(scene.data()),
                                               static_cast<qsizetype>(scene.size()));
                             QBuffer buffer(&memory);
                             buffer.open(QIODevice::ReadOnly);
                             found = FindSerializedRecord(buffer, guid, &bytes, true, keyText);
                         } else {
                             QFile file(fileName);
                             if (!file.open(QIODevice::ReadOnly))
                                 return false;
                             found = FindSerializedRecord(file, guid, &bytes, true, keyText);
                         }
                         const QString line = QStringLiteral("GetSerialized(%1) on %2 (context %3)")
                                                  .arg(guid, fileName, m_context);
                         Variant* out = data.ByRef();
                         if (!found || bytes.isEmpty() || !out) {
                             SerializedLog(7, line + QStringLiteral(" FAILED!"));
                             return false;
                         }
                         std::vector<Variant> elements;
                         elements.reserve(static_cast<size_t>(bytes.size()));
                         for (char byte : bytes)
                             elements.push_back(Variant::FromI1(static_cast<int8_t>(byte)));
                         *out = Variant::FromTypedArray(VT_I1, std::move(elements));
                         SerializedLog(1, line + QString::asprintf(" succeeded, %lld bytes read",
                                                                   static_cast<long long>(bytes.size())));
                         return true;
                     });
}

int32_t COrviaObject::HasSerialized(const QString& fileName, const QString& guid)
{
    return RunMember(this, "COrviaObject::HasSerialized",
                     EntryLine("COrviaObject::HasSerialized", this,
                               QStringLiteral(",file=\"") + fileName + QStringLiteral("\",guid=\"") + guid
                                   + QStringLiteral("\"")),
                     [&] {
                         QFile file(fileName);
                         if (!file.open(QIODevice::ReadOnly))
                             return 0;
                         return FindSerializedRecord(file, guid, nullptr, false, QByteArray()) ? -1 : 0;
                     });
}

} // namespace orvia::automation
