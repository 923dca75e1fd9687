#pragma once

class Canvas;
class Container;
class Carregamento;

// The drawing area a container page offers when nothing else is known.
inline constexpr int kDefaultDrawWidth = 1500;
inline constexpr int kDefaultDrawHeight = 1000;

// Recomputes a container's weight and figures and stores them on the container
// and its sections. With a canvas it also draws the container as its page does
// (x = y = 0); the figures are the same either way.
void calculateContainer(Container& c, Canvas* canvas = nullptr, int width = kDefaultDrawWidth,
                        int height = kDefaultDrawHeight);

// Every container of the shipment's ship, in ship order.
void calculateShipment(Carregamento& shipment);
