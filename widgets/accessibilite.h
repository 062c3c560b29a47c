// What a screen reader sees of the scroll areas (the settings page, the tile grid, the category
// strip, the right panel): the interface Qt gives them looks up a child by an index it does not
// check, and an index that a scroll bar's hiding has just put out of range ended the program. The
// interface here answers nothing for such an index.
#pragma once

namespace tam_widgets {

// Installs the factory of the scroll areas' accessible interface, consulted before Qt's own; once
// is enough (a second call changes nothing). Called once the application object exists.
void installer_accessibilite();

} // namespace tam_widgets
