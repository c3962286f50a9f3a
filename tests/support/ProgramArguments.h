#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace orvia::test {

// The command line a test starts the program with: the program's name
// "orvia" and then the arguments given. The application object keeps the
// count by reference and the values by pointer, so this must outlive it:
// declare it before the application.
class ProgramArguments
{
public:
    ProgramArguments(std::initializer_list<const char*> arguments = {})
    {
        m_texts.emplace_back("orvia");
        for (const char* argument : arguments)
            m_texts.emplace_back(argument);
        for (std::string& text : m_texts)
            m_values.push_back(text.data());
        m_values.push_back(nullptr);
        m_count = static_cast<int>(m_texts.size());
    }
    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    int& Count() { return m_count; }
    char** Values() { return m_values.data(); }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_values;
    int m_count = 0;
};

} // namespace orvia::test
