// The settings store on its file: values survive a second store on the same
// file, names ignore case, order is kept, .reg import and export are exact,
// bad files are refused without touching the store, and neither a crash
// mid-write nor a second process loses settings.

#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegKey.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Value = CRegistryStore::Value;
using orvia::test::readFile;
using orvia::test::TempDir;
using orvia::test::writeFile;

class RegistryStoreTest : public ::testing::Test
{
protected:
    // The whole product key as .reg text: a compact way to compare two stores.
    static std::string Snapshot(const CRegistryStore& store)
    {
        TempDir dir;
        std::string error;
        EXPECT_TRUE(store.ExportReg(dir.file("snapshot.reg"), &error)) << error;
        return readFile(dir.file("snapshot.reg"));
    }

    TempDir m_dir;
    const std::string m_file = m_dir.file("registry.reg");
};

TEST_F(RegistryStoreTest, EveryValueTypeSurvivesInASecondStore)
{
    Value unknownType = Value::FromBinary({0, 0, 0, 7});
    unknownType.binaryType = 5;
    const std::vector<std::pair<QString, Value>> values = {
        {"Plain", Value::FromString("Orvia")},
        {"Escapes", Value::FromString("C:\\Messages\\\"quoted\"\\")},
        {"Unicode", Value::FromString(QStringLiteral("Gr\u00fc\u00dfe \u20ac \U0001F600"))},
        {"Lines", Value::FromString("one\r\ntwo\nthree")},
        {"Empty", Value::FromString("")},
        {"", Value::FromString("the default value")},
        {"Expand", Value::FromExpandString("%TEMP%\\orvia")},
        {"Multi", Value::FromMultiString({"first", "", QStringLiteral("dritte \u00e9")})},
        {"Dword", Value::FromDword(0xfffffffeu)},
        {"Qword", Value::FromQword(0x0123456789abcdefull)},
        {"Binary", Value::FromBinary(std::vector<uint8_t>(200, 0xa5))},
        {"NoBytes", Value::FromBinary({})},
        {"Unknown", unknownType},
    };
    {
        CRegistryStore writer(m_file);
        for (const auto& [name, value] : values)
            ASSERT_TRUE(writer.SetValue("Types\\Sub", name, value)) << name.toStdString();
    }
    CRegistryStore reader(m_file);
    std::string error;
    ASSERT_TRUE(reader.Load(&error)) << error;
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<Value> read = reader.GetValue("Types\\Sub", name);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, value);
    }
}

TEST_F(RegistryStoreTest, TypedAccessorsAndProfileSections)
{
    CRegistryStore store(m_file);
    EXPECT_TRUE(store.WriteProfileInt("Settings", "LockSTL", -1));
    EXPECT_TRUE(store.WriteProfileString("Preference", "FRAMES/SEC", "29.97"));
    EXPECT_TRUE(store.SetBinary("Preference", "FourBytes", {1, 2, 0, 0}));
    EXPECT_TRUE(store.SetMultiString("Preference", "List", {"a", "b"}));

    EXPECT_EQ(store.GetProfileInt("Settings", "LockSTL", 5), -1);
    EXPECT_EQ(store.GetProfileInt("Settings", "Missing", 5), 5);
    EXPECT_EQ(store.GetProfileString("Preference", "FRAMES/SEC"), "29.97");
    EXPECT_EQ(store.GetDword("Preference", "FourBytes", 0), 0x201u);  // a 32-bit read of binary data
    EXPECT_EQ(store.GetDword("Preference", "FRAMES/SEC", 9), 9u);     // text is not a number
    EXPECT_EQ(store.GetString("Settings", "LockSTL", "none"), "none"); // nor a number text
    EXPECT_EQ(store.GetMultiString("Preference", "List"), QStringList({"a", "b"}));
    EXPECT_FALSE(store.GetBinary("Preference", "List"));
}

TEST_F(RegistryStoreTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    CRegistryStore store(m_file);
    ASSERT_TRUE(store.SetString("Preference\\Crash Dump", "PATH", "/var/crash"));
    EXPECT_EQ(store.GetString("PREFERENCE\\crash dump", "path"), "/var/crash");
    EXPECT_TRUE(store.KeyExists("preference\\CRASH DUMP"));
    EXPECT_TRUE(store.KeyExists("\\Preference\\Crash Dump\\")); // stray separators are ignored

    ASSERT_TRUE(store.SetString("preference\\crash dump", "Path", "/srv/crash"));
    EXPECT_EQ(store.EnumKeys(""), QStringList({"Preference"}));
    EXPECT_EQ(store.EnumKeys("Preference"), QStringList({"Crash Dump"}));
    EXPECT_EQ(store.EnumValues("Preference\\Crash Dump"), QStringList({"PATH"}));
    EXPECT_EQ(store.GetString("Preference\\Crash Dump", "PATH"), "/srv/crash");
}

TEST_F(RegistryStoreTest, EnumerationKeepsCreationOrder)
{
    CRegistryStore store(m_file);
    for (const char* name : {"b", "a", "c"})
        ASSERT_TRUE(store.SetDword("Order", name, 1));
    for (const char* key : {"Order\\Zeta", "Order\\Alpha", "Order\\Mid"})
        ASSERT_TRUE(store.CreateKey(key));
    ASSERT_TRUE(store.SetDword("Order", "b", 2)); // a rewrite keeps its place
    ASSERT_TRUE(store.DeleteValue("Order", "a"));
    ASSERT_TRUE(store.SetDword("Order", "a", 3)); // a new value goes last

    const QStringList values = {"b", "c", "a"};
    const QStringList keys = {"Zeta", "Alpha", "Mid"};
    EXPECT_EQ(store.EnumValues("Order"), values);
    EXPECT_EQ(store.EnumKeys("Order"), keys);

    CRegistryStore reread(m_file);
    EXPECT_EQ(reread.EnumValues("Order"), values);
    EXPECT_EQ(reread.EnumKeys("Order"), keys);
}

TEST_F(RegistryStoreTest, DeleteKeyRemovesTheWholeSubtree)
{
    CRegistryStore store(m_file);
    ASSERT_TRUE(store.SetDword("A\\B\\C", "deep", 1));
    ASSERT_TRUE(store.SetDword("A\\B", "middle", 1));
    ASSERT_TRUE(store.SetDword("Other", "kept", 1));

    EXPECT_TRUE(store.DeleteKey("a\\b"));
    EXPECT_TRUE(store.KeyExists("A"));
    EXPECT_FALSE(store.KeyExists("A\\B"));
    EXPECT_FALSE(store.KeyExists("A\\B\\C"));
    EXPECT_FALSE(store.DeleteKey("A\\B"));          // already gone
    EXPECT_FALSE(store.DeleteValue("Other", "nope"));

    CRegistryStore reread(m_file);
    EXPECT_FALSE(reread.KeyExists("A\\B"));
    EXPECT_EQ(reread.GetDword("Other", "kept", 0), 1u);

    EXPECT_TRUE(store.DeleteKey("")); // empties the product key
    EXPECT_TRUE(store.EnumKeys("").isEmpty());
}

TEST_F(RegistryStoreTest, ExportThenImportIntoAnEmptyStoreGivesTheSameTree)
{
    CRegistryStore source(m_file);
    ASSERT_TRUE(source.SetString("", "Top", "level"));
    ASSERT_TRUE(source.SetString("Preference", "MESSAGES", "C:\\Messages"));
    ASSERT_TRUE(source.SetMultiString("Recent File List", "Files", {"x", "y"}));
    ASSERT_TRUE(source.SetBinary("Palettes\\Default", "Colors", std::vector<uint8_t>(64, 3)));
    ASSERT_TRUE(source.CreateKey("Empty\\Leaf"));
    const std::string exported = m_dir.file("profile.reg");
    std::string error;
    ASSERT_TRUE(source.ExportReg(exported, &error)) << error;

    CRegistryStore target(m_dir.file("other.reg"));
    ASSERT_TRUE(target.ImportReg(exported, &error)) << error;
    EXPECT_EQ(Snapshot(target), Snapshot(source));

    // One key exported on its own imports as that key alone.
    CRegistryStore partial(m_dir.file("partial.reg"));
    ASSERT_TRUE(source.ExportKey("Palettes", m_dir.file("palettes.reg"), &error)) << error;
    ASSERT_TRUE(partial.ImportReg(m_dir.file("palettes.reg"), &error)) << error;
    EXPECT_EQ(partial.EnumKeys(""), QStringList({"Palettes"}));
    EXPECT_EQ(partial.GetBinary("Palettes\\Default", "Colors"), std::vector<uint8_t>(64, 3));
    EXPECT_FALSE(source.ExportKey("No Such Key", m_dir.file("none.reg"), &error));
}

TEST_F(RegistryStoreTest, ImportMergesAndRestoreReplaces)
{
    CRegistryStore store(m_file);
    ASSERT_TRUE(store.SetDword("Keep", "v", 1));
    ASSERT_TRUE(store.SetDword("Drop", "v", 1));
    ASSERT_TRUE(store.SetDword("Vals", "gone", 1));
    writeFile(m_dir.file("merge.reg"),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Elsewhere]\r\n\"x\"=\"ignored\"\r\n"
              "[-HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Drop]\r\n"
              "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Vals]\r\n\"gone\"=-\r\n\"new\"=dword:2\r\n");
    std::string error;
    ASSERT_TRUE(store.ImportReg(m_dir.file("merge.reg"), &error)) << error;
    EXPECT_EQ(store.EnumKeys(""), QStringList({"Keep", "Vals"}));
    EXPECT_EQ(store.EnumValues("Vals"), QStringList({"new"}));

    ASSERT_TRUE(store.RestoreReg(m_dir.file("merge.reg"), &error)) << error;
    EXPECT_EQ(store.EnumKeys(""), QStringList({"Vals"}));
    EXPECT_EQ(CRegistryStore(m_file).EnumKeys(""), QStringList({"Vals"}));
}

struct MalformedCase
{
    const char* what;
    const char* text;
    int line;
};

TEST_F(RegistryStoreTest, MalformedFilesAreRefusedWithTheirLineAndChangeNothing)
{
    const std::string head = "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Bad]\n"
                             "\"fine\"=\"before the error\"\n";
    const MalformedCase cases[] = {
        {"unterminated string", "\"a\"=\"abc\n", 5},
        {"unterminated name", "\"abc=dword:1\n", 5},
        {"string with trailing text", "\"a\"=\"abc\" junk\n", 5},
        {"bad hex byte", "\"a\"=hex:01,zz\n", 5},
        {"hex byte too long", "\"a\"=hex:100\n", 5},
        {"bad hex on a continued line", "\"a\"=hex:01,\\\n  0g\n", 5},
        {"hex continued past the end", "\"a\"=hex:01,\\\n", 5},
        {"hex continued onto a blank line", "\"a\"=hex:01,\\\n\n\"b\"=dword:1\n", 5},
        {"bad hex type", "\"a\"=hex(zz):00\n", 5},
        {"hex without colon", "\"a\"=hex 00\n", 5},
        {"dword too long", "\"a\"=dword:123456789\n", 5},
        {"dword not hex", "\"a\"=dword:xyz\n", 5},
        {"empty dword", "\"a\"=dword:\n", 5},
        {"no equals sign", "\"a\" \"b\"\n", 5},
        {"unknown data type", "\"a\"=qword:1\n", 5},
        {"garbage line", "\"ok\"=dword:1\nthis is not a value\n", 6},
        {"unclosed section", "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\X\n", 5},
        {"empty key name", "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\\\X]\n", 5},
    };

    CRegistryStore store(m_file);
    ASSERT_TRUE(store.SetString("Existing", "value", "kept"));
    const std::string before = Snapshot(store);
    const std::string fileBefore = readFile(m_file);
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(m_dir.file("bad.reg"), head + c.text);
        std::string error;
        EXPECT_FALSE(store.ImportReg(m_dir.file("bad.reg"), &error));
        EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_EQ(Snapshot(store), before);
        EXPECT_EQ(readFile(m_file), fileBefore);
    }

    // Not a registry file at all, and a value before any section.
    for (const auto& [text, line] : {std::pair<std::string, int>{"REGEDIT5\n", 1},
                                     {"", 1},
                                     {"REGEDIT4\n\"a\"=\"b\"\n", 2}}) {
        writeFile(m_dir.file("bad.reg"), text);
        std::string error;
        EXPECT_FALSE(store.ImportReg(m_dir.file("bad.reg"), &error));
        EXPECT_EQ(error.rfind("line " + std::to_string(line) + ": ", 0), 0u) << error;
    }
    EXPECT_EQ(Snapshot(store), before);

    std::string error;
    EXPECT_FALSE(store.ImportReg(m_dir.file("missing.reg"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(store.ImportReg(m_dir.path(), &error)); // a folder is not a file
}

TEST_F(RegistryStoreTest, LoadOfADamagedFileKeepsTheStoreAndAWriteKeepsTheFileAside)
{
    CRegistryStore store(m_file);
    ASSERT_TRUE(store.SetString("S", "v", "good"));
    const std::string damaged = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\S]\n"
                                "\"v\"=\"unterminated\n";
    writeFile(m_file, damaged);

    std::string error;
    EXPECT_FALSE(store.Load(&error));
    EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
    EXPECT_EQ(store.GetString("S", "v"), "good");

    // The next change must not destroy what the hand-edited file holds.
    ASSERT_TRUE(store.SetString("S", "w", "new"));
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
        if (entry.path().filename().string().rfind("registry.reg.damaged.", 0) == 0) {
            EXPECT_EQ(readFile(entry.path().string()), damaged);
            ++kept;
        }
    }
    EXPECT_EQ(kept, 1);
    CRegistryStore reread(m_file);
    EXPECT_EQ(reread.GetString("S", "v"), "good");
    EXPECT_EQ(reread.GetString("S", "w"), "new");
}

TEST_F(RegistryStoreTest, AnUnfinishedWriteLeavesTheOldFileReadable)
{
    {
        CRegistryStore store(m_file);
        ASSERT_TRUE(store.SetString("S", "v", "old"));
    }
    // A writer that died before its rename: one temporary file cut short, one
    // complete but never renamed.
    writeFile(m_file + ".tmp.a1b2c3", "Windows Registry Editor Vers");
    writeFile(m_file + ".tmp.d4e5f6", "Windows Registry Editor Version 5.00\r\n\r\n"
                                      "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\S]\r\n\"v\"=\"new\"\r\n");

    CRegistryStore store(m_file);
    std::string error;
    ASSERT_TRUE(store.Load(&error)) << error;
    EXPECT_EQ(store.GetString("S", "v"), "old");

    // The next writer clears the leftovers and works as usual.
    ASSERT_TRUE(store.SetString("S", "v", "newer"));
    EXPECT_FALSE(std::filesystem::exists(m_file + ".tmp.a1b2c3"));
    EXPECT_FALSE(std::filesystem::exists(m_file + ".tmp.d4e5f6"));
    EXPECT_EQ(CRegistryStore(m_file).GetString("S", "v"), "newer");
}

TEST_F(RegistryStoreTest, AChangeByAnotherWriterIsReadBeforeApplying)
{
    CRegistryStore first(m_file);
    CRegistryStore second(m_file);
    ASSERT_TRUE(first.SetDword("S", "first", 1));
    ASSERT_TRUE(second.SetDword("S", "second", 2)); // must not drop "first"
    ASSERT_TRUE(first.SetDword("S", "third", 3));   // must not drop "second"

    CRegistryStore reread(m_file);
    EXPECT_EQ(reread.EnumValues("S"), QStringList({"first", "second", "third"}));
    EXPECT_TRUE(first.Refresh());
    EXPECT_EQ(first.GetDword("S", "second", 0), 2u);
}

// The revision tells a reader on a hot path when to read a setting again:
// it moves with a change, a re-read of the file another writer changed and
// a load, and stays with reads.
TEST_F(RegistryStoreTest, TheRevisionMovesWhenWhatTheStoreHoldsMayHaveChanged)
{
    CRegistryStore store(m_file);
    CRegistryStore other(m_file);
    ASSERT_TRUE(store.SetDword("S", "v", 1));
    uint64_t seen = store.Revision();
    EXPECT_EQ(store.GetDword("S", "v", 0), 1u);
    EXPECT_EQ(store.GetProfileInt("S", "v", 0), 1);
    EXPECT_EQ(store.Revision(), seen) << "reads";

    ASSERT_TRUE(other.SetDword("S", "v", 2));
    EXPECT_TRUE(store.Refresh());
    EXPECT_NE(store.Revision(), seen) << "a re-read of the file another writer changed";
    EXPECT_EQ(store.GetDword("S", "v", 0), 2u);

    seen = store.Revision();
    ASSERT_TRUE(store.DeleteValue("S", "v"));
    EXPECT_NE(store.Revision(), seen) << "a change";

    seen = store.Revision();
    EXPECT_TRUE(store.Load());
    EXPECT_NE(store.Revision(), seen) << "a load";
}

TEST_F(RegistryStoreTest, TwoProcessesWritingAtOnceBothSurvive)
{
    constexpr int kCount = 40;
    auto writeMany = [&](const char* who) {
        CRegistryStore store(m_file);
        for (int i = 0; i < kCount; ++i) {
            if (!store.SetDword(who, QString::number(i), static_cast<uint32_t>(i)))
                return false;
        }
        return true;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(writeMany("Child") ? 0 : 1);
    const bool parentOk = writeMany("Parent");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(parentOk);

    CRegistryStore reread(m_file);
    EXPECT_EQ(reread.EnumValues("Child").size(), kCount);
    EXPECT_EQ(reread.EnumValues("Parent").size(), kCount);
    EXPECT_EQ(reread.GetDword("Child", QString::number(kCount - 1), 0), uint32_t(kCount - 1));
}

TEST_F(RegistryStoreTest, AFailedSaveIsReportedAndNotApplied)
{
    writeFile(m_dir.file("not-a-folder"), "x");
    CRegistryStore store(m_dir.file("not-a-folder") + "/registry.reg");
    EXPECT_FALSE(store.SetDword("S", "v", 1));
    EXPECT_FALSE(store.GetValue("S", "v"));
    std::string error;
    EXPECT_FALSE(store.ImportReg(m_dir.file("missing.reg"), &error));
}

TEST_F(RegistryStoreTest, NamesThatCannotBeWrittenAreRefused)
{
    CRegistryStore store(m_file);
    EXPECT_FALSE(store.SetDword("S", "line\nbreak", 1));
    EXPECT_FALSE(store.SetDword("Key\rName", "v", 1));
    EXPECT_FALSE(store.KeyExists("S"));
}

TEST_F(RegistryStoreTest, MissingFileIsAnEmptyStore)
{
    CRegistryStore store(m_dir.file("nothing/here.reg"));
    std::string error;
    EXPECT_TRUE(store.Load(&error)) << error;
    EXPECT_TRUE(store.EnumKeys("").isEmpty());
    EXPECT_TRUE(store.SetDword("S", "v", 1)); // creates the folder
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("nothing/here.reg")));
}

// User profiles: a whole product key saved and restored, as text or as a
// registry hive, with the machine's own keys kept across a restore.
class RegistryProfileTest : public RegistryStoreTest
{
protected:
    void Fill(CRegistryStore& store, const QString& text)
    {
        ASSERT_TRUE(store.SetString("Preference", "Name", text));
        ASSERT_TRUE(store.SetDword("ZarnLE Config", "Board Setup Extended", text.size()));
        ASSERT_TRUE(store.SetBinary("ZarnLE Config\\Settings", "FB0", {1, 2, 3}));
        ASSERT_TRUE(store.SetString("VLemulation", "SerialPort", text));
    }
};

TEST_F(RegistryProfileTest, AHiveProfileRestoresEqualAndKeepsTheNamedKeys)
{
    CRegistryStore source(m_dir.file("source.reg"));
    Fill(source, "from the profile");
    ASSERT_TRUE(source.SetValue("Deep\\Er\\Key", "q", Value::FromQword(42)));
    std::string error;
    ASSERT_TRUE(source.ExportHive(m_dir.file("profile.orp"), &error)) << error;

    CRegistryStore machine(m_file);
    Fill(machine, "machine");
    ASSERT_TRUE(machine.SetString("OnlyHere", "v", "dropped by the restore"));
    const std::optional<orvia::RegKey> board = machine.GetKey("ZarnLE Config");
    ASSERT_TRUE(machine.RestoreHive(m_dir.file("profile.orp"), &error, {"ZarnLE Config"})) << error;
    EXPECT_EQ(machine.GetString("Preference", "Name"), "from the profile");
    EXPECT_EQ(machine.GetString("VLemulation", "SerialPort"), "from the profile");
    EXPECT_EQ(machine.GetValue("Deep\\Er\\Key", "q"), Value::FromQword(42));
    EXPECT_FALSE(machine.KeyExists("OnlyHere"));
    EXPECT_TRUE(machine.GetKey("ZarnLE Config") == board);
    // Saved at once: a second store on the file sees the restored settings.
    EXPECT_EQ(Snapshot(CRegistryStore(m_file)), Snapshot(machine));

    // Without kept keys the profile's board settings come in too.
    ASSERT_TRUE(machine.RestoreHive(m_dir.file("profile.orp"), &error)) << error;
    EXPECT_TRUE(machine.GetKey("ZarnLE Config") == source.GetKey("ZarnLE Config"));
}

TEST_F(RegistryProfileTest, ATextProfileKeepsTheNamedKeysToo)
{
    CRegistryStore source(m_dir.file("source.reg"));
    Fill(source, "from the profile");
    std::string error;
    ASSERT_TRUE(source.ExportKey("", m_dir.file("profile.reg"), &error)) << error;
    CRegistryStore machine(m_file);
    ASSERT_TRUE(machine.SetString("Other", "v", "x"));
    ASSERT_TRUE(machine.RestoreReg(m_dir.file("profile.reg"), &error, {"ZarnLE Config"})) << error;
    EXPECT_EQ(machine.GetString("Preference", "Name"), "from the profile");
    EXPECT_FALSE(machine.KeyExists("ZarnLE Config")) << "the machine had none: the profile's is not taken";
    EXPECT_FALSE(machine.KeyExists("Other"));
}

TEST_F(RegistryProfileTest, ADamagedOrMissingProfileChangesNothing)
{
    CRegistryStore machine(m_file);
    Fill(machine, "machine");
    const std::string before = Snapshot(machine);
    CRegistryStore source(m_dir.file("source.reg"));
    Fill(source, "profile");
    std::string error;
    ASSERT_TRUE(source.ExportHive(m_dir.file("good.orp"), &error)) << error;
    std::string hive = readFile(m_dir.file("good.orp"));
    hive.resize(hive.size() - 100);
    writeFile(m_dir.file("cut.orp"), hive);
    writeFile(m_dir.file("text.orp"), "Windows Registry Editor Version 5.00\r\n");
    writeFile(m_dir.file("broken.reg"), "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software"
                                         "\\Pelmar\\Orvia\\X]\r\n\"a\"=dword:zz\r\n");
    for (const char* file : {"cut.orp", "text.orp", "missing.orp"}) {
        error.clear();
        EXPECT_FALSE(machine.RestoreHive(m_dir.file(file), &error)) << file;
        EXPECT_FALSE(error.empty()) << file;
    }
    EXPECT_FALSE(machine.RestoreReg(m_dir.file("broken.reg"), &error));
    EXPECT_FALSE(machine.RestoreReg(m_dir.file("missing.reg"), &error));
    EXPECT_EQ(Snapshot(machine), before);
    EXPECT_EQ(Snapshot(CRegistryStore(m_file)), before);
}

TEST_F(RegistryProfileTest, AFailedHiveSaveKeepsTheOldFile)
{
    CRegistryStore store(m_file);
    Fill(store, "first");
    std::string error;
    ASSERT_TRUE(store.ExportHive(m_dir.file("profile.orp"), &error)) << error;
    const std::string old = readFile(m_dir.file("profile.orp"));
    ASSERT_TRUE(store.SetDword("Long", QString(16384, u'v'), 1)); // a name the hive cannot hold
    EXPECT_FALSE(store.ExportHive(m_dir.file("profile.orp"), &error));
    EXPECT_NE(error.find("16383"), std::string::npos) << error;
    EXPECT_EQ(readFile(m_dir.file("profile.orp")), old);
    EXPECT_FALSE(store.ExportHive(m_dir.file("no/such/folder/profile.orp"), &error));
}

} // namespace
