#pragma once
#include <functional>

#include <QImage>

class Canvas;
class Container;
namespace spoolmar {
struct FillResult;
struct ContainerFigures;
}

// Draws on an image through the project's Canvas (the drawing code of the
// library knows only Canvas).
void paintWithCanvas(QImage& image, const std::function<void(Canvas&)>& draw);

// Draws the container's calculated fill on the image in the box (x, y, width, height).
void drawContainer(const Container& c, const spoolmar::FillResult& fill, QImage& image, int x, int y, int height,
                   int width);

// The same from the container's figures; a container whose figures are not to be
// trusted gets no winding, nor dimension, only the word "invalid".
void drawContainer(const Container& c, const spoolmar::ContainerFigures& figures, QImage& image, int x, int y,
                   int height, int width);
