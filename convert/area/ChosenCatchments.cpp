#include "convert/area/ChosenCatchments.h"

#include <algorithm>

#include "platform/db/Database.h"
#include "platform/text/Conversions.h"

namespace velmora::ModPolygon {

namespace {

// Where the library reads a catchment's code in its ledger record (0-based byte offset and width).
constexpr std::size_t kCodeAt = 17;
constexpr std::size_t kCodeWidth = 5;

}  // namespace

ChosenCatchments::ChosenCatchments(std::string_view selection) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = selection.find(',', start);
        codes_.emplace_back(text::trimBlanks(selection.substr(start, comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

bool ChosenCatchments::holds(std::string_view ledgerRecord) const {
    if (ledgerRecord.size() < kCodeAt) return false;
    const std::string_view code = ledgerRecord.substr(kCodeAt, kCodeWidth);
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

long KeepChosenCatchments(db::Database& db) {
    // Both directions of a link name it by its start mesh and serial number.
    for (const char* sql :
         {"DELETE FROM ポリゴンデータ WHERE エリア属性番号 IS NULL OR エリア属性番号 NOT IN (SELECT 属性番号 FROM "
          "エリア台帳データ WHERE 属性番号 IS NOT NULL)",
          "DELETE FROM ポリゴンリンクデータ WHERE LinkIdx NOT IN (SELECT LinkIdx FROM ポリゴンデータ)",
          "DELETE FROM リンクデータ WHERE (起点メッシュコード, リンク一連番号) NOT IN (SELECT メッシュコード, abs(番号) "
          "FROM ポリゴンリンクデータ WHERE メッシュコード IS NOT NULL AND 番号 IS NOT NULL)"}) {
        db::Query q = db.query(sql);
        q.next();
    }
    db::Query count = db.query("SELECT count(*) AS n FROM ポリゴンデータ");
    return count.next() ? count.asLong("n") : 0;
}

}  // namespace velmora::ModPolygon
