#include "remote/FieldReader.h"

#include "remote/VLErrors.h"

namespace orvia::vexlan {

int32_t ExtractField(std::string& field, size_t size, std::string_view text, std::string* diagnostic)
{
    field.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            return static_cast<int32_t>(field.size());
        if (field.size() + 1 >= size) {
            if (diagnostic)
                *diagnostic = "ExtractField: Field too long.  field=<" + std::string(text) + ">";
            return -1;
        }
        field.push_back(text[i]);
    }
    if (diagnostic)
        *diagnostic = "ExtractField: Reached end-of-string before separator found.  field=<" + std::string(text) + ">";
    return kNotTerminated;
}

bool ParseIntField(std::string_view text, size_t& cursor, int32_t& value)
{
    size_t i = cursor;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const size_t digits = i;
    // A negative field reaches one further than a positive one.
    const int64_t largest = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number = number * 10 + (text[i] - '0');
        if (number > largest)
            return false;
        ++i;
    }
    if (i == digits || i >= text.size() || text[i] != '\\')
        return false;
    value = static_cast<int32_t>(negative ? -number : number);
    cursor = i + 1;
    return true;
}

} // namespace orvia::vexlan
