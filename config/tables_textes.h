// The two halves of the text table, one source file per language (the guide page in files of its
// own). Only i18n.cpp includes this; everything else reads texts through tam_i18n::TXT and t.
#pragma once

#include "config/i18n.h"

#include <string>
#include <vector>

namespace tam_i18n::detail {

std::vector<Texte> textes_fr();
std::vector<Texte> textes_en();
std::string guide_fr();
std::string guide_en();

} // namespace tam_i18n::detail
