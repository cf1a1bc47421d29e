/*
 * Searches the name table by value and gives "None" for a value it does not hold.
 */
#include "ui/PanelType.h"

const char* PanelTypeName(PanelType t) {
    for (auto& [name, value] : eng::EnumNames<PanelType>::names)
        if (value == t)
            return name;
    return "None";
}
