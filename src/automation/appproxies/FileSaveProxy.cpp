// The file-save object: its member table, its parameters and Save.

#include "automation/appproxies/FileSaveProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ActiveCanvasProxy.h"
#include "automation/appproxies/FileSaveSettings.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/ActiveCanvasView.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace orvia::automation {

namespace {

using SaveSettings = CFileSaveSettings;

enum class FileSaveParam : int32_t
{
    None = -1,
    StartFrame,
    EndFrame,
    ImageWidth,
    ImageHeight,
    Matte,
    SaveAlpha,
    InvertAlpha,
    FieldRender,
    InvertFields,
    ClipToSafeTitle,
    ShapeVideo,
    SupportedFileTypes,
    SupportedCodecs,
    SupportedQuality,
    CurrentFileType,
    CurrentCodec,
    CurrentQuality,
    Filename,
    FollowActivationEvents,
    FrameRate,
    Compression,
    Fbo,
};

struct FileSaveParamName
{
    FileSaveParam parameter;
    const char* name;
};
constexpr std::array<FileSaveParamName, 22> kFileSaveParams{{
    {FileSaveParam::StartFrame, "StartFrame"},
    {FileSaveParam::EndFrame, "EndFrame"},
    {FileSaveParam::ImageWidth, "ImageWidth"},
    {FileSaveParam::ImageHeight, "ImageHeight"},
    {FileSaveParam::Matte, "Matte"},
    {FileSaveParam::SaveAlpha, "SaveAlpha"},
    {FileSaveParam::InvertAlpha, "InvertAlpha"},
    {FileSaveParam::FieldRender, "FieldRender"},
    {FileSaveParam::InvertFields, "InvertFields"},
    {FileSaveParam::ClipToSafeTitle, "ClipToSafeTitle"},
    {FileSaveParam::ShapeVideo, "ShapeVideo"},
    {FileSaveParam::SupportedFileTypes, "SupportedFileTypes"},
    {FileSaveParam::SupportedCodecs, "SupportedCodecs"},
    {FileSaveParam::SupportedQuality, "SupportedQuality"},
    {FileSaveParam::CurrentFileType, "CurrentFileType"},
    {FileSaveParam::CurrentCodec, "CurrentCodec"},
    {FileSaveParam::CurrentQuality, "CurrentQuality"},
    {FileSaveParam::Filename, "Filename"},
    {FileSaveParam::FollowActivationEvents, "FollowActivationEvents"},
    {FileSaveParam::FrameRate, "FrameRate"},
    {FileSaveParam::Compression, "Compression"},
    {FileSaveParam::Fbo, "FBO"},
}};

// The switches of the first option word, in parameter order from Matte.
constexpr std::array<uint32_t, 7> kFileSaveSwitchBits{
    SaveSettings::kMatte,        SaveSettings::kSaveAlpha,        SaveSettings::kInvertAlpha,
    SaveSettings::kFieldRender,  SaveSettings::kInvertFields,     SaveSettings::kClipToSafeTitle,
    SaveSettings::kShapeVideo,
};

// The lists a client reads are joined by this character.
const QString kFileSaveListSeparator = QStringLiteral("?");
const QString kFileSaveRle = QStringLiteral("RLE");
const QString kFileSaveNoCompression = QStringLiteral("None");
constexpr int32_t kFileSaveRleCompression = 1;
// Added to the first option word of a format whose flag word lacks
// kFormatFlagOwnOptions.
constexpr uint32_t kFormatFlagOwnOptions = 0x1;
constexpr uint32_t kPlainFormatOption = 0x100;

FileSaveParam FileSaveParamOf(const QByteArray& name)
{
    const QString text = QString::fromLatin1(name);
    for (const FileSaveParamName& entry : kFileSaveParams) {
        if (text.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.parameter;
    }
    return FileSaveParam::None;
}

// The switch parameters, Matte to ShapeVideo, by their place from Matte;
// -1 for another parameter.
int32_t FileSaveSwitchIndex(FileSaveParam parameter)
{
    const auto index = static_cast<int32_t>(parameter) - static_cast<int32_t>(FileSaveParam::Matte);
    return index >= 0 && index < static_cast<int32_t>(kFileSaveSwitchBits.size()) ? index : -1;
}

// A value as the parameter needs it; one that does not convert raises its
// conversion error after the member's log line.
[[noreturn]] void FileSaveConversionFailed(HRESULT hr)
{
    CLogger::Instance().Log(15, "KOVA", "CFileSaveProxy::SetParam caught COleException %x", static_cast<unsigned>(hr));
    throw CDispatchException(hr, QString());
}

int32_t FileSaveLong(const Variant& value)
{
    int32_t number = 0;
    if (const HRESULT hr = value.ChangeTypeToI4(&number); Failed(hr))
        FileSaveConversionFailed(hr);
    return number;
}

bool FileSaveBool(const Variant& value)
{
    VARIANT_BOOL flag = 0;
    if (const HRESULT hr = value.ChangeTypeToBool(&flag); Failed(hr))
        FileSaveConversionFailed(hr);
    return flag != 0;
}

QString FileSaveText(const Variant& value)
{
    QString text;
    if (const HRESULT hr = value.ChangeTypeToString(&text); Failed(hr))
        FileSaveConversionFailed(hr);
    return text;
}

CDispatchMap MakeFileSaveMap()
{
    using P = CFileSaveProxy;
    CDispatchMap map;
    AddMethod<P>(map, "GetParam", {VT_BSTR}, VT_VARIANT, [](P& p, DispatchCall& c) { return p.GetParam(c.Narrow(0)); });
    AddMethod<P>(map, "SetParam", {VT_BSTR, VT_VARIANT}, VT_BOOL, [](P& p, DispatchCall& c) {
        return Variant::FromBool(p.SetParam(c.Narrow(0), c.Arg(1)));
    });
    AddMethod<P>(map, "Save", {}, VT_BOOL, [](P& p, DispatchCall&) { return Variant::FromBool(p.Save()); });
    return map;
}

} // namespace

CFileSaveProxy::CFileSaveProxy(CActiveCanvasProxy* canvas, bool takeLast) : m_canvas(canvas)
{
    if (m_canvas)
        m_canvas->AddRef();
    m_fileName = QDir::currentPath() + QStringLiteral("/Untitled");
    m_format = std::max(0, SaveSettings::FindFormat(QStringLiteral("mov")));
    m_options = SaveSettings::ReadDefaults();
    m_moreOptions = SaveSettings::kDefaultMoreOptions;
    Refresh();
    AnimationSave last;
    IActiveCanvasView* view = View();
    if (!takeLast || !view || !view->LastAnimationSave(&last))
        return;
    m_startFrame = last.startFrame;
    m_endFrame = last.endFrame;
    m_fileName = last.fileName;
    if (const int32_t format = SaveSettings::FindFormat(last.formatName); format >= 0)
        m_format = format;
    m_width = last.width;
    m_height = last.height;
    m_options = last.options;
    m_moreOptions = last.moreOptions;
    m_compression = 0;
}

CFileSaveProxy::~CFileSaveProxy()
{
    if (m_canvas)
        m_canvas->Release();
}

const CDispatchMap& CFileSaveProxy::Map()
{
    static const CDispatchMap map = MakeFileSaveMap();
    return map;
}

IActiveCanvasView* CFileSaveProxy::View() const
{
    return m_canvas ? m_canvas->View() : nullptr;
}

const SaveFormat& CFileSaveProxy::Format() const
{
    return SaveSettings::Formats()[static_cast<size_t>(m_format)];
}

void CFileSaveProxy::Refresh()
{
    IActiveCanvasView* view = View();
    if (!view)
        return;
    if ((m_width == 0 || m_height == 0) && !view->CurrentPictureSize(&m_width, &m_height))
        return;
    m_frameRate = static_cast<float>(view->FrameRate());
    const int32_t type = Format().type;
    if (!m_rangeFixed)
        m_endFrame = SaveSettings::IsMovie(type) ? view->AnimationLength() : 0;
    m_codec = -1;
    m_quality = -1;
    if (type == SaveSettings::kAviMovie)
        m_codec = 0;
    if (type == SaveSettings::kQuickTimeMovie) {
        // The first codec, or the Animation codec when the list has it.
        const std::vector<SaveCodec>& codecs = SaveSettings::Codecs(type);
        if (!codecs.empty())
            m_codec = 0;
        for (size_t i = 0; i < codecs.size(); ++i) {
            if (codecs[i].fourCC == SaveSettings::kRleFourCC) {
                m_codec = static_cast<int32_t>(i);
                break;
            }
        }
        m_quality = SaveSettings::kNormalQuality;
    }
}

void CFileSaveProxy::SelectFormat(int32_t index)
{
    m_format = index;
    Refresh();
}

Variant CFileSaveProxy::GetParam(const QByteArray& name)
{
    return RunMember(this, "CFileSaveProxy::GetParam",
                     EntryLine("CFileSaveProxy::GetParam", this,
                               QStringLiteral(",Param=\"") + QString::fromLatin1(name) + QStringLiteral("\"")),
                     [&] { return GetValue(static_cast<int32_t>(FileSaveParamOf(name))); });
}

bool CFileSaveProxy::SetParam(const QByteArray& name, const Variant& value)
{
    return RunMember(this, "CFileSaveProxy::SetParam",
                     EntryLine("CFileSaveProxy::SetParam", this,
                               QStringLiteral(",Param=\"") + QString::fromLatin1(name) + QStringLiteral("\"")),
                     [&] { return SetValue(static_cast<int32_t>(FileSaveParamOf(name)), value); });
}

Variant CFileSaveProxy::GetValue(int32_t parameter) const
{
    const SaveFormat& format = Format();
    const std::vector<SaveCodec>& codecs = SaveSettings::Codecs(format.type);
    const auto param = static_cast<FileSaveParam>(parameter);
    using enum FileSaveParam;
    if (const int32_t index = FileSaveSwitchIndex(param); index >= 0)
        return Variant::FromBool((m_options & kFileSaveSwitchBits[static_cast<size_t>(index)]) != 0);
    switch (param) {
    case StartFrame: return Variant::FromI4(m_startFrame);
    case EndFrame: return Variant::FromI4(m_endFrame);
    case ImageWidth: return Variant::FromI4(m_width);
    case ImageHeight: return Variant::FromI4(m_height);
    case SupportedFileTypes: {
        QStringList names;
        for (const SaveFormat& each : SaveSettings::Formats()) {
            if ((each.flags & SaveSettings::kHiddenFlag) == 0)
                names << QString::fromLatin1(each.name);
        }
        return Variant::FromString(names.join(kFileSaveListSeparator));
    }
    case SupportedCodecs: {
        QStringList names;
        for (const SaveCodec& codec : codecs)
            names << QString::fromLatin1(codec.name);
        return Variant::FromString(names.join(kFileSaveListSeparator));
    }
    case SupportedQuality:
        return Variant::FromString(format.type == SaveSettings::kQuickTimeMovie ? SaveSettings::QualityNames().join(kFileSaveListSeparator)
                                                                    : QString());
    case CurrentFileType: return Variant::FromString(QString::fromLatin1(format.name));
    case CurrentCodec:
        return Variant::FromString(m_codec >= 0 && static_cast<size_t>(m_codec) < codecs.size()
                                       ? QString::fromLatin1(codecs[static_cast<size_t>(m_codec)].name)
                                       : QString());
    case CurrentQuality:
        if (format.type == SaveSettings::kQuickTimeMovie)
            return Variant::FromString(m_quality >= 0 && m_quality < SaveSettings::QualityNames().size()
                                           ? SaveSettings::QualityNames()[m_quality]
                                           : QString());
        return Variant::FromString(m_quality > 0 ? QString::number(m_quality) : QString());
    case Filename:
        return Variant::FromString(m_fileName.isEmpty() ? QString()
                                                        : m_fileName + QLatin1Char('.') + QLatin1String(format.name));
    case FollowActivationEvents: return Variant::FromBool((m_moreOptions & SaveSettings::kFollowActivation) != 0);
    case FrameRate: return Variant::FromR4(m_frameRate);
    case Compression: return Variant::FromString(m_compression == kFileSaveRleCompression ? kFileSaveRle : kFileSaveNoCompression);
    case Fbo: return Variant::FromBool((m_moreOptions & SaveSettings::kFbo) != 0);
    default: return Variant();
    }
}

bool CFileSaveProxy::SetValue(int32_t parameter, const Variant& value)
{
    const auto param = static_cast<FileSaveParam>(parameter);
    using enum FileSaveParam;
    if (const int32_t index = FileSaveSwitchIndex(param); index >= 0) {
        SetSwitch(kFileSaveSwitchBits[static_cast<size_t>(index)], false, FileSaveBool(value), true);
        return true;
    }
    switch (param) {
    case StartFrame:
        m_startFrame = FileSaveLong(value);
        m_rangeFixed = true;
        return true;
    case EndFrame:
        m_endFrame = FileSaveLong(value);
        m_rangeFixed = true;
        return true;
    case ImageWidth: m_width = FileSaveLong(value); return true;
    case ImageHeight: m_height = FileSaveLong(value); return true;
    case CurrentFileType: {
        const int32_t format = SaveSettings::FindFormat(FileSaveText(value));
        if (format < 0)
            return false;
        SelectFormat(format);
        return true;
    }
    case CurrentCodec: {
        const QString name = FileSaveText(value);
        const std::vector<SaveCodec>& codecs = SaveSettings::Codecs(Format().type);
        for (size_t i = 0; i < codecs.size(); ++i) {
            if (name == QLatin1String(codecs[i].name)) {
                m_codec = static_cast<int32_t>(i);
                return true;
            }
        }
        return false;
    }
    case CurrentQuality: return SetQuality(FileSaveText(value));
    case Filename: return SetFileName(FileSaveText(value));
    case FollowActivationEvents: SetSwitch(SaveSettings::kFollowActivation, true, FileSaveBool(value), true); return true;
    case Compression:
        // Applied, and answered as not taken.
        m_compression = FileSaveText(value) == kFileSaveRle ? kFileSaveRleCompression : 0;
        return false;
    case Fbo: SetSwitch(SaveSettings::kFbo, true, FileSaveBool(value), false); return false;
    default: return false;
    }
}

bool CFileSaveProxy::SetQuality(const QString& text)
{
    if (Format().type == SaveSettings::kQuickTimeMovie) {
        const auto index = static_cast<int32_t>(SaveSettings::QualityNames().indexOf(text));
        if (index < 0)
            return false;
        m_quality = index;
        return true;
    }
    bool ok = false;
    const int32_t number = text.trimmed().toInt(&ok);
    if (!ok || number < 1)
        return false;
    m_quality = number;
    return true;
}

bool CFileSaveProxy::SetFileName(const QString& text)
{
    // An extension that names a format selects it and is cut off; a text
    // that leaves no name (".mov") is refused and changes nothing.
    QString name = text;
    int32_t format = -1;
    const auto dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        format = SaveSettings::FindFormat(text.mid(dot + 1));
        if (format >= 0)
            name = text.left(dot);
    }
    if (name.isEmpty())
        return false;
    if (format >= 0)
        SelectFormat(format);
    m_fileName = name;
    return true;
}

void CFileSaveProxy::SetSwitch(uint32_t bit, bool more, bool on, bool store)
{
    uint32_t& word = more ? m_moreOptions : m_options;
    word = on ? (word | bit) : (word & ~bit);
    if (store)
        SaveSettings::StoreDefault(bit, more, on);
}

bool CFileSaveProxy::Save()
{
    return RunMember(this, "CFileSaveProxy::Save", QStringLiteral("CFileSaveProxy::Save"), [&] {
        IActiveCanvasView* view = View();
        if (!view || m_fileName.isEmpty() || m_width < 1 || m_height < 1 || m_startFrame < 0
            || m_startFrame > m_endFrame)
            return false;
        const SaveFormat& format = Format();
        AnimationSave save;
        save.fileName = m_fileName;
        save.formatName = QString::fromLatin1(format.name);
        save.startFrame = m_startFrame;
        save.endFrame = m_endFrame;
        save.width = m_width;
        save.height = m_height;
        save.options = m_options | ((format.flags & kFormatFlagOwnOptions) == 0 ? kPlainFormatOption : 0);
        save.moreOptions = m_moreOptions;
        save.codec = m_codec;
        save.quality = m_quality;
        save.compression = m_compression;
        const bool saved = view->SaveAnimation(save);
        view->DrawNow();
        return saved;
    });
}

} // namespace orvia::automation
