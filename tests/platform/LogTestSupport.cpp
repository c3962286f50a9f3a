#include "LogTestSupport.h"

#include "support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace orvia::test {

std::vector<LogRecord> ReadLogRecords(const std::string& path)
{
    std::vector<LogRecord> records;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (int i = 0; i < 4; ++i) {
            const size_t tab = line.find('\t', start);
            if (tab == std::string::npos)
                break;
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        if (fields.size() != 4) {
            records.push_back({line, "", "", "", ""});
            continue;
        }
        records.push_back({fields[0], fields[1], fields[2], fields[3], line.substr(start)});
    }
    return records;
}

StderrCapture::StderrCapture()
{
    std::fflush(stderr);
    FILE* file = std::tmpfile();
    if (!file)
        throw std::runtime_error("tmpfile failed");
    m_capture = dup(fileno(file));
    std::fclose(file);
    m_saved = dup(STDERR_FILENO);
    dup2(m_capture, STDERR_FILENO);
}

StderrCapture::~StderrCapture()
{
    Finish();
}

std::string StderrCapture::Finish()
{
    if (m_saved < 0)
        return std::string();
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
    std::string text;
    char buffer[4096];
    lseek(m_capture, 0, SEEK_SET);
    for (ssize_t n; (n = read(m_capture, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(m_capture);
    m_capture = -1;
    return text;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name)
{
    if (const char* previous = std::getenv(name)) {
        m_hadValue = true;
        m_previous = previous;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_hadValue)
        setenv(m_name.c_str(), m_previous.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

} // namespace orvia::test
