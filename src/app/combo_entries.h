#pragma once

#include <QString>

namespace velorina {

// The entries of a combo box, made only when shown: a box of a whole roll's names need not
// make a string for every member to open (see ControlState::entries).
class ComboEntries {
  public:
    virtual ~ComboEntries() = default;
    virtual qsizetype size() const = 0;
    // The entry at index, as the box shows it.
    virtual QString text(qsizetype index) const = 0;
};

}  // namespace velorina
