#pragma once
// The program's texts are UTF-8 strings; Qt shows QStrings.

// Qt
#include <QString>

// std
#include <string>

namespace pictavo {

inline QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace pictavo
