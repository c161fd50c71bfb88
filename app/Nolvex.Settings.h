// app/Nolvex.Settings.h: values fixed when the program is built (CMake cache settings).
#pragma once
#include <string>

namespace Nolvex {

std::string AuthorSetting();
std::string HomePageSetting();
std::string RepositoryUrlSetting();

}  // namespace Nolvex
