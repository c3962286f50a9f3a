#pragma once

// KeyDBLink: the database link of one key (where a data-driven key takes its
// value from): three texts and two numbers whose meaning belongs to the data
// link editor. A transformation keeps one per linked key, under the key
// (attribute << 16) | (frame & 0xFFFF).

#include <QString>

#include <cstdint>

struct KeyDBLink
{
    QString text1;
    QString text2;
    QString text3;
    int32_t number1 = 0;
    int32_t number2 = 0;

    bool operator==(const KeyDBLink&) const = default;
};
