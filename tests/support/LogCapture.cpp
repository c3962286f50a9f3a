#include "support/LogCapture.h"

#include "platform/log/LogLibrary.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace orvia::test {

LogCapture::LogCapture()
{
    CLogger::ResetForTesting();
    CLogger::SetProgramFolder(m_dir.path());
    writeFile(m_dir.file("ClientConfig.icf"), "[StdLog]\nFolder=" + m_dir.path() + "/logs\n");
    CLogger::Instance().Enable(true);
}

LogCapture::~LogCapture()
{
    CLogger::Instance().Enable(false);
    CLogger::ResetForTesting();
}

std::vector<std::string> LogCapture::Lines(const std::string& channel)
{
    std::vector<std::string> lines;
    for (auto& [level, text] : LevelLines(channel)) {
        lines.push_back(std::move(text));
    }
    return lines;
}

std::vector<std::pair<int, std::string>> LogCapture::LevelLines(const std::string& channel)
{
    CLogLibrary::Instance().Shutdown();
    return ReadLevelLines(channel);
}

std::vector<std::pair<int, std::string>> LogCapture::ReadLevelLines(const std::string& channel)
{
    std::vector<std::pair<int, std::string>> lines;
    const std::filesystem::path folder = m_dir.path() + "/logs";
    if (!std::filesystem::exists(folder)) {
        return lines;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::istringstream in(readFile(entry.path().string()));
        // Records: time, level, channel, source, text, separated by TABs.
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> fields;
            size_t start = 0;
            for (size_t tab; fields.size() < 4 && (tab = line.find('\t', start)) != std::string::npos;
                 start = tab + 1) {
                fields.push_back(line.substr(start, tab - start));
            }
            if (fields.size() == 4 && fields[2] == channel) {
                lines.emplace_back(std::atoi(fields[1].c_str()), line.substr(start));
            }
        }
    }
    return lines;
}

size_t LogCapture::Count(const std::string& channel, const std::string& text)
{
    return CountContaining(LevelLines(channel), text);
}

size_t LogCapture::CountWritten(const std::string& channel, const std::string& text)
{
    return CountContaining(ReadLevelLines(channel), text);
}

size_t LogCapture::CountContaining(const std::vector<std::pair<int, std::string>>& lines, const std::string& text)
{
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
        return line.second.find(text) != std::string::npos;
    }));
}

} // namespace orvia::test
