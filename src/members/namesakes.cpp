#include "members/namesakes.h"

#include <QHashFunctions>

#include <algorithm>

namespace velorina {

void Namesakes::add(qsizetype index) {
    entries_.push_back({qHash(QStringView(names_.at(index))), index});
}

void Namesakes::group() {
    shared_.assign(static_cast<size_t>(names_.size()), false);
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.index < b.index;
    });
    // Within a run of one hash, each entry is compared with the first entry of each
    // different name met so far in the run (almost always one).
    std::vector<qsizetype> firsts;
    for (size_t run = 0; run < entries_.size();) {
        size_t end = run + 1;
        while (end < entries_.size() && entries_[end].hash == entries_[run].hash) {
            ++end;
        }
        firsts.clear();
        for (size_t i = run; i < end; ++i) {
            const qsizetype index = entries_[i].index;
            const auto same = std::find_if(firsts.begin(), firsts.end(), [&](qsizetype first) {
                return names_.at(first) == names_.at(index);
            });
            if (same == firsts.end()) {
                firsts.push_back(index);
                continue;
            }
            shared_[static_cast<size_t>(index)] = true;
            shared_[static_cast<size_t>(*same)] = true;
        }
        run = end;
    }
    entries_.clear();
    entries_.shrink_to_fit();
}

}  // namespace velorina
