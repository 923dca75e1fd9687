#pragma once
#include <functional>

#include <QImage>

class Canvas;
class Container;

// Draws on an image through the project's Canvas (the drawing code of the
// library knows only Canvas).
void paintWithCanvas(QImage& image, const std::function<void(Canvas&)>& draw);

// Runs the container's calculation, drawing its cross-section on the image in
// the box (x, y, width, height).
void drawContainer(Container& c, QImage& image, int x, int y, int height, int width);
