#pragma once

#include <string>

namespace orvia::test {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes away.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// Writes bytes to a file, replacing it.
void writeFile(const std::string& path, const std::string& bytes);

// The folder that holds this test program's private settings, state, runtime
// and documents folders (set up by the test main before any test runs).
const std::string& testRoot();

// The test data of the source tree (tests/data).
const std::string& testDataDir();
// The build folder the test programs belong to (its bin/ holds the programs).
const std::string& buildDir();

} // namespace orvia::test
