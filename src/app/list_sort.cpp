#include "app/list_sort.h"

#include "app/form.h"
#include "data/text_compare.h"

#include <algorithm>
#include <numeric>

namespace velorina {

void sortListRows(ControlState& list, int column, bool ascending) {
    std::vector<size_t> order(list.rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    const auto cell = [&](size_t row) { return list.rows.at(row).value(column); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int compared = compareText(cell(a), cell(b));
        return ascending ? compared < 0 : compared > 0;
    });
    const int selected = list.selectedRow;
    std::vector<QStringList> sorted;
    sorted.reserve(order.size());
    int newSelected = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (static_cast<int>(order[i]) == selected) {
            newSelected = static_cast<int>(i);
        }
        sorted.push_back(list.rows.at(order[i]));
    }
    list.setRows(std::move(sorted));
    // The window scrolls the selected row into view.
    list.selectedRow = newSelected;
}

}  // namespace velorina
