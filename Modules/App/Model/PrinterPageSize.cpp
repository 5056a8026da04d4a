/*
 * Converts between the page-size numbers stored in project files and Qt's page-size ids. Both
 * directions use one table indexed by the stored number, so a size that maps one way maps back to
 * the same number. Numbers outside the table, and Qt sizes absent from it, fall back to the custom
 * size.
 */
#include "Modules/App/Model/PrinterPageSize.h"

#include <array>
#include <cstddef>

namespace tsr::app {

namespace {

// Indexed by the stored number.
constexpr std::array<QPageSize::PageSizeId, PageCustom + 1> kPageSizeIds = {
    QPageSize::A4,      QPageSize::B5,      QPageSize::Letter,  QPageSize::Legal,   QPageSize::Executive,
    QPageSize::A0,      QPageSize::A1,      QPageSize::A2,      QPageSize::A3,      QPageSize::A5,
    QPageSize::A6,      QPageSize::A7,      QPageSize::A8,      QPageSize::A9,      QPageSize::B0,
    QPageSize::B1,      QPageSize::B10,     QPageSize::B2,      QPageSize::B3,      QPageSize::B4,
    QPageSize::B6,      QPageSize::B7,      QPageSize::B8,      QPageSize::B9,      QPageSize::C5E,
    QPageSize::Comm10E, QPageSize::DLE,     QPageSize::Folio,   QPageSize::Ledger,  QPageSize::Tabloid,
    QPageSize::Custom,
};

} // namespace

QPageSize::PageSizeId ToPageSizeId(PrinterPageSize size)
{
    // The enum variable can hold any int read from a file, so it is range-checked before indexing.
    // For example, 31 or -1 give QPageSize::Custom rather than reading past the table.
    int const index = static_cast<int>(size);
    if (index < 0 || index > PageCustom)
        return QPageSize::Custom;
    return kPageSizeIds[static_cast<std::size_t>(index)];
}

PrinterPageSize FromPageSizeId(QPageSize::PageSizeId id)
{
    // This is a linear scan where the first match wins. QPageSize::Custom sits at index 30 and
    // maps back to PageCustom, and a Qt id that the table lacks, such as A10, also ends as
    // PageCustom.
    for (std::size_t index = 0; index < kPageSizeIds.size(); ++index) {
        if (kPageSizeIds[index] == id)
            return static_cast<PrinterPageSize>(index);
    }
    return PageCustom;
}

} // namespace tsr::app
