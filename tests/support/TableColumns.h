#pragma once
// The column names of a work-database table in their order, as the table was created.
#include <string>
#include <vector>

#include "platform/db/Database.h"

namespace velmora::testsupport {

inline std::vector<std::string> tableColumns(db::Database& d, const std::string& table) {
    db::Query q = d.query("SELECT name FROM pragma_table_info('" + table + "') ORDER BY cid");
    std::vector<std::string> names;
    while (q.next()) names.push_back(q.asText(0));
    return names;
}

}  // namespace velmora::testsupport
