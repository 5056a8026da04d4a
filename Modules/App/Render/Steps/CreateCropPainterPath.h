#pragma once

#include <QPainterPath>
#include <QSize>
#include <QTransform>

namespace tsr::app {

class KeyList;

namespace helper {

// The part of a foreground image of imageSize that its enabled crop key item keeps (the item's
// active flag is not consulted; without such an item the whole image), as a rectangle path mapped
// through `transform`. The margins are fractions of the width and height; each edge is truncated
// toward zero, and margins that add up to more than the image give a rectangle of negative width
// or height, as computed.
QPainterPath CreateCropPainterPath(QSize const& imageSize, KeyList const& keys, QTransform const& transform);

} // namespace helper
} // namespace tsr::app
