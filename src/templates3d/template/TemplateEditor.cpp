#include "templates3d/template/TemplateEditor.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace {

constexpr uint32_t kFrameRateVersion = 2;
constexpr uint32_t kAbsoluteBoxVersion = 3;
constexpr double kMaxRate = 100.0;

} // namespace

C3DTemplateEditor::C3DTemplateEditor()
{
    BuildClipPlanes();
}

void C3DTemplateEditor::SetBox(double left, double right, double top, double bottom)
{
    m_box = {left, right, top, bottom};
    BuildClipPlanes();
}

int32_t C3DTemplateEditor::GetOption(int32_t option) const
{
    return option >= 0 && option < kOptionCount ? m_options[static_cast<std::size_t>(option)] : 0;
}

void C3DTemplateEditor::SetOption(int32_t option, int32_t value)
{
    if (option >= 0 && option < kOptionCount)
        m_options[static_cast<std::size_t>(option)] = value;
}

uint32_t C3DTemplateEditor::GetOptionWord() const
{
    uint32_t word = 0;
    for (int32_t i = 0; i < kOptionCount; ++i) {
        if (m_options[static_cast<std::size_t>(i)] != 0)
            word |= 1u << i;
    }
    return word;
}

void C3DTemplateEditor::SetOptionWord(uint32_t word)
{
    for (int32_t i = 0; i < kOptionCount; ++i)
        m_options[static_cast<std::size_t>(i)] = (word >> i) & 1u;
}

void C3DTemplateEditor::SetRate(double rate)
{
    m_rate = !(rate > 0.0) ? 0.0 : std::min(rate, kMaxRate);
}

void C3DTemplateEditor::BuildClipPlanes()
{
    const auto [left, right, top, bottom] = m_box;
    m_clipPlanes = {{{1.0, 0.0, 0.0, -left}, {-1.0, 0.0, 0.0, right}, {0.0, -1.0, 0.0, top}, {0.0, 1.0, 0.0, -bottom}}};
}

void C3DTemplateEditor::Serialize(CArchive& ar, float renderContextFrameRate)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_lastScroll[0] << m_lastScroll[1];
        for (double edge : m_box)
            ar << edge;
        ar << m_verticalTyping << m_justification;
        for (double component : m_origin)
            ar << component;
        ar << m_mode << m_storedWord << m_language[0] << m_language[1] << m_language[2];
        ar << GetOptionWord() << m_rate << m_frameRate;
        return;
    }
    uint32_t version = 0;
    ar >> version;
    if (version > kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("3D template editor record version %1").arg(version));
    std::array<double, 2> scroll{};
    std::array<double, 4> box{};
    std::array<double, 3> origin{};
    int32_t vertical = 0, justification = 0, mode = 0, stored = 0;
    std::array<uint8_t, 3> language{};
    uint32_t options = 0;
    double rate = 0.0;
    float frameRate = renderContextFrameRate;
    ar >> scroll[0] >> scroll[1];
    for (double& edge : box)
        ar >> edge;
    ar >> vertical >> justification;
    for (double& component : origin)
        ar >> component;
    ar >> mode >> stored >> language[0] >> language[1] >> language[2] >> options >> rate;
    if (version >= kFrameRateVersion)
        ar >> frameRate;
    if (mode < kStatic || mode > kTypeOn)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("3D template animation mode %1").arg(mode));
    if (version < kAbsoluteBoxVersion) {
        box[0] += origin[0];
        box[1] += origin[0];
        box[2] += origin[1];
        box[3] += origin[1];
    }
    m_lastScroll = scroll;
    m_box = box;
    m_verticalTyping = vertical;
    m_justification = justification;
    m_origin = origin;
    m_mode = mode;
    m_storedWord = stored;
    m_language = language;
    SetOptionWord(options);
    SetRate(rate);
    m_frameRate = frameRate;
    BuildClipPlanes();
    m_clipPlanesLatch = 0;
}
