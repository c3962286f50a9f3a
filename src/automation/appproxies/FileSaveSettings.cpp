// The export formats, their codecs and qualities, and the stored defaults
// of the export switches.

#include "automation/appproxies/FileSaveSettings.h"

#include "document/export/ExportFileTypes.h"
#include "document/export/FileSaveRegistry.h"
#include "media/export/AviWriter.h"

namespace orvia::automation {

const std::vector<SaveFormat>& CFileSaveSettings::Formats()
{
    // What the document's export writes: the rows of the program's export
    // table, without those kept from automation (the message and effects
    // files, the RGBA and Quantel files, "All Files").
    struct Names
    {
        QByteArray extension;
        QByteArray description;
    };
    static const std::vector<Names> names = [] {
        std::vector<Names> rows;
        for (const orvia::ExportFileType& row : orvia::ExportFileTypesOrDefault().Rows())
            rows.push_back({row.extension.toLatin1(), row.description.toLatin1()});
        return rows;
    }();
    static const std::vector<SaveFormat> formats = [] {
        std::vector<SaveFormat> offered;
        const std::vector<orvia::ExportFileType>& rows = orvia::ExportFileTypesOrDefault().Rows();
        for (size_t i = 0; i < rows.size() && i < names.size(); ++i) {
            if ((rows[i].flags & kHiddenFlag) != 0)
                continue;
            offered.push_back({rows[i].kind, names[i].extension.constData(), names[i].description.constData(),
                               rows[i].flags});
        }
        return offered;
    }();
    return formats;
}

int32_t CFileSaveSettings::FindFormat(const QString& name)
{
    const std::vector<SaveFormat>& formats = Formats();
    for (size_t i = 0; i < formats.size(); ++i) {
        if (name.compare(QLatin1String(formats[i].name), Qt::CaseInsensitive) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool CFileSaveSettings::IsMovie(int32_t type)
{
    return type == kQuickTimeMovie || type == kAviMovie || type == kOtherMovie;
}

const std::vector<SaveCodec>& CFileSaveSettings::Codecs(int32_t type)
{
    // The encoders the export's movie writer uses.
    static const std::vector<SaveCodec> quickTime{{kRleFourCC, "Animation"}};
    // The AVI compressors this machine's FFmpeg opens, row 0 uncompressed.
    static const std::vector<SaveCodec> avi = [] {
        std::vector<SaveCodec> codecs;
        for (const orvia::AviCompressorEntry& entry : orvia::CAviWriter::CompressorList())
            codecs.push_back({entry.fourCC, entry.description.c_str()});
        return codecs;
    }();
    static const std::vector<SaveCodec> none;
    if (type == kQuickTimeMovie)
        return quickTime;
    if (type == kAviMovie)
        return avi;
    return none;
}

const QStringList& CFileSaveSettings::QualityNames()
{
    static const QStringList names{
        QStringLiteral("Min Quality"),  QStringLiteral("Low Quality"), QStringLiteral("Normal Quality"),
        QStringLiteral("High Quality"), QStringLiteral("Max Quality"), QStringLiteral("Lossless Quality"),
    };
    return names;
}

uint32_t CFileSaveSettings::ReadDefaults()
{
    return orvia::CFileSaveRegistry::ReadFileSaveSettings();
}

void CFileSaveSettings::StoreDefault(uint32_t bit, bool more, bool on)
{
    const int value = on ? 1 : 0;
    auto given = [&](uint32_t option) { return !more && bit == option ? value : -1; };
    if (more) {
        if (bit == kFollowActivation)
            orvia::CFileSaveRegistry::WriteFileSaveSettings(-1, -1, -1, -1, -1, -1, -1, value);
        return;
    }
    // Matte and SaveAlpha are written together: the other keeps its value.
    const uint32_t stored = ReadDefaults();
    int matte = given(kMatte);
    int saveAlpha = given(kSaveAlpha);
    if (matte != -1 || saveAlpha != -1) {
        matte = matte != -1 ? matte : ((stored & kMatte) != 0 ? 1 : 0);
        saveAlpha = saveAlpha != -1 ? saveAlpha : ((stored & kSaveAlpha) != 0 ? 1 : 0);
    }
    orvia::CFileSaveRegistry::WriteFileSaveSettings(matte, saveAlpha, given(kInvertAlpha), given(kFieldRender),
                                                    given(kInvertFields), given(kShapeVideo), given(kClipToSafeTitle),
                                                    -1);
}

} // namespace orvia::automation
