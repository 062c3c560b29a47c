// The wheel key's part of the wheel's benchmark: the key's press to the overlay on the display,
// with the real program on the display that DISPLAY names.
#pragma once

namespace tam_bench {

// Runs the application role in a home of its own and opens the wheel `fois` times (after one
// cold opening) by pressing its key; prints the figures. 0 when every opening showed.
int mesurer_touche_roue(int argc, char** argv, int fois);

} // namespace tam_bench
