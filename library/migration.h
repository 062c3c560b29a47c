// The one-time take-over of the sound list that older settings kept under "sons": each listed file
// is copied into its category folder with a record holding its volume and hotkey, then the list is
// emptied and "migre" set, in memory only (the main window saves).
#pragma once

#include "config/reglages.h"
#include "library/bibliotheque.h"

namespace tam_library {

// Runs once, before the library's first scan. Returns the number of files copied. Never throws
// for what the old list holds; an entry that cannot be used or copied is reported by a "[!] " line.
int migrer_ancienne_config(tam_config::Reglages& cfg, Bibliotheque& bib);

} // namespace tam_library
