#pragma once
#include <string>

namespace spoolmar::report {

class ReportPager;

// A table's title tab at the pager's line, on the page under way when draw, else only
// measured; returns its height.
int drawTitleTab(ReportPager& pager, const std::string& title, bool draw);

}  // namespace spoolmar::report
