#pragma once

namespace tsr::app {

// The batch list's sort criterion; its value is also the number of the batch column sorted.
enum ArrangedBySorting : int {
    ArrangedByUnique = 0,
    ArrangedByBatched = 1,
    ArrangedByFilename = 2,
    ArrangedByExported = 3,
    ArrangedByOffline = 4,
    ArrangedByFullPath = 5,
    ArrangedByDateModified = 6,
};

} // namespace tsr::app
