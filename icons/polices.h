// Font substitution for the whole program: the interface asks for "Segoe UI", a Windows font;
// here it is drawn in "Inter" (package fonts-inter), else in the default sans-serif face.
#pragma once

#include <QString>
#include <QStringList>

namespace tam_icons {

// The families that stand in for "Segoe UI", in order of preference.
QStringList substituts_segoe_ui();

// Installs the substitution; called once at start-up, after the application object exists.
void installer_substitutions_polices();

} // namespace tam_icons
