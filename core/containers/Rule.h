#pragma once
#include <string>

// A container's diameter rule: a warning shown when the mounted outer diameter matches rule_tag.
struct Rule {
    bool rule_set = false;
    std::string rule_tag;
    std::string rule_text;
    bool operator==(const Rule&) const = default;
};
