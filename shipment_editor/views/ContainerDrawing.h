#pragma once
#include <functional>

#include <QImage>

class Canvas;
class Container;
namespace spoolmar {
struct FillResult;
}

// Draws on an image through the project's Canvas (the drawing code of the
// library knows only Canvas).
void paintWithCanvas(QImage& image, const std::function<void(Canvas&)>& draw);

// Draws the container's calculated fill on the image in the box (x, y, width, height).
void drawContainer(const Container& c, const spoolmar::FillResult& fill, QImage& image, int x, int y, int height,
                   int width);
