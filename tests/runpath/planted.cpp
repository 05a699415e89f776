// A library that someone left in a folder under the name of one that the programs need. It
// only says that it was loaded: on stderr, and in a file in the current folder.
#include <cstdio>

namespace {
__attribute__((constructor)) void announce() {
    std::fputs("planted libxcb.so.1 loaded\n", stderr);
    if (std::FILE* f = std::fopen("planted-library-loaded", "w")) {
        std::fputs("loaded\n", f);
        std::fclose(f);
    }
}
} // namespace
