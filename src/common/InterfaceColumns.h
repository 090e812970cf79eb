#pragma once
// The browser's columns and search fields from \Setup\Interface_Database.ini.
#include <QString>
#include <array>

#include "common/Settings.h"

namespace pellorin {

struct InterfaceFile {
    std::array<InterfaceColumn, 31> columns{};  // [COLUMN1]..[COLUMN31] -> entries 0..30
    int32_t carPlateColorColumnIndex = 0;       // [MainTenance] "Car Plate Color Column Index"
    std::array<int32_t, 5> searchConditions{};  // [SEARCH] "Condition 1".."Condition 4"
    QStringList problems;                       // keys that did not convert (they read 0)
};
InterfaceFile ReadInterfaceFile(const QString& file);

// Loads \Setup\Interface_Database.ini into State().settings (InterfaceColumns,
// CarPlateColorColumnIndex, SearchConditions). A bad value: day-log line, that key reads 0.
void LoadInterfaceColumns();

}  // namespace pellorin
