// Writes TARGET atomically over and over, alternating between two contents
// of SIZE bytes ('a'... and 'b'...), until it is killed.
//   atomic_writer_helper TARGET SIZE
#include <windows.h>

#include <cstdlib>
#include <string>

#include "core/atomic_file.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 64;
    const std::size_t size = static_cast<std::size_t>(_wtoi(argv[2]));
    const std::string contents[2] = {std::string(size, 'a'), std::string(size, 'b')};
    for (unsigned long i = 0;; ++i) ts::writeFileAtomic(argv[1], contents[i % 2]);
}
