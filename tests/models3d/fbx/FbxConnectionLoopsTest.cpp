// Files whose objects are connected to their parents in a loop are refused
// before the importer, which would follow the loop until the stack is spent.

#include "models3d/fbx/FbxAssimpReader.h"
#include "models3d/fbx/FbxConnectionLoops.h"
#include "models3d/fbx/FbxScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fbx_connection_loops_test {

using orvia::fbx::HasConnectionLoop;

bool Loops(const std::string& bytes)
{
    return HasConnectionLoop(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string TextFile(const std::string& connections)
{
    return "; FBX 7.4.0 project file\nFBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\nObjects:  {\n"
           "\tModel: 10, \"Model::A\", \"Null\" {\n\t}\n\tModel: 20, \"Model::B\", \"Null\" {\n\t}\n}\n"
           "Connections:  {\n" + connections + "}\n";
}

TEST(FbxConnectionLoops, TextConnectionsThatLoopAreFound)
{
    const struct
    {
        const char* name;
        std::string connections;
        bool loops;
    } cases[] = {
        {"a tree", "\tC: \"OO\",10,0\n\tC: \"OO\",20,10\n", false},
        {"one child of two parents", "\tC: \"OO\",30,10\n\tC: \"OO\",30,20\n\tC: \"OO\",10,0\n\tC: \"OO\",20,0\n", false},
        {"its own parent", "\tC: \"OO\",10,0\n\tC: \"OO\",10,10\n", true},
        {"two parents of each other", "\tC: \"OO\",10,20\n\tC: \"OO\",20,10\n", true},
        {"a long way round", "\tC: \"OO\",1,2\n\tC: \"OO\",2,3\n\tC: \"OO\",3,4\n\tC: \"OO\",4,1\n", true},
        {"a property link is no parent", "\tC: \"OP\",10,10, \"Lcl Translation\"\n", false},
        {"the older named form", "\tConnect: \"OO\", \"Model::A\", \"Model::A\"\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Loops(TextFile(c.connections)), c.loops);
    }
}

// A binary file of one "Connections" record holding `links` (child, parent).
std::string BinaryFile(uint32_t version, const std::vector<std::pair<int64_t, int64_t>>& links)
{
    const bool wide = version >= 7500;
    const std::size_t words = wide ? 8 : 4;
    auto put = [](std::string& out, uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::string file = "Kaydara FBX Binary  ";
    file.push_back('\0');
    file.push_back('\x1a');
    file.push_back('\0');
    put(file, version, 4);
    const std::size_t top = file.size();
    const std::string name = "Connections";
    std::string head(3 * words, '\0');
    file += head;
    file.push_back(static_cast<char>(name.size()));
    file += name;
    for (const auto& [child, parent] : links) {
        std::string properties = "S";
        put(properties, 2, 4);
        properties += "OO";
        properties += "L";
        put(properties, static_cast<uint64_t>(child), 8);
        properties += "L";
        put(properties, static_cast<uint64_t>(parent), 8);
        const std::size_t start = file.size();
        const std::size_t end = start + 3 * words + 2 + properties.size();
        put(file, end, words);
        put(file, 3, words);
        put(file, properties.size(), words);
        file.push_back('\1');
        file.push_back('C');
        file += properties;
    }
    file += std::string(3 * words + 1, '\0');
    std::string topHead;
    put(topHead, file.size(), words);
    put(topHead, 0, words);
    put(topHead, 0, words);
    file.replace(top, topHead.size(), topHead);
    file += std::string(3 * words + 1, '\0');
    return file;
}

TEST(FbxConnectionLoops, BinaryConnectionsThatLoopAreFoundInBothRecordForms)
{
    for (const uint32_t version : {7400u, 7500u}) {
        SCOPED_TRACE(version);
        EXPECT_FALSE(Loops(BinaryFile(version, {{10, 0}, {20, 10}})));
        EXPECT_TRUE(Loops(BinaryFile(version, {{10, 0}, {10, 10}})));
        EXPECT_TRUE(Loops(BinaryFile(version, {{10, 20}, {20, 10}})));
        // A record cut short is not followed: the importer gives its own error.
        const std::string cut = BinaryFile(version, {{10, 10}});
        EXPECT_FALSE(Loops(cut.substr(0, cut.size() - 40)));
    }
}

TEST(FbxConnectionLoops, TheReaderRefusesAFileThatLoops)
{
    const std::string file = TextFile("\tC: \"OO\",10,0\n\tC: \"OO\",10,10\n");
    orvia::fbx::FbxScene scene;
    std::string error;
    EXPECT_FALSE(orvia::fbx::FbxAssimpReader::Read(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(file.data()), file.size()), scene, error));
    EXPECT_EQ(error, "the file connects its objects to their parents in a loop");
}

} // namespace fbx_connection_loops_test
