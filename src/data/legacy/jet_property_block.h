#pragma once

#include <QByteArrayView>

namespace velorina {

// Whether a property block of an Access file (the properties of a table and its columns,
// kept with its catalog entry) holds every length it gives: each chunk within the block,
// each property name within its chunk of names, and each property record the reading
// library would take within its chunk of records, none of them without a length. A block
// that is not a property block at all passes: the reading library leaves it alone.
bool propertyBlockWithinItself(QByteArrayView block);

}  // namespace velorina
