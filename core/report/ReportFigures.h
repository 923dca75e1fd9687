#pragma once
#include "core/calc/ShipmentFigures.h"
#include "core/report/ReportJob.h"

class Container;

namespace spoolmar::report {

// The figures a report prints: those the job brings, else computed once here.
class ReportFigures {
public:
    explicit ReportFigures(const ReportJob& job);
    const ShipmentFigures& all() const { return job_.figures ? *job_.figures : own_; }
    // Of a container of the job's shipment.
    const ContainerFigures& of(const Container& c) const;

private:
    const ReportJob& job_;
    ShipmentFigures own_;
};

}  // namespace spoolmar::report
