/*
 * Lets the user pick shapefiles or dBASE tables in the platform file dialog and adds each one to
 * the main window. A .shp file becomes the map's top layer and a theme node, and any other file
 * becomes a table node. The last chosen path is remembered so that the next dialog opens in its
 * folder. After layers are added, the full extent gets a margin, and the map zooms to it only when
 * it had no layers before. A dialog failure ends quietly, while a failure during adding shows an
 * error box.
 */
#include "viewer/AddThemeDialog.h"

#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/map/MapView.h"
#include "platform/ui/UiService.h"
#include "viewer/MapWindowServices.h"

namespace velmora::viewer {

namespace {

const char* const kShapeFilter = "シェープ ファイル (*.shp)";
const char* const kTableFilter = "属性 ファイル (*.dbf)";

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Adds the shapefile as the map's top layer under a name no other layer has; gives its name.
std::string addLayerFile(MapWindowServices& window, const std::string& path) {
    auto layer = std::make_shared<map::MapLayer>(path);
    layer->setName(window.layerName(layer->name()));
    window.map().addLayer(layer);
    // Reads the name back from layer 0, where the just-added layer stands, so the caller gets the
    // name actually given.
    return window.map().layer(0)->name();
}

}  // namespace

bool isLayerFile(const std::string& path) {
    const QString name = QString::fromStdString(fileNameOf(path));
    // Needs more than the bare extension, so ".shp" alone is refused while "A.SHP" is accepted.
    return name.size() > 4 && name.endsWith(QLatin1String(".shp"), Qt::CaseInsensitive);
}

void SetFullExtentMargin(map::MapView& map) {
    const map::MapRect r = map.fullExtent();
    if (r.isEmpty()) return;
    // The margin is 5% of the width, applied on all four sides: left 0 and right 100 give m = 5
    // and an extent of -5 to 105. An empty extent is left unchanged.
    const double m = (r.right - r.left) * 0.05;
    map.setFullExtent(map::MapRect(r.left - m, r.right + m, r.bottom - m, r.top + m));
}

void AddLayer_DialogShow(MapWindowServices& window, int addThemeFilter, std::string& lastThemePath) {
    std::vector<std::string> paths;
    try {
        ui::FileDialogRequest request;
        request.title = "テーマの追加";
        request.folder = lastThemePath.empty() ? window.programFolder()
                                               : std::filesystem::path(lastThemePath).parent_path().string();
        // Filter 2 lists the table filter first so the dialog opens on it; any other value puts
        // shapefiles first.
        request.filter = addThemeFilter == 2 ? std::string(kTableFilter) + ";;" + kShapeFilter
                                             : std::string(kShapeFilter) + ";;" + kTableFilter;
        request.multiple = true;
        request.mustExist = true;
        paths = ui::service().openFiles(request);
    } catch (const std::exception&) {
        // A failing dialog adds nothing and keeps lastThemePath as it was.
        return;
    }
    if (paths.empty()) return;
    try {
        map::MapView& mapView = window.map();
        // With several files the loop below overwrites this, so the last path is the one
        // remembered.
        lastThemePath = paths.front();
        if (paths.size() == 1) {
            const std::string& path = paths.front();
            if (!isLayerFile(path)) {
                window.addThemeNode(path, fileNameOf(path), false);
                return;
            }
            const std::string name = addLayerFile(window, path);
            SetFullExtentMargin(mapView);
            // Zooms to the full extent only when this is the map's sole layer, so an existing view
            // is kept.
            if (mapView.layerCount() == 1) mapView.showFullExtent();
            mapView.refresh();
            ui::service().yield();
            window.addThemeNode(path, name, true);
            return;
        }
        // Counted before the loop so that the zoom below happens only when the map started empty.
        const int layersBefore = mapView.layerCount();
        for (const std::string& path : paths) {
            lastThemePath = path;
            if (isLayerFile(path))
                window.addThemeNode(path, addLayerFile(window, path), true);
            else
                window.addThemeNode(path, fileNameOf(path), false);
        }
        SetFullExtentMargin(mapView);
        if (layersBefore == 0) mapView.showFullExtent();
        mapView.refresh();
    } catch (const std::exception& e) {
        ui::showError(e, "Error: frmMapMain (AddLayer_DialogShow)");
    }
}

}  // namespace velmora::viewer
