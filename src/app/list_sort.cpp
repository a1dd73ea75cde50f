#include "app/list_sort.h"

#include "app/form.h"
#include "data/text_compare.h"

#include <algorithm>
#include <numeric>

namespace velorina {

void sortListRows(ControlState& list, int column, bool ascending) {
    // Each row's key is worked out once; the sort then only compares keys.
    std::vector<TextOrderKey> keys;
    keys.reserve(list.rows.size());
    for (size_t row = 0; row < list.rows.size(); ++row) {
        keys.push_back(textOrderKey(QStringView(list.rows.cell(row, column))));
    }
    std::vector<size_t> order(list.rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int compared = compareOrderKeys(keys[a], keys[b]);
        return ascending ? compared < 0 : compared > 0;
    });
    // The selected row stays selected; the window scrolls it into view.
    list.reorderRows(order);
}

}  // namespace velorina
