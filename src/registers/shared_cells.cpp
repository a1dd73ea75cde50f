#include "registers/shared_cells.h"

namespace velorina {
namespace {

// A column with more different texts than this is taken to be one of mostly different
// texts: looking each up would cost more than it saves.
constexpr qsizetype kMostTextsKept = 1024;

}  // namespace

QString SharedCells::share(size_t column, const QString& text) {
    if (column >= columns_.size() || text.isEmpty()) {
        return text;
    }
    Column& cells = columns_[column];
    if (!cells.sharing) {
        return text;
    }
    const auto found = cells.seen.constFind(text);
    if (found != cells.seen.constEnd()) {
        return *found;
    }
    if (cells.seen.size() >= kMostTextsKept) {
        cells.sharing = false;
        cells.seen.clear();
        return text;
    }
    cells.seen.insert(text);
    return text;
}

}  // namespace velorina
