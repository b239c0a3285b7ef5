#include "control/quick_key_config.h"

#include "control/white_space.h"

namespace ts {

std::string readQuickKey(const std::filesystem::path& baseDir) {
    (void)baseDir;
    return kDefaultQuickKey;
}

}  // namespace ts
