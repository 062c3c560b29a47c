// The style sheet text (see style.h). Rule order matters: between selectors of equal weight the
// later rule wins (a held-down tab is darker than a hovered one because its rule comes after), so
// the disabled looks come last.
#include "widgets/style.h"

// The look of a disabled control, shared by QSS and by the buttons whose own style sheet colours
// them (a widget's own sheet wins over the application's).
#define TAM_DESACTIVE "background: #141724; border-color: #232840; color: #5d6384;"

namespace tam_widgets {

// Builds the rule by putting the class name before a fixed tail, so "QPushButton" gives
// "QPushButton:disabled { background: #141724; border-color: #232840; color: #5d6384; }". The
// state is attached once, at the very end of `classe`: pass one class per call, since in a
// comma-separated list only the last name would get ":disabled" and the others would take the
// disabled colours at all times. The selector weighs one type and one state, so it beats a plain
// "QPushButton" rule anywhere in the same sheet and ties with "QPushButton:hover" or
// "QPushButton:checked", which it overrides only when it comes after them. A rule with an object
// name still outweighs it.
QString style_desactive(const char* classe) {
    // The macro has to expand to a string literal: the compiler joins it to its two neighbours
    // before QStringLiteral builds the string, which a constant variable would not allow. Only the
    // border's colour is set, so its width, style and radius stay as the widget's other rules give
    // them, and a widget without a border gains none.
    return QString::fromLatin1(classe) + QStringLiteral(":disabled { " TAM_DESACTIVE " }");
}

// The macro name would be plain text inside a raw string, so the literal is closed before
// TAM_DESACTIVE and reopened after it, and the compiler joins the three pieces. The external
// linkage comes from the extern declaration in style.h; without that include a namespace-level
// const would stay private to this unit. Weight counts before order: "#onglet:checked:hover", with
// two states, beats "#onglet:hover" wherever it stands. An object name outweighs any number of
// states, so "QPushButton:disabled" alone cannot dim a named button: one with colours of its own
// needs its name in the disabled list, as "#chip" or "#profil" have.
const char* const QSS = R"(
* { font-family: 'Segoe UI', 'Inter', sans-serif; color: #e8eaf6; font-size: 13px; }
QMainWindow, QWidget#racine { background: #0d0f18; }
QFrame#panneau, QFrame#carte { background: #151826; border: 1px solid #272c42; border-radius: 14px; }
QLabel { background: transparent; border: none; }
QLabel#titre { font-size: 15px; font-weight: 600; }
QLabel#grand { font-size: 20px; font-weight: 700; }
QLabel#aide { color: #8b92b0; font-size: 12px; }
QLabel#alerte { color: #ffb86b; font-size: 12px; }
QLabel#ok { color: #5eead4; font-size: 12px; }

QPushButton { background: #1d2236; border: 1px solid #2c3250; border-radius: 9px; padding: 8px 14px; }
QPushButton:hover { background: #262c47; border-color: #4a5380; }
QPushButton:checked { background: #2a2260; border-color: #8b5cf6; }
QPushButton#nav { text-align: left; padding: 11px 16px; border-radius: 10px; background: transparent;
    border: 1px solid transparent; font-size: 14px; color: #b7bdd8; }
QPushButton#nav:hover { background: #1b2033; }
QPushButton#nav:checked { background: #2a2260; color: white; border: 1px solid #6d4fe0; }
QPushButton#onglet { padding: 7px 16px; border-radius: 9px; background: #151826; border: 1px solid #2c3250;
    color: #b7bdd8; font-weight: 600; }
QPushButton#onglet:checked { background: #2a2260; border: 1px solid #8b5cf6; color: white; }
QPushButton#onglet:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2c2f58, stop:1 #1b1f38);
    border: 1px solid #a78bfa; color: white; }
QPushButton#onglet:checked:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a2d8a, stop:1 #2a2260);
    border: 1px solid #c4b5fd; }
QPushButton#onglet:pressed { background: #191433; }
QPushButton#stop { background: #b83232; border: 1px solid #e05555; font-weight: 700; padding: 11px; }
QPushButton#stop:hover { background: #d44444; }
QPushButton#mute:checked { background: #b83232; border-color: #e05555; font-weight: 600; }
QPushButton#chip { border-radius: 14px; padding: 6px 14px; font-weight: 600; }
QPushButton#langue { padding: 5px 0; border-radius: 8px; }
QPushButton#langue:checked { background: #2a2260; border-color: #8b5cf6; color: white; }
QPushButton#genre_f, QPushButton#genre_h { padding: 7px 14px; border-radius: 10px; font-weight: 700;
    background: #151826; color: #9aa0bd; }
QPushButton#genre_f { border: 1px solid rgba(244,114,182,0.45); }
QPushButton#genre_h { border: 1px solid rgba(96,165,250,0.45); }
QPushButton#genre_f:hover { background: rgba(244,114,182,0.12); color: #f9a8d4; }
QPushButton#genre_h:hover { background: rgba(96,165,250,0.12); color: #93c5fd; }
QPushButton#genre_f:checked { background: rgba(236,72,153,0.30); border: 1px solid #f472b6; color: #ffe4f1; }
QPushButton#genre_h:checked { background: rgba(59,130,246,0.30); border: 1px solid #60a5fa; color: #e0efff; }
QPushButton#roue_barre { padding: 4px 20px 4px 12px; border-radius: 12px; font-weight: 800; font-size: 15px;
    letter-spacing: 0.5px; color: #ede9fe; border: 2px solid #8b5cf6;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #2a1f5c, stop:1 #3b1f4f); }
QPushButton#roue_barre:hover { border: 2px solid #c4b5fd; color: #ffffff;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #3b2d7a, stop:1 #55286e); }
QPushButton#roue_barre:checked { border: 2px solid #fbbf24; color: #ffffff;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #5b47d6, stop:1 #a8329a); }
QPushButton#profil { padding: 7px 12px; border-radius: 10px; font-weight: 800; letter-spacing: 0.5px;
    background: #151826; color: #fcd34d; border: 1px solid rgba(251,191,36,0.55); }
QPushButton#profil:hover { background: rgba(251,191,36,0.14); border: 1px solid #fbbf24; color: #fde68a; }
QPushButton#profil:pressed { background: rgba(251,191,36,0.26); }

QSlider::groove:horizontal { height: 6px; background: #262b44; border-radius: 3px; }
QSlider::sub-page:horizontal { background: #8b5cf6; border-radius: 3px; }
QSlider::handle:horizontal { width: 16px; height: 16px; margin: -5px 0; border-radius: 8px; background: #ffffff; }
QComboBox { background: #1d2236; border: 1px solid #2c3250; border-radius: 9px; padding: 8px 12px; }
QComboBox:hover { border-color: #5b47d6; }
QComboBox QAbstractItemView { background: #1d2236; border: 1px solid #2c3250; selection-background-color: #3b2f8f; }
QLineEdit, QSpinBox { background: #1d2236; border: 1px solid #2c3250; border-radius: 9px; padding: 7px 10px; }
QListWidget { background: #11131e; border: 1px solid #272c42; border-radius: 10px; padding: 4px; color: #aab0cc; }
QAbstractScrollArea { background: transparent; border: none; }
QScrollArea { border: none; background: transparent; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: #2c3250; border-radius: 5px; min-height: 30px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 1px; }
QScrollBar::handle:horizontal { background: #2c3250; border-radius: 4px; min-width: 30px; }
QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }
QCheckBox { spacing: 8px; }
QLineEdit#recherche { padding: 8px 12px; border-radius: 10px; }
QLineEdit:focus, QComboBox:focus { border: 1px solid #8b5cf6; }
QTextBrowser { background: #151826; border: 1px solid #272c42; border-radius: 14px; padding: 14px; }
QDialog { background: #12141f; }
QMenu { background: #1d2236; border: 1px solid #2c3250; padding: 6px; }
QMenu::item { padding: 7px 22px; border-radius: 6px; }
QMenu::item:selected { background: #3b2f8f; }
QToolTip { background: #1d2236; color: #e8eaf6; border: 1px solid #2c3250; }

QPushButton#nav:disabled { color: #5d6384; }
QPushButton:disabled, QPushButton#onglet:disabled, QPushButton#stop:disabled,
QPushButton#mute:disabled, QPushButton#chip:disabled, QPushButton#langue:disabled, QPushButton#genre_f:disabled,
QPushButton#genre_h:disabled, QPushButton#roue_barre:disabled, QPushButton#profil:disabled,
QLineEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled, QComboBox:disabled { )" TAM_DESACTIVE R"( }
QCheckBox:disabled, QLabel:disabled { color: #5d6384; }
QSlider::sub-page:horizontal:disabled { background: #3b3f5c; }
QSlider::handle:horizontal:disabled { background: #6b7190; }
QMenu::item:disabled { color: #8b92b0; }
)";

#undef TAM_DESACTIVE

} // namespace tam_widgets
