#pragma once
// Small area files written by hand from links, areas and ledger lines, through the generator's record
// formatters. Coordinates are in 1/36000 degree; a file holds them in whole units, and a test that needs a
// point off whole units (a gap below one unit) sets it in the maker after reading (open_area_parts).
#include <string>
#include <vector>

#include "polygon/core/make/KsPolygonMaker.h"
#include "tests/polygon/support/TempFolder.h"
#include "tests/tools/gen/AreaFileGen.h"

namespace polygontest {

using velmora::datagen::GenArea;
using velmora::datagen::GenLink;
using velmora::datagen::GenRef;

struct AreaFileParts {
    std::string code = "A12-60A";
    std::vector<std::string> nodes;
    std::vector<GenLink> links;
    std::vector<GenArea> areas;
    std::vector<std::string> ledgers;  // ledger lines as they stand in the file
    std::string line_end = "\r\n";
};

inline std::string area_file_text(const AreaFileParts& p) {
    namespace gen = velmora::datagen;
    std::vector<std::string> link_part, area_part;
    for (const GenLink& l : p.links)
        for (const std::string& s : gen::link_lines(gen::whole_units(l))) link_part.push_back(s);
    for (const GenArea& a : p.areas)
        for (const std::string& s : gen::area_lines(a)) area_part.push_back(s);
    const long long total = static_cast<long long>(p.nodes.size() + link_part.size() + area_part.size() + p.ledgers.size());
    std::string out = gen::header_line(p.code, total + 2) + p.line_end;
    out += gen::counts_line(total, static_cast<long long>(p.nodes.size()), static_cast<long long>(link_part.size()),
                            static_cast<long long>(area_part.size()), static_cast<long long>(p.ledgers.size())) +
           p.line_end;
    for (const std::vector<std::string>* part : {&p.nodes, static_cast<const std::vector<std::string>*>(&link_part), static_cast<const std::vector<std::string>*>(&area_part), &p.ledgers})
        for (const std::string& s : *part) out += s + p.line_end;
    return out;
}

inline std::string write_area_file(const TempFolder& dir, const std::string& name, const AreaFileParts& p) {
    const std::string path = dir.file(name);
    write_file(path, area_file_text(p));
    return path;
}

// The maker's links set to the points the links give, below one file unit included.
inline void set_links(ostrand::KsPolygonMaker& maker, const std::vector<GenLink>& links) {
    for (const GenLink& l : links) {
        ostrand::Ring& ring = maker.links.at(ostrand::LinkRef{l.mesh, l.number});
        ring.points.clear();
        for (const auto& [x, y] : l.xy) ring.add_point({x * ostrand::kCoordinateFactor, y * ostrand::kCoordinateFactor});
    }
}

// Opens the area file of the parts in the maker, with the links whose points lie off whole units set as
// the parts give them.
inline bool open_area_parts(ostrand::KsPolygonMaker& maker, const TempFolder& dir, const std::string& name,
                            const AreaFileParts& p) {
    const bool more = maker.open(write_area_file(dir, name, p));
    std::vector<GenLink> off_units;
    for (const GenLink& l : p.links)
        if (!velmora::datagen::in_whole_units(l)) off_units.push_back(l);
    set_links(maker, off_units);
    return more;
}

// A closed square link of `size` units with its south-west corner at (x, y), listed clockwise.
inline GenLink square_link(const std::string& mesh, int number, double x, double y, double size) {
    return GenLink{mesh, number, {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}}};
}

inline GenRef fwd(int number, const std::string& mesh = "533945") { return GenRef{mesh, number, 0}; }
inline GenRef back(int number, const std::string& mesh = "533945") { return GenRef{mesh, -number, 0}; }

// The rural ledger line of an attribute number with its designation flag.
inline std::string rural_ledger(long long attr_no, int flag) {
    return velmora::datagen::ledger_lines(3, attr_no, flag).front();
}

// The parts with each rural ledger line (rural_ledger) replaced by the ledger lines of another data item
// for the same attribute number and flag, laid out as that item's ledger is.
inline AreaFileParts with_item_ledgers(AreaFileParts p, int data_id) {
    std::vector<std::string> ledgers;
    for (const std::string& rural : p.ledgers)
        for (const std::string& line : velmora::datagen::ledger_lines(data_id, std::stoll(rural.substr(3, 10)), rural[16] - '0'))
            ledgers.push_back(line);
    p.ledgers = std::move(ledgers);
    return p;
}

}  // namespace polygontest
