#include "app/OutputChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/CheckLayer.h"
#include "convert/core/ConversionState.h"
#include "app/MeshConversion.h"
#include "app/OutputPath.h"
#include "app/TableOnMap.h"
#include "convert/point/LandPriceFixed.h"
#include "convert/point/PortLayer.h"
#include "platform/errors/RunTimeError.h"
#include "platform/files/ExtensionCase.h"
#include "platform/files/ReplaceTogether.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/ui/UiService.h"

namespace velmora::modCommon {

namespace fs = std::filesystem;

namespace {

bool folderExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(fs::path(path), ec);
}

// The folder of a path: the text before its last "/" ("/" itself for a file in the root), empty when the
// path has no "/".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The Linux meaning of "the drive is not read-only": the user may create files in the folder. A relative
// path has no drive: that is a run-time error, as for a path without a drive part.
bool folderWritable(const std::string& outputPath, const std::string& folder) {
    if (outputPath.empty() || outputPath.front() != '/')
        throw RunTimeError(err::InvalidProcedureCall, "Invalid procedure call or argument");
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string listed(const std::string& head, const std::vector<std::string>& files) {
    std::string text = head;
    for (const std::string& f : files) text += "\r\n" + f;
    return text;
}

// The shapefiles a job of the selected kind and row writes besides (or instead of) the chosen one, or
// none when the single-file check applies; and the tables it writes beside its shapefile (suffixes of the
// base, each a .dbf), which count as its output as much as the shapefile does.
struct Written {
    bool single = true;
    std::vector<std::string> suffixes;
    std::vector<std::string> tables;
};

constexpr int kLandPriceRows[] = {8, 9};

std::vector<std::string> derivedTables(ConversionState& s) {
    std::vector<std::string> tables;
    if (s.SelectedIndex == ModPoint::kPortRow)
        for (int k = 0; k < ModPoint::kPortTables; ++k)
            tables.push_back("_S" + std::to_string(ModPoint::kFirstPortTableNumber + k));
    // Only a layer of more items than the shapefile keeps can be split into tables.
    for (const int row : kLandPriceRows)
        if (s.SelectedIndex == row && layerRow(s.PointLayers, row).ItemCount > ModPoint::kLandPriceBasicItems)
            tables = {"_Z", "_Z2"};
    return tables;
}

Written writtenFiles(ConversionState& s, std::int16_t pointOption, std::int16_t lineOption) {
    switch (s.SelectedKind) {
        case DataKind::Line:
            if (s.SelectedIndex == 26) return {false, {".shp", "_駅名.shp"}, {}};
            return {};
        case DataKind::Area: {
            Written w{false, {".shp"}, {}};
            if (pointOption == 1) w.suffixes.push_back("_P.shp");
            if (lineOption == 1) w.suffixes.push_back("_L.shp");
            return w;
        }
        case DataKind::Mesh:
            if (isFourWayMesh(layerRow(s.MeshLayers, s.SelectedIndex)))
                return {false, {"1.shp", "2.shp", "3.shp", "4.shp"}, {}};
            return {};
        case DataKind::Point:
            return {true, {}, derivedTables(s)};
        default:
            return {};
    }
}

// What a job does to the files of one output (its base, a shapefile or a table) that stand there, each as
// written on disk, extension in any letter case ("X.SHP" is replaced as "X.shp" is): its parts and its
// .prj (replaced, or removed where no datum is wanted: a stale one would name a datum for the new
// shapes) and its .cpg (removed: it would tell how to read the new table), and the files that describe an
// earlier output (spatial indexes, code page, another program's .qpj), which go only with the earlier .shp
// or .dbf they describe.
struct OutputFiles {
    std::string shapes;             // the earlier .shp, or empty
    std::vector<std::string> parts;  // its .shx, .dbf and .prj
    std::vector<std::string> more;   // what the question must name besides a whole shapefile
};

void addPresent(std::vector<std::string>& to, const std::string& base, const std::string& ext) {
    for (std::string& f : files::presentFiles(base, ext)) to.push_back(std::move(f));
}

OutputFiles filesOfOutput(const std::string& base, bool shapes) {
    OutputFiles o;
    using Describing = files::ReplaceTogether::Describing;
    if (!shapes) {
        addPresent(o.more, base, ".dbf");
        if (!o.more.empty())
            for (const std::string& ext : files::ReplaceTogether::companions(Describing::Table)) addPresent(o.more, base, ext);
        else
            addPresent(o.more, base, files::ReplaceTogether::CodePage);
        return o;
    }
    if (const std::vector<std::string> shp = files::presentFiles(base, ".shp"); !shp.empty()) o.shapes = shp.front();
    std::vector<std::string>& parts = o.shapes.empty() ? o.more : o.parts;
    addPresent(parts, base, ".shx");
    addPresent(parts, base, ".dbf");
    addPresent(parts, base, ".prj");
    const bool table = !files::presentFiles(base, ".dbf").empty();
    if (!o.shapes.empty() || table)
        for (const std::string& ext :
             files::ReplaceTogether::companions(o.shapes.empty() ? Describing::Table : Describing::ShapesAndTable))
            addPresent(o.more, base, ext);
    else
        addPresent(o.more, base, files::ReplaceTogether::CodePage);
    return o;
}

std::vector<std::string> everyFile(const OutputFiles& o) {
    std::vector<std::string> all;
    if (!o.shapes.empty()) all.push_back(o.shapes);
    all.insert(all.end(), o.parts.begin(), o.parts.end());
    all.insert(all.end(), o.more.begin(), o.more.end());
    return all;
}

// The files standing under the output's name that belong to none of the outputs the job writes
// (outputsUnderName): an earlier job's attached shapefiles and split tables, which the new set removes.
std::vector<std::string> unwrittenFiles(const std::string& base, const Written& w) {
    std::vector<std::string> files;
    for (const NamedOutput& n : outputsUnderName()) {
        const bool written =
            n.shapes ? (w.single ? n.suffix.empty() : std::ranges::find(w.suffixes, n.suffix + ".shp") != w.suffixes.end())
                     : std::ranges::find(w.tables, n.suffix) != w.tables.end();
        if (written) continue;
        const std::vector<std::string> all = everyFile(filesOfOutput(base + n.suffix, n.shapes));
        files.insert(files.end(), all.begin(), all.end());
    }
    return files;
}

// A file the job would remove is refused while the map shows it (a layer's shapes or table, a table of
// the map): the map would go on reading what is gone. True when refused, naming them.
bool refuseRemovingFromMap(const std::vector<std::string>& files) {
    std::vector<std::string> shown;
    for (const std::string& f : files) {
        const std::string_view ext = std::string_view(f).substr(f.size() < 4 ? 0 : f.size() - 4);
        if ((files::sameIgnoringCase(ext, ".shp") && checkLayer(mainMap(), f)) ||
            (files::sameIgnoringCase(ext, ".dbf") && tableOnMap(f)))
            shown.push_back(f);
    }
    if (shown.empty()) return false;
    ui::message(listed("既にマップに下記のファイルが追加されているため削除できません", shown), "指定エラー",
                ui::Icon::Exclamation);
    return true;
}

// A file the user marked read-only is kept, in every kind of job, even where the system would let the
// job replace it (the owner, root): the mark says to keep it.
bool readOnly(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// No file of the job's input is replaced or removed by its outputs: the job would destroy what it reads;
// and none marked read-only. True when one would be (refused, naming it).
bool refuseInputAmongOutputs(const std::vector<std::string>& touched) {
    for (const std::string& file : touched) {
        if (!readOnly(file)) continue;
        ui::message("読み取り専用のファイルは上書きできません、出力先を指定し直して下さい\r\n" + file, "指定エラー",
                    ui::Icon::Exclamation);
        return true;
    }
    for (const std::string& input : conversionState().JobInputFiles) {
        if (input.empty()) continue;
        for (const std::string& file : touched) {
            std::error_code ec;
            if (!fs::equivalent(fs::path(input), fs::path(file), ec) || ec) continue;
            ui::message("入力ファイルが出力によって上書きまたは削除されるため変換できません、出力先を指定し直して下さい\r\n" + file,
                        "指定エラー", ui::Icon::Exclamation);
            return true;
        }
    }
    return false;
}

std::int16_t askToOverwrite(const std::vector<std::string>& shapefiles, const std::vector<std::string>& others) {
    std::vector<std::string> all = shapefiles;
    all.insert(all.end(), others.begin(), others.end());
    const char* head = others.empty() ? "既に下記のシェープファイルが存在します、上書きしますか？"
                                      : "既に下記のファイルが存在します、上書きしますか？";
    const ui::Answer a = ui::message(listed(head, all), "名前を付けて保存", ui::Icon::Exclamation, ui::Buttons::YesNo);
    return a == ui::Answer::Yes ? 0 : -1;
}

std::int16_t singleCheck(const std::string& path, const std::vector<std::string>& tableSuffixes,
                         const std::vector<std::string>& unwritten);

std::int16_t listCheck(const std::string& base, const std::vector<std::string>& suffixes,
                       const std::vector<std::string>& unwritten) {
    std::vector<std::string> existing, onMap, others = unwritten, touched = unwritten;
    bool failed = false;
    for (const std::string& suffix : suffixes) {
        const std::string shp = base + suffix;
        if (ChkColOutPutFilePath(shp, existing, onMap) != 0) failed = true;
        const OutputFiles o = filesOfOutput(shp.substr(0, shp.size() - 4), true);
        const std::vector<std::string> all = everyFile(o);
        touched.insert(touched.end(), all.begin(), all.end());
        others.insert(others.end(), o.more.begin(), o.more.end());
    }
    if (!onMap.empty()) {
        ui::message(listed("既にマップに下記のシェープファイルが追加されているため上書きできません", onMap),
                    "指定エラー", ui::Icon::Exclamation);
        return -1;
    }
    if (refuseInputAmongOutputs(touched)) return -1;
    if (!existing.empty() || !others.empty()) return askToOverwrite(existing, others);
    return failed ? -1 : 0;
}

}  // namespace

std::int16_t ChkOutPutFilePath(const std::string& outputPath, std::int16_t pointOption,
                               std::int16_t lineOption) {
    try {
        ConversionState& s = conversionState();
        // A line end in the name cannot stand in the description the writer reads, nor in its notes.
        if (outputPath.find_first_of("\r\n") != std::string::npos) {
            ui::message("出力ファイル名に改行文字が含まれているため使用できません、出力先を指定し直して下さい\r\n" + outputPath,
                        "指定エラー", ui::Icon::Exclamation);
            return -1;
        }
        const std::string folder = folderOf(outputPath);
        if (!folderExists(folder)) {
            ui::message("保存先のフォルダが存在しません\r\n" + folder, "指定エラー", ui::Icon::Exclamation);
            return -1;
        }
        if (!folderWritable(outputPath, folder)) {
            ui::message("指定された出力先に書き込み権限がありません、出力先を指定し直して下さい", "指定エラー",
                        ui::Icon::Exclamation);
            return -1;
        }
        if (s.SelectedKind == DataKind::Attr) return 0;
        const std::string base = outputBase(outputPath, s.SelectedKind);
        const Written w = writtenFiles(s, pointOption, lineOption);
        const std::vector<std::string> unwritten = unwrittenFiles(base, w);
        if (refuseRemovingFromMap(unwritten)) return -1;
        if (w.single) return singleCheck(base + std::string(outputExtension(s.SelectedKind)), w.tables, unwritten);
        if (s.SelectedKind == DataKind::Mesh)
            ui::message("波向・海霧・自然漁場メッシュは指定ファイル名の末尾に１～４（春夏秋冬）の数字が付加され４シェープファイルが作成されます",
                        "通知", ui::Icon::Information);
        return listCheck(base, w.suffixes, unwritten);
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModCommon (ChkOutPutFilePath)");
        return -1;
    }
}

std::int16_t ChkNomalOutPutFilePath(const std::string& path) { return singleCheck(path, {}, {}); }

namespace {

std::int16_t singleCheck(const std::string& path, const std::vector<std::string>& tableSuffixes,
                         const std::vector<std::string>& unwritten) {
    try {
        if (checkLayer(mainMap(), path)) {
            ui::message("既にマップに追加されているシェープファイルは上書きできません。", "ｴﾗｰﾒｯｾｰｼﾞ",
                        ui::Icon::Exclamation);
            return -1;
        }
        const std::string base = path.ends_with(".shp") ? path.substr(0, path.size() - 4) : path;
        const OutputFiles o = filesOfOutput(base, true);
        // The tables the job writes beside the shapefile, as they stand (in any letter case).
        std::vector<std::string> tables;
        for (const std::string& suffix : tableSuffixes) {
            const std::vector<std::string> table = everyFile(filesOfOutput(base + suffix, false));
            tables.insert(tables.end(), table.begin(), table.end());
        }
        std::vector<std::string> touched = everyFile(o);
        touched.insert(touched.end(), tables.begin(), tables.end());
        touched.insert(touched.end(), unwritten.begin(), unwritten.end());
        if (refuseInputAmongOutputs(touched)) return -1;
        // A table the map shows is refused by the job itself before it writes anything: not asked about.
        if (std::any_of(tables.begin(), tables.end(), [](const std::string& t) { return tableOnMap(t); })) tables.clear();
        // A whole shapefile is asked about as one, its tables with it; anything more it would take along is
        // named, and tables standing without it are named.
        if (!o.shapes.empty() && o.more.empty() && unwritten.empty()) {
            const ui::Answer a = ui::message("既にシェープファイルが存在します、上書きしますか？", "名前を付けて保存",
                                             ui::Icon::Exclamation, ui::Buttons::YesNo);
            return a == ui::Answer::Yes ? 0 : -1;
        }
        if (!o.shapes.empty()) return askToOverwrite({}, touched);
        std::vector<std::string> named = o.more;
        named.insert(named.end(), tables.begin(), tables.end());
        named.insert(named.end(), unwritten.begin(), unwritten.end());
        if (!named.empty()) return askToOverwrite({}, named);
        return 0;
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModCommon (ChkNomalOutPutFilePath)");
        return -1;
    }
}

}  // namespace

std::int16_t ChkColOutPutFilePath(const std::string& path, std::vector<std::string>& existing,
                                  std::vector<std::string>& onMap) {
    try {
        const std::string base = path.ends_with(".shp") ? path.substr(0, path.size() - 4) : path;
        for (const std::string& shp : path.ends_with(".shp") ? files::presentFiles(base, ".shp") : std::vector<std::string>{}) {
            existing.push_back(shp);
            if (checkLayer(mainMap(), shp)) onMap.push_back(shp);
        }
        return 0;
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModCommon (ChkColOutPutFilePath)");
        return -1;
    }
}

std::int16_t ChkTableOutPutFilePath(const std::string& outputPath) {
    try {
        const std::string base = outputBase(outputPath, DataKind::Attr);
        const std::vector<std::string> shapes = files::presentFiles(base, ".shp");
        if (shapes.empty()) return refuseInputAmongOutputs(everyFile(filesOfOutput(base, false))) ? -1 : 0;
        const std::string& shp = shapes.front();
        ui::message("指定されたDBFファイルは下記のシェープファイルの属性ファイルのため上書きできません、"
                    "出力先を指定し直して下さい\r\n" +
                        shp,
                    "指定エラー", ui::Icon::Exclamation);
        return -1;
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModCommon (ChkTableOutPutFilePath)");
        return -1;
    }
}

bool FilePathCheck(const std::string& path) {
    try {
        const auto slash = path.rfind('/');
        const auto dot = path.rfind('.');
        // A path with neither a folder nor an extension gives no name to cut.
        if (slash == std::string::npos && dot == std::string::npos)
            throw RunTimeError(err::InvalidProcedureCall, "Invalid procedure call or argument");
        const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
        const std::size_t end = (dot != std::string::npos && dot >= start) ? dot : path.size();
        std::string name = path.substr(start, end - start);
        // Thousands separators count as part of a number ("1,234").
        std::erase(name, ',');
        return text::isNumeric(name);
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModCommon (FilePathCheck)");
        return true;
    }
}

}  // namespace velmora::modCommon
