#pragma once

#include <QStringList>

#include <cstddef>
#include <vector>

namespace velorina {

// Which of a list of names are borne by more than one entry. Each name's hash is taken as
// it is added, while the name is fresh in memory; the names are then grouped by sorting
// their hashes, so that only names of the same hash are ever compared. Grouping a roll of
// 100,000 names this way costs a fraction of a hash table's lookups.
class Namesakes {
  public:
    // names: the list the indexes refer to; it must outlive the finder and stay unchanged.
    explicit Namesakes(const QStringList& names) : names_(names) {}

    // Notes the name at the next index (names must already hold it).
    void add(qsizetype index);
    // Groups the names added; shared() answers after it.
    void group();
    // Whether another entry bears the name at index.
    bool shared(qsizetype index) const { return shared_.at(static_cast<size_t>(index)); }

  private:
    struct Entry {
        size_t hash;
        qsizetype index;
    };
    const QStringList& names_;
    std::vector<Entry> entries_;
    std::vector<bool> shared_;
};

}  // namespace velorina
