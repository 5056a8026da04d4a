#pragma once

#include <QUuid>

#include <memory>

class QImage;

namespace tsr::app {

class Project;

namespace helper {

// Draws the enabled text items of the foreground's settings (its own when unique, else the shared
// ones) onto the export picture, in list order, a later item over an earlier one. The picture has
// a border of `border` pixels on every side that the export cuts away; each item is anchored
// relative to the centre of the area inside it, in units of half that area's width and height,
// with the top of its text block on the anchor (left-aligned text starts there, centred text is
// centred on it, right-aligned text ends there) and turned about it by the item's angle.
//
// The picture is given 2835 dots per metre first, so a point size gives the same number of pixels
// on every machine. Font sizes are kept between 1 and the picture's larger side, opacities between
// 0 and 1. Use options 1 and 2 draw the foreground's file name or full path, nothing when the
// foreground is missing. Without a project or settings nothing is drawn.
void RenderTextItems(std::shared_ptr<Project> const& project, QImage& picture, int border,
                     QUuid const& foregroundId);

} // namespace helper
} // namespace tsr::app
