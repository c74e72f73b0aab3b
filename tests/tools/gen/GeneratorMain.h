#pragma once
// The command line of a generator tool "NAME OUT [options]". `usage` is the text after "usage: ": the
// command line and what its switches mean. "--help" or "-h" anywhere prints it on standard output (exit 0);
// without OUT it goes to standard error (exit 2). An OUT beginning with "-" is refused (exit 2): it is a
// switch typed first, never a file a user means to write. Each switch after OUT is handed to `option`,
// which takes its value through `next` ("SWITCH needs a value" when there is none) and gives false for a
// switch it does not know; then `run(OUT)`. Any failure is printed as "NAME: what" with exit code 1.
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace velmora::gen {

using NextValue = std::function<std::string()>;

inline int runGenerator(const char* name, const char* usage, int argc, char** argv,
                        const std::function<bool(const std::string& sw, const NextValue& next)>& option,
                        const std::function<void(const std::string& out)>& run) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: %s", usage);
            return 0;
        }
    }
    if (argc < 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: %s", usage);
        return 2;
    }
    const std::string out = argv[1];
    if (out[0] == '-') {
        std::fprintf(stderr, "%s: the file to write comes first, not \"%s\" (write ./%s for such a name)\n", name,
                     out.c_str(), out.c_str());
        return 2;
    }
    try {
        for (int i = 2; i < argc; ++i) {
            const std::string a = argv[i];
            const NextValue next = [&]() -> std::string {
                if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
                return argv[++i];
            };
            if (!option(a, next)) throw std::invalid_argument("unknown switch " + a);
        }
        run(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}

}  // namespace velmora::gen
