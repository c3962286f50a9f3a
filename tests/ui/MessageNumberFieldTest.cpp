// The canvas frame's message-number field as the canvas document's
// message-number bar: it shows the document's number, a number typed there
// and confirmed becomes the document's and makes the next record say so to
// the macro recorder, other text puts the number back, and in naming mode
// the typed name is the message the bar names, marked "*" while no message
// file has that name.

#include "ui/MessageNumberField.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/MessageNumberBar.h"
#include "output/FrameBufferManager.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class NotedRecordLines : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

class NamingModeFrame : public orvia::MessageFrameDefaults
{
public:
    bool IsNamedMessageMode() const override { return true; }
};

class MessageNumberField : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_fieldWidget = std::make_unique<QLineEdit>();
        m_bar = std::make_unique<orvia::CMessageNumberField>(m_fieldWidget.get(), m_document);
        m_service = std::make_unique<orvia::ScopedService<orvia::IMessageNumberBar>>(m_bar.get());
    }
    void TearDown() override
    {
        m_service.reset();
        m_bar.reset();
        m_fieldWidget.reset();
    }
    void Type(const QString& text)
    {
        m_fieldWidget->setText(text);
        Q_EMIT m_fieldWidget->returnPressed();
    }
    QString Shown() const { return m_fieldWidget->text(); }

    CTimelineDoc m_document;
    std::unique_ptr<QLineEdit> m_fieldWidget;
    std::unique_ptr<orvia::CMessageNumberField> m_bar;
    std::unique_ptr<orvia::ScopedService<orvia::IMessageNumberBar>> m_service;
};

TEST_F(MessageNumberField, ItShowsTheDocumentsNumberAndGivesItTheTypedOne)
{
    EXPECT_EQ(Shown(), QStringLiteral("0"));
    m_document.SetMessageNumber(123);
    EXPECT_EQ(Shown(), QStringLiteral("123"));
    EXPECT_EQ(m_document.GetMessageDescription(), QStringLiteral("123"));
    m_document.SetMessageNumber(100000000);
    EXPECT_EQ(Shown(), QStringLiteral("0")) << "out of range stores 0";

    Type(QStringLiteral(" 456 "));
    EXPECT_EQ(m_document.GetMessageNumber(), 456);
    EXPECT_TRUE(m_document.WasMessageNumberTyped());
    Type(QStringLiteral("abc"));
    EXPECT_EQ(m_document.GetMessageNumber(), 456);
    EXPECT_EQ(Shown(), QStringLiteral("456")) << "the number comes back";
}

TEST_F(MessageNumberField, TheRecordAfterATypedNumberRecordsTheNumberFirst)
{
    NotedRecordLines macros;
    orvia::ScopedService<orvia::IMacroRecorder> recorder(&macros);
    orvia::PromptCollector prompts;
    Type(QStringLiteral("42"));
    ASSERT_TRUE(m_document.OnCommand(orvia::cmd::ID_RECORD_MESSAGE));
    ASSERT_TRUE(m_document.OnCommand(orvia::cmd::ID_RECORD_MESSAGE));
    EXPECT_EQ(macros.lines, (QStringList{QStringLiteral("Orvia.Message 42\r\n"), QStringLiteral("Orvia.Record"),
                                         QStringLiteral("Orvia.Record")}));
    EXPECT_FALSE(m_document.WasMessageNumberTyped());
}

TEST_F(MessageNumberField, InNamingModeTheTypedNameIsTheMessageTheBarNames)
{
    NamingModeFrame frame;
    orvia::ScopedService<orvia::IMessageFrame> frameService(&frame);
    m_document.SetMessageNumber(9);
    EXPECT_NE(Shown(), QStringLiteral("9")) << "numbers are not shown in naming mode";
    Type(QStringLiteral("Weather.orv"));
    EXPECT_EQ(Shown(), QStringLiteral("Weather*")) << "no message file of that name: marked";
    EXPECT_TRUE(m_bar->GetMessagePath().endsWith(QStringLiteral("/Weather.orv")));
    EXPECT_EQ(m_document.GetMessageDescription(), QStringLiteral("Weather"));
    EXPECT_FALSE(m_document.WasMessageNumberTyped());
}

TEST_F(MessageNumberField, InNamingModeOnlyANameThatIsNoFileIsMarked)
{
    QTemporaryDir folder;
    CRegistryStore& registry = orvia::ServiceOrDefault<CRegistryStore>();
    const QString before = registry.GetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"));
    ASSERT_TRUE(registry.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), folder.path()));
    NamingModeFrame frame;
    orvia::ScopedService<orvia::IMessageFrame> frameService(&frame);
    QFile file(folder.filePath(QStringLiteral("Weather.orv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    Type(QStringLiteral("Weather"));
    EXPECT_EQ(Shown(), QStringLiteral("Weather")) << "the file exists";
    Type(QStringLiteral("News"));
    EXPECT_EQ(Shown(), QStringLiteral("News*"));
    Type(QStringLiteral("Weather*"));
    EXPECT_EQ(m_document.GetMessageDescription(), QStringLiteral("Weather")) << "the mark is no part of a typed name";
    EXPECT_EQ(Shown(), QStringLiteral("Weather"));
    if (before.isEmpty())
        registry.DeleteValue(QStringLiteral("Preference"), QStringLiteral("MESSAGES"));
    else
        registry.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), before);
}

} // namespace

// The bar's lettering: bold, larger for a number than for a name, made
// smaller while the text is too wide; the document's number shows in it
// centred, and a narrower field fits it again.
TEST(MessageNumberFieldFont, BoldRaisedAndFittedToTheWidth)
{
    orvia::test::WidgetApplication();
    QFont status;
    status.setPixelSize(12);
    const QFont number = orvia::CMessageNumberField::FittedFont(status, QStringLiteral("7"), 400, false);
    const QFont name = orvia::CMessageNumberField::FittedFont(status, QStringLiteral("7"), 400, true);
    EXPECT_TRUE(number.bold());
    EXPECT_EQ(number.pixelSize(), 18);
    EXPECT_EQ(name.pixelSize(), 15);

    const QString wide = QStringLiteral("Evening news");
    const int width = QFontMetrics(name).horizontalAdvance(wide) / 2;
    const QFont fitted = orvia::CMessageNumberField::FittedFont(status, wide, width, true);
    EXPECT_LT(fitted.pixelSize(), name.pixelSize());
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(wide), width + QFontMetrics(fitted).averageCharWidth())
        << "about the field's width";
}

TEST_F(MessageNumberField, TheNumberShowsCentredInBoldThatFitsTheField)
{
    m_fieldWidget->resize(157, 22);
    m_fieldWidget->show();
    QApplication::processEvents();
    m_document.SetMessageNumber(12345678);
    EXPECT_TRUE(m_fieldWidget->font().bold());
    EXPECT_EQ(m_fieldWidget->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    const int wide = m_fieldWidget->font().pixelSize();
    m_fieldWidget->resize(40, 22);
    QApplication::processEvents();
    EXPECT_LT(m_fieldWidget->font().pixelSize(), wide) << "a narrower field fits the text again";
}
