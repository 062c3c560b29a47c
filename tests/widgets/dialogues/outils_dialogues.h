// Helpers of the dialog tests: showing a dialog as the window would (modal, active), pressing a
// key where the keyboard focus is, and the error journal of the test process with what it holds.
#pragma once

#include "config/journal.h"
#include "tests/widgets/outils_peinture.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <optional>
#include <thread>

inline void PrintTo(const std::optional<QString>& texte, std::ostream* flux) {
    if (texte)
        PrintTo(*texte, flux);
    else
        *flux << "(aucun)";
}

namespace tam_tests {

// Opens `d` window-modal without blocking and waits until it is the active window.
inline bool montrer(QDialog& d) {
    d.open();
    return QTest::qWaitForWindowActive(&d);
}

// Presses and releases `touche` on the focused widget of `d`'s window (the dialog itself when
// nothing inside it has the focus), as the keyboard would.
inline void appuyer(QDialog& d, Qt::Key touche) {
    QWidget* cible = QApplication::focusWidget();
    if (cible == nullptr || cible->window() != &d) cible = &d;
    QTest::keyClick(cible, touche);
}

// The journal of this test process, written in a folder of its own (installed once).
inline std::filesystem::path journal_essai() {
    static QTemporaryDir dossier;
    static const bool pose = [] {
        tam_journal::installer(dossier.path().toStdString());
        return true;
    }();
    (void)pose;
    return tam_journal::chemin().value_or(std::filesystem::path());
}

inline std::string lire_journal() {
    std::ifstream f(journal_essai());
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Waits (events running) until the journal holds `extrait`; lines printed on the standard
// streams reach it through the journal's reader thread.
inline bool journal_contient(const std::string& extrait) {
    for (int i = 0; i < 500; ++i) {
        if (lire_journal().find(extrait) != std::string::npos) return true;
        QTest::qWait(10);
    }
    return false;
}

} // namespace tam_tests
