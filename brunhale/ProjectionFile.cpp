/*
 * Turns a datum code into its WKT text and writes that text as a .prj file. Any failure to open,
 * write or close the file throws a Failure that names the output's shown name.
 */
#include "brunhale/ProjectionFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "brunhale/Failure.h"

namespace velmora::brunhale {

std::string projectionWkt(int datum) {
    switch (datum) {
        case 0:
            return "GEOGCS[\"GCS_Tokyo\",DATUM[\"D_Tokyo\",SPHEROID[\"Bessel_1841\",6377397.155,299.1528128]],"
                   "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
        case 2000:
            return "GEOGCS[\"GCS_JGD_2000\",DATUM[\"D_JGD_2000\",SPHEROID[\"GRS_1980\",6378137.0,298.257222101]],"
                   "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
        // Any other code, -1 included, yields an empty string, so writeProjectionFile called with
        // such a code creates an empty file.
        default:
            return {};
    }
}

void writeProjectionFile(const std::string& path, const std::string& shown, int datum) {
    const std::string content = projectionWkt(datum);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw notWritable("create", shown, std::strerror(errno));
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // errno is saved here because fclose below can overwrite it. A short write keeps its own
    // reason even if the close also fails.
    int error = errno;
    // A full disk is often met only when the buffer is flushed, by the close.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) throw notWritable("write", shown, std::strerror(error));
}

}  // namespace velmora::brunhale
