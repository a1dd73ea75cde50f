#pragma once

namespace velorina {

class JetPageView;

// Whether every length in the catalog of a Jet 4 file stays within what it measures, so that
// the reading library, which trusts these lengths, never reads past its own buffers:
// - the columns of the catalog table's definition (page 2) and their names lie within the
//   definition;
// - each catalog row keeps its null mask, its table of variable-length values and those
//   values within the row, the values in order;
// - each row's properties ("LvProp", a long value kept in the row, on one other page or on
//   a chain of pages) point only at rows that exist, without a loop, and the property
//   block itself holds every length it gives (propertyBlockWithinItself).
bool catalogWithinPages(const JetPageView& pages);

}  // namespace velorina
