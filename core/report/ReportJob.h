#pragma once
#include <string>
#include <vector>

#include "core/calc/ShipmentFigures.h"

class Carregamento;
class Container;

namespace spoolmar::report {

// What a report prints: the containers of the shipment report (a table of their
// sections) and of the side view report (a page each), both in ship order.
struct ReportJob {
    const Carregamento* shipment = nullptr;
    std::vector<Container*> tableList;
    std::vector<Container*> sideViewList;
    int copies = 1;
    bool drawImage = false;  // the customer's image in the page header
    // The shipment's figures as its document keeps them; every figure printed
    // comes from here. Without them the report computes them once.
    const ShipmentFigures* figures = nullptr;
    bool unstowed = true;    // after the tables, the sections not yet stowed
    bool summary = false;    // first, a table of every container of the ship with its totals
    bool legend = false;     // after the tables, what the well colours and pictograms stand for
    std::string author;      // who issues it, in a PDF's metadata; none when empty
    bool cover = false;      // first of all, the cover page of the shipment's document
};

}  // namespace spoolmar::report
