// XMLUpdate as a script calls it by name through the root object's
// dispatch table: the description read from text or a file by the pel
// reader (no network, no external entities) and handed to the template
// update job, faked behind its port; the job's error kept for XMLError and
// XMLErrorString.

#include "automation/ports/XmlTemplateUpdate.h"
#include "automation/root/OrviaObject.h"
#include "pel/xml/Element.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FakeTemplateUpdate : public IXmlTemplateUpdate
{
public:
    int32_t Run(pel::CElement& document, QString* errorText, int32_t* errorCode) override
    {
        pel::CElement* root = document.GetChildElement(0);
        roots.push_back(root ? QString::fromStdU16String(root->GetTagName()) : QString());
        texts.push_back(root ? QString::fromStdU16String(root->GetText()) : QString());
        *errorText = error;
        *errorCode = code;
        return code;
    }

    std::vector<QString> roots;
    std::vector<QString> texts;
    QString error;
    int32_t code = 0;
};

class XmlUpdateTest : public ::testing::Test
{
protected:
    ~XmlUpdateTest() override { root->Release(); }
    int32_t Update(int32_t source, const Variant& parameter)
    {
        return static_cast<int32_t>(Call("XMLUpdate", {Variant::FromI4(source), parameter}).Error());
    }
    Variant Call(const char* name, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    static Variant Text(const std::string& text) { return Variant::FromString(QString::fromStdString(text)); }

    FakeTemplateUpdate job;
    ScopedService<IXmlTemplateUpdate> installed{&job};
    COrviaObject* root = new COrviaObject;
};

TEST_F(XmlUpdateTest, TextAndFilesReachTheJobAndItsErrorIsKept)
{
    job.error = QStringLiteral("Field Title not found");
    job.code = 0x1234;
    EXPECT_EQ(Update(1, Text("<Templates><Title>News</Title></Templates>")), 0x1234);
    EXPECT_EQ(Call("XMLError"), Variant::FromI4(0x1234));
    EXPECT_EQ(Call("XMLErrorString"), Text("Field Title not found"));

    test::TempDir dir;
    test::writeFile(dir.file("update.xml"), "<Update/>");
    job.error.clear();
    job.code = 0;
    EXPECT_EQ(Update(2, Text(dir.file("update.xml"))), 0);
    ASSERT_EQ(job.roots.size(), 2u);
    EXPECT_EQ(job.roots[0], QStringLiteral("Templates"));
    EXPECT_EQ(job.roots[1], QStringLiteral("Update"));
    EXPECT_EQ(Call("XMLErrorString"), Text(""));
}

TEST_F(XmlUpdateTest, WhatIsNotADescriptionNeverReachesTheJob)
{
    job.code = 7;
    Update(1, Text("<a/>"));
    const size_t before = job.roots.size();
    EXPECT_EQ(Update(0, Text("<a/>")), static_cast<int32_t>(0x80004001u));
    EXPECT_EQ(Call("XMLError"), Variant::FromI4(0)) << "code 0 before any build";
    EXPECT_EQ(Call("XMLErrorString"), Text("XML Update completed successfully"));
    EXPECT_EQ(Update(1, Variant::FromI4(5)), static_cast<int32_t>(0x80004001u));
    EXPECT_LT(Update(1, Text("<a><b></a>")), 0);
    EXPECT_LT(Update(2, Text("http://example.invalid/update.xml")), 0) << "no network";
    EXPECT_LT(Update(2, Text("/no/such/update.xml")), 0);
    EXPECT_EQ(job.roots.size(), before);
}

TEST_F(XmlUpdateTest, OnlyRegularFilesAreReadSoAPipeNeverBlocksTheCall)
{
    test::TempDir dir;
    const std::string pipe = dir.file("update.fifo");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A pipe without a writer would block a plain open for good.
    EXPECT_LT(Update(2, Text(pipe)), 0);
    EXPECT_LT(Update(2, Text("file://" + pipe)), 0);
    EXPECT_LT(Update(2, Text(dir.path())), 0) << "a folder";
    EXPECT_TRUE(job.roots.empty());
}

TEST_F(XmlUpdateTest, ExternalEntitiesAreNotLoaded)
{
    test::TempDir dir;
    test::writeFile(dir.file("secret.txt"), "secret contents");
    const std::string xml = "<!DOCTYPE t [<!ENTITY e SYSTEM \"file://" + dir.file("secret.txt") + "\">]><t>&e;</t>";
    Update(1, Text(xml));
    for (const QString& text : job.texts)
        EXPECT_FALSE(text.contains(QStringLiteral("secret"))) << text.toStdString();
}

} // namespace
