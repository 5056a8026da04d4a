#pragma once

#include <QPageSize>

namespace tsr::app {

// Paper size of a canvas, numbered as project files store it (the numbering of the original
// printer page sizes). Qt's QPageSize::PageSizeId numbers the same sizes differently, so every
// conversion goes through the two functions below. Files may hold any number; numbers outside
// this list act as a custom size.
enum PrinterPageSize : int {
    PageA4 = 0,
    PageB5 = 1,
    PageLetter = 2,
    PageLegal = 3,
    PageExecutive = 4,
    PageA0 = 5,
    PageA1 = 6,
    PageA2 = 7,
    PageA3 = 8,
    PageA5 = 9,
    PageA6 = 10,
    PageA7 = 11,
    PageA8 = 12,
    PageA9 = 13,
    PageB0 = 14,
    PageB1 = 15,
    PageB10 = 16,
    PageB2 = 17,
    PageB3 = 18,
    PageB4 = 19,
    PageB6 = 20,
    PageB7 = 21,
    PageB8 = 22,
    PageB9 = 23,
    PageC5E = 24,
    PageComm10E = 25,
    PageDLE = 26,
    PageFolio = 27,
    PageLedger = 28,
    PageTabloid = 29,
    PageCustom = 30,
};

// QPageSize::Custom for numbers outside the list.
QPageSize::PageSizeId ToPageSizeId(PrinterPageSize size);
// PageCustom for Qt sizes that have no stored number.
PrinterPageSize FromPageSizeId(QPageSize::PageSizeId id);

} // namespace tsr::app
