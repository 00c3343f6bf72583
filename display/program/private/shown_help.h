// What a program's pictures, tables and questions show, in words: the help's
// short form of the man page's WHAT IS SHOWN, whose terms carry the same
// texts (the command line's test holds the two together, and the README's
// test its tables of the organs and of the panel's words).
#pragma once

#include <span>
#include <string_view>

struct HelpTerm {
    std::string_view term;
    std::string_view text;
};

struct HelpSection {
    std::string_view heading;
    std::span<const HelpTerm> terms;
    std::string_view after; // a paragraph under the terms; empty: none
};

// The sections for `program` ("birth-tables" or "organ-pictures"), in order.
std::span<const HelpSection> shownSections(std::string_view program);
