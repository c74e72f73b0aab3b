#pragma once
// The layer catalogue: "DataDBF.csv" (one line per data item) and "DataDBFItem.csv" (one line per item) in
// AppFolder, loaded into the five layer tables of the conversion state. The procedures of the data-kind
// dialog (frmDataSelect) that load it live here without a window, so tests drive them directly; their
// boxes carry the dialog's name as the original procedures do.
//
// Both files are CP932, read as a spreadsheet saves them (readCatalogueLines): the first line is skipped,
// empty lines and lines of commas and blanks only are skipped, every other line is split at every ","
// outside double quotes (splitFields). Text columns are stored as their bytes; a count, width or start is
// a whole number as written, the other numbers read with the classic conversions (blanks allowed, halves
// to even). A line that cannot be read (cut short, a column that is no number or out of range) is told
// as RunTimeError(InputRefused) naming the file, the line, the column by its meaning and the value:
// "DataDBFItem.csv の 57行目: 項目の幅「1O」が数値ではありません。"
//
// Items are placed by their numbers: the item lines of a row number its items 1 to its item count, each
// once. A line that breaks this (a number twice, a number beyond the count, a gap, a second DataDBF.csv
// line for a row, a column too many, an unknown type, a line in UTF-8) refuses its row alone: the row's
// Unreadable holds the first such fault, its box is shown once, and its other lines are passed over. The
// faults of a file as a whole (no line after its heading, lines in another coding, a kind outside 0-4)
// have one box each.
#include "convert/core/CatalogueLines.h"
#include "convert/core/ConversionState.h"
#include "convert/core/LayerDef.h"

namespace velmora::catalogue {

// Fills DataNames with the display names of the data items (UTF-8, indexed by CatalogKind and row).
void SetDataName(ConversionState& state);

// Loads both files into the emptied layer tables: nothing of an earlier load stays. False after a run-time
// error that ends the load (a file missing or without its heading, a kind or row that is no number, a row
// outside its table), already shown in the box "Error: frmDataSelect (SetKisoJyoho)"; what this load
// stored before the error stays stored. The item layout files of delimited points are read with them, and
// the definitions their lines hold judged by the same rules, a broken line refusing its point item.
bool SetKisoJyoho(ConversionState& state);

// The head of a "DataDBF.csv" line into a table row, field by field: a failing field shows its box,
// leaves the earlier fields stored and marks the row Unreadable (its jobs are refused). The same holds for
// the item lines below.
void SetCsvFile1ToTable(const Fields& fields, LayerDef& row);
void SetCsvFile1ToTableMesh(const Fields& fields, MeshLayerDef& row);

// A "DataDBFItem.csv" line into a row's item lists, when its key column contains the row's Name (mesh:
// equals it); otherwise the box "CSVファイルの情報が不正です。" naming the line, nothing stored and the row
// refused.
void SetCsvFile2ToTable(const Fields& fields, LayerDef& row);
void SetCsvFile2ToTableMesh(const Fields& fields, MeshLayerDef& row);

}  // namespace velmora::catalogue
