#include "app/Nolvex.Settings.h"

// The build passes these from NOLVEX_AUTHOR, NOLVEX_HOME_PAGE and NOLVEX_REPOSITORY_URL.
#ifndef NOLVEX_AUTHOR
#error "NOLVEX_AUTHOR must be defined by the build"
#endif

namespace Nolvex {

std::string AuthorSetting() { return NOLVEX_AUTHOR; }
std::string HomePageSetting() { return NOLVEX_HOME_PAGE; }
std::string RepositoryUrlSetting() { return NOLVEX_REPOSITORY_URL; }

}  // namespace Nolvex
