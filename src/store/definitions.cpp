#include "store/definitions.h"

namespace korvex::store {

int TableDefs::fieldIndex(const QString& name) const {
    // Callers mostly spell a field as it is defined: that costs a plain comparison.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return i;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TableDefs::indexIndex(const QString& name) const {
    for (int i = 0; i < indexes.size(); ++i)
        if (indexes[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace korvex::store
