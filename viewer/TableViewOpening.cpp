/*
 * Opens the attribute-table window for a theme-tree node on a private copy of its table, or brings
 * forward the window already showing that node. openTableView claims the lowest free copy name
 * through claimTableCopy, copies the node's table into it and hands folder and copy name to
 * clsTableView. Windows are found again by the node path in their tag property, which is how
 * closeTableView and a repeated command reach the same window.
 */
#include "viewer/TableViewOpening.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/errors/RunTimeError.h"
#include "platform/map/CompanionFile.h"
#include "platform/ui/UiService.h"
#include "viewer/TableCopies.h"
#include "viewer/clsTableView.h"
#include "viewer/frmTableView.h"

namespace velmora::viewer {

namespace {

// Zero-padded to two digits: 7 gives "xxattr07", 42 gives "xxattr42"; tableCopyPath adds the
// extension.
std::string copyName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "xxattr%02d", n);
    return name;
}

QWidget* windowShowing(const std::string& path) {
    const QString tag = QString::fromStdString(path);
    // An empty path matches no window, even one whose tag is also empty.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->property(frmTableView::TagProperty).toString() == tag && !tag.isEmpty()) return w;
    return nullptr;
}

bool namesDbaseFile(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    // Setting the ASCII lowercase bit compares case-insensitively: ".DBF" and ".Dbf" pass, while
    // ".dbf2" fails on length.
    return ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 'd' && (ext[2] | 0x20) == 'b' && (ext[3] | 0x20) == 'f';
}

// The node's own file. Only a path naming a dBASE file may be found in another letter case (a layer's
// table beside "ROADS.SHP"); any other file is never swapped for a neighbouring table of the same name.
std::string sourceFile(const std::string& source) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(source, ec)) return source;
    return namesDbaseFile(source) ? map::companionFile(source, ".dbf") : std::string();
}

void copyTable(const std::string& source, const std::string& copy) {
    const std::string found = nodeTableFile(source);
    std::error_code ec;
    // Into the file claimed for it, which stays the one locked.
    std::filesystem::copy_file(found, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) throw RunTimeError(err::PathFileAccessError, "Path/File access error: " + copy + " (" + ec.message() + ")");
}

}  // namespace

std::string nodeTableFile(const std::string& path) {
    const std::string found = sourceFile(path);
    if (found.empty()) throw RunTimeError(err::FileNotFound, "File not found: " + path);
    return found;
}

void closeTableView(const std::string& path) {
    if (QWidget* open = windowShowing(path)) open->close();
}

std::string tableCopyPath(const std::string& programFolder, int n) { return programFolder + "/" + copyName(n) + ".dbf"; }

void openTableView(const std::optional<SelectedTheme>& node, const std::string& programFolder) {
    if (!node) return;
    if (QWidget* open = windowShowing(node->path)) {
        open->raise();
        open->activateWindow();
        return;
    }
    try {
        for (int n = 1; n <= 99; ++n) {
            const std::string copy = tableCopyPath(programFolder, n);
            std::error_code ec;
            // A name already on disk, one whose existence cannot be checked, or one another
            // instance claims in between is skipped for the next number; when all are skipped
            // nothing opens.
            if (std::filesystem::exists(copy, ec) || ec || !claimTableCopy(copy)) continue;
            ui::service().setBusy(true);
            ui::service().yield();
            try {
                copyTable(node->path, copy);
            } catch (...) {
                // The claimed copy is released and removed before the failure goes on to the error
                // box.
                removeTableCopy(copy, ec);
                throw;
            }
            clsTableView view;
            view.set_pDataBasePath(programFolder);
            view.set_pDataBaseName(copyName(n));
            view.TableView(*node);
            // Stops at the first claimed name, whether or not the window opened.
            break;
        }
    } catch (const std::exception& e) {
        ui::showError(e, "Error: frmMapMain (ShowTableViewDialog)");
    }
    // Reached after success, failure or no free name alike, so the busy state never outlasts the
    // command.
    ui::service().setBusy(false);
    ui::service().yield();
}

}  // namespace velmora::viewer
