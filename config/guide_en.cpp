// The guide page in English: one rich-text document of twelve sections.
#include "config/tables_textes.h"

namespace tam_i18n::detail {

// Joins three pieces from left to right: a raw literal that stops inside the code element of
// section 3, SITE_CABLE, and a raw literal that closes that element and runs to the end of section
// 12. Neither literal is balanced HTML by itself, so moving a tag across the join breaks the list
// around it. Each call builds a fresh string and reads no state, not even the current language.
// The sections have the same numbers, order and subjects as in guide_fr: one added, dropped or
// renumbered here needs the same change there.
std::string guide_en() {
    // The html delimiter lets quotes, parentheses and line breaks stand unescaped; a C++ comment
    // put between the delimiters would become part of the page. SITE_CABLE is turned into a
    // std::string because two literals and a string_view cannot be joined with a plus as they are.
    // It goes in without HTML escaping, so its value must stay free of ampersands and angle
    // brackets. Button and card names are typed by hand, not read through t, so renaming one in
    // the interface does not change it here. Femme and Homme stay in French because they name
    // folders on the disk.
    return R"html(<h1>Getting started</h1>
<h2>1. What is Tambrel for?</h2>
<p>Tambrel is made only for role-play on <b>FiveM</b>: it mixes your voice and your sounds, then sends everything into the game, so that other players hear both at once.</p>
<p>It is not recommended with <b>Discord</b>, which processes the microphone itself: keep your usual microphone in Discord. Only the game uses the virtual cable.</p>
<h2>2. How it works</h2>
<p>Your voice and your sounds go into the virtual cable <b>CABLE Input</b>, which the game listens to as its microphone under the name <b>CABLE Output</b>. The sounds also play in your headphones, so you hear them.</p>
<p><code>Microphone + sounds &rarr; Tambrel &rarr; CABLE Input &rarr; (CABLE Output) &rarr; game</code></p>
<h2>3. Installation (once)</h2>
<ul>
<li>Create the virtual cable: at its first launch Tambrel offers to make it on your sound server (PipeWire), with nothing to download or restart, and your sound server makes it again at each of its starts from then on. Should it ever be missing, the "Create the cable" button in Settings makes it again. It adds the output "CABLE Input" and the input "CABLE Output" that the game records. On Windows this is the job of VB-Cable, free software from <code>)html" +
           std::string(SITE_CABLE) +
           R"html(</code>.</li>
<li>Check your system's sound settings, because the cable often takes your headphones' place: your headphones as output, your real microphone as input, never "CABLE". Tambrel also checks this at every launch.</li>
<li>Tambrel then asks for the key you use to talk in FiveM.</li>
</ul>
<h2>4. First setup (2 minutes)</h2>
<p>In the <b>Audio</b> card of Settings:</p>
<ul>
<li><b>My microphone</b>: your real microphone;</li>
<li><b>Output to the game</b>: "CABLE Input", picked by itself once the cable exists;</li>
<li><b>My headphones</b>: your headphones, to hear your sounds.</li>
</ul>
<p>Click <b>Send a test beep</b>: you should hear it. Speak: your voice level meter should move on the Soundboard page.</p>
<h2>5. Your sounds: the "Documents/Tambrel" folder</h2>
<p>Tambrel creates this folder at the first launch, with the included sounds. The <b>Audio folder</b> button opens it.</p>
<ul>
<li>Each subfolder of <b>Audio</b> is one category.</li>
<li>Audio files (mp3, wav, ogg, flac) dropped into a folder, or dragged onto the window, become tiles.</li>
<li><b>＋</b> next to the tabs creates a category; a tab's menu (right-click) adds sounds, renames and deletes.</li>
<li>The <b>Femme</b> and <b>Homme</b> subfolders hold the sounds for women and for men; they show together with the shared sounds.</li>
<li>Your own logos are chosen in a sound's sheet and in a tab's menu; "Original logo" brings back the included one.</li>
<li>New included sounds arrive with updates, sounds you deleted do not come back, and your own sounds are never touched.</li>
</ul>
<h2>6. Arrange and tune your sounds</h2>
<ul>
<li>Drag a tile onto another category's tab: the sound moves there with its settings, its key and its logo.</li>
<li>Drop a tile between two others to set your own order: a golden bar shows the place, and the sort switches to "My order" and stays there.</li>
<li>Drop a tile on the <b>Favorites</b> tab to make it a favorite.</li>
<li>A sound's sheet (right-click &rarr; <i>Edit…</i>):
<ul>
<li>the trim handles keep the part of the sound you want;</li>
<li>the power goes up to 200 %; the waveform turns red when the sound may distort;</li>
<li>previews play in your headphones only;</li>
<li>the file itself is never changed.</li>
</ul>
</li>
</ul>
<h2>7. Hotkeys</h2>
<ul>
<li>A hotkey is set in the sound's sheet.</li>
<li>The same hotkey can serve in several categories: it plays the sound of the category shown. Within one category, a key belongs to one sound only.</li>
<li>Avoid the keys the game uses (F1 to F3, menu keys).</li>
<li>The "next category" and "previous category" keys are set in the <b>Keyboard navigation</b> card of Settings.</li>
</ul>
<h2>8. Profiles</h2>
<p>A profile keeps your hotkeys and your wheel: make one per character or job.</p>
<ul>
<li>The <b>PROFILE</b> button lets you choose a profile, create a new one (a copy of the current profile or an empty one), rename it or delete it.</li>
<li>Sounds, their volume, their trim and the favorites are shared by all profiles.</li>
</ul>
<h2>9. Find a sound fast</h2>
<ul>
<li>The search covers the whole library.</li>
<li>Six sort orders: A &rarr; Z, Z &rarr; A, newest, oldest, most used and "My order".</li>
<li>The <b>Favorites</b> and <b>Recent</b> tabs, and the sounds pinned to the top of their category.</li>
</ul>
<h2>10. In game (GTA V / FiveM)</h2>
<ul>
<li>In the game's voice settings, pick <b>CABLE Output</b> as your microphone.</li>
<li>If your server opens the microphone with a push-to-talk key, set the same key in the <b>Push-to-talk</b> card: Tambrel holds it during your sounds.</li>
<li>Some servers' rules forbid soundboards: check before you play.</li>
</ul>
<h2>11. The sound wheel</h2>
<ul>
<li>In the <b>Wheel</b> view, drag your sounds into the slots; drag a slot onto another to swap them, or out of the wheel to empty it.</li>
<li>The wheel key (<b>²</b> by default) is set above the wheel.</li>
<li>In game, hold the key, aim, then release to play; Esc or a right-click closes the wheel without playing.</li>
<li>3 pages of 8 sounds (24): the mouse wheel changes page, and the wheel reopens on the page of the last sound played.</li>
<li>FiveM must run in "Borderless windowed" mode for the wheel to show on top.</li>
<li>The <b>Try the wheel</b> button tries it right away.</li>
<li>Tambrel opens on the wheel, and its page 1 is filled with 8 sounds at the first launch.</li>
<li>The "Wheel only when FiveM is in the foreground" box limits the wheel to the game; it is unchecked at first.</li>
</ul>
<h2>12. Troubleshooting</h2>
<ul>
<li><b>You hear nothing on the PC any more</b>: the system took the cable as its default output; set your headphones back in the sound settings.</li>
<li><b>Other players hear nothing</b>: when you speak, the level of "CABLE Output" must move among the recording devices of the sound settings.</li>
<li><b>A sound does not show</b>: it must lie in a subfolder of the Audio folder and be mp3, wav, ogg or flac.</li>
<li><b>The start of sounds is cut</b>: raise the delay before the sound.</li>
<li><b>You hear sounds twice</b>: turn off listening to the cable's output in the sound settings.</li>
<li><b>Crackling</b>: on PipeWire, pick a larger block size in Settings (the Audio card says what PipeWire gives); on a JACK server, the server sets the block size: raise its period (frames per period) in its own settings, for instance in QjackCtl.</li>
<li><b>Hotkeys or push-to-talk have no effect in game</b>: Tambrel and the game must run in the same X11 session; under Wayland, global keys do not always reach it.</li>
<li><b>The microphone is blocked</b>: check that it is not muted or refused in the system's sound settings.</li>
<li><b>Any other problem</b>: open the error log from the <b>Help and support</b> card and send it to support; you can also check for updates there.</li>
</ul>)html";
}

} // namespace tam_i18n::detail
