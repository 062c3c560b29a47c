// The status the user sees, kept in step with the engine: at every 33 ms tick the two level
// meters, the push-to-talk label and the banner's status chip; on request the configuration
// warnings and engine state of the settings page and the side summary of devices; and what the
// mix plays, as the now-playing list and the tile grid show it.
// A tick that finds nothing changed writes no widget, so an idle window does not repaint.
#include "app/fenetre/fenetre.h"

#include "audio/couche.h"
#include "config/i18n.h"
#include "config/texte.h"

#include <QStyle>

#include <algorithm>

namespace tambrel {

using tam_config::lire;
using tam_i18n::t;

namespace {

// Below this a meter shows nothing: a thousandth of its width is less than a pixel, and the decay
// would otherwise repaint an empty-looking meter for minutes.
constexpr double SEUIL_JAUGE = 0.001;

void montrer_niveau(tam_widgets::Jauge* jauge, double niveau) {
    if (jauge == nullptr) return;
    const double v = niveau < SEUIL_JAUGE ? 0.0 : niveau;
    if (v != jauge->niveau()) jauge->definir(v);
}

void ecrire(QLabel* label, const QString& texte, const QString& style) {
    if (label == nullptr) return;
    if (label->text() != texte) label->setText(texte);
    if (label->styleSheet() != style) label->setStyleSheet(style);
}

QString latence(int ms) { return QString::number(ms) + QStringLiteral(" ms"); }

} // namespace

EtatLecture etat_lecture(const std::vector<tam_audio::EnCours>& en_cours) {
    EtatLecture etat;
    for (const tam_audio::EnCours& e : en_cours) {
        auto son = std::dynamic_pointer_cast<tam_library::Son>(e.source);
        if (!son || e.longueur == 0) continue;
        const double longueur = static_cast<double>(e.longueur);
        const double position = static_cast<double>(e.position);
        const double avance = std::min(1.0, position / longueur);
        const double reste = std::max(0.0, longueur - position) / tam_audio::SAMPLERATE;
        etat.progression[son->id] = avance;
        etat.lignes.push_back({std::move(son), avance, reste});
    }
    return etat;
}

QString nom_court(const std::optional<std::string>& nom) {
    if (!nom || nom->empty()) return QStringLiteral("—");
    if (tam_texte::longueur(*nom) <= 30) return QString::fromStdString(*nom);
    return QString::fromStdString(tam_texte::sous_texte(*nom, 0, 29)) + QStringLiteral("…");
}

void Fenetre::maj_lecture() {
    EtatLecture etat = etat_lecture(moteur->en_cours());
    if (grille) grille->definir_lecture(tam_widgets::EtatsSons(etat.progression.begin(), etat.progression.end()));
    if (panneau_lecture) panneau_lecture->definir(std::move(etat.lignes));
}

void Fenetre::maj_ui() {
    maj_lecture();
    const double micro = static_cast<double>(moteur->niveau_micro.load(std::memory_order_relaxed));
    const double sons = static_cast<double>(moteur->niveau_sons.load(std::memory_order_relaxed));
    const double cible_voix = moteur->mute.load(std::memory_order_relaxed) ? 0.0 : std::min(1.0, micro * 2.5);
    const double cible_sons = std::min(1.0, sons * 1.5);
    niv_voix = std::max(cible_voix, niv_voix * 0.86);
    niv_sons = std::max(cible_sons, niv_sons * 0.86);
    montrer_niveau(jauge_voix, niv_voix);
    montrer_niveau(jauge_sons, niv_sons);

    const auto ptt = lire<std::optional<std::string>>(cfg, "ptt");
    auto etat_ptt = std::make_tuple(ptt, ptt_enfonce, tam_i18n::langue(), static_cast<const QLabel*>(lbl_ptt.data()));
    if (etat_ptt != _etat_ptt) {
        _etat_ptt = std::move(etat_ptt);
        if (ptt && !ptt->empty()) {
            const QString touche = QString::fromStdString(tam_texte::majuscules(*ptt));
            if (ptt_enfonce)
                ecrire(lbl_ptt, t("ptt_press", touche), QStringLiteral("color: #46e678;"));
            else
                ecrire(lbl_ptt, t("ptt_on", touche), QString());
        } else {
            ecrire(lbl_ptt, t("ptt_off"), QString());
        }
    }

    // Active only while the stream's blocks come: a stream open but held still carries nothing.
    const bool en_marche = moteur->en_marche() && !audio_bloque();
    const bool bloque = moteur->en_marche() && !en_marche;
    auto etat_chip = std::make_tuple(en_marche, bloque, moteur->latence_ms, tam_i18n::langue());
    if (etat_chip == _etat_chip && dernier_etat_chip) return;
    _etat_chip = std::move(etat_chip);
    const QString texte = en_marche ? QStringLiteral("● ") + t("actif") + QStringLiteral("  ·  ") + latence(moteur->latence_ms)
                                    : QStringLiteral("● ") + t(bloque ? "audio_bloque" : "arret");
    const std::pair<bool, QString> paire{en_marche, texte};
    if (dernier_etat_chip != paire) {
        dernier_etat_chip = paire;
        if (chip) {
            chip->setText(texte);
            chip->setStyleSheet(en_marche ? QStringLiteral("background: rgba(8,22,14,0.92); border: 1px solid #46e678; color: #8dffb0;")
                                          : QStringLiteral("background: rgba(30,8,10,0.92); border: 1px solid #f05555; color: #ff9c9c;"));
        }
    }
}

void Fenetre::maj_alertes() {
    _bloque_montre = audio_bloque();
    if (!lbl_alertes) return;
    // Without a sound server there are no devices to judge: the one warning says why.
    const bool serveur = tam_audio::couche().serveur_joignable();
    QStringList alertes;
    if (!serveur) {
        alertes << t("alerte_serveur");
    } else {
        // Without a microphone the engine cannot start: the page must not call that coherent.
        if (!micro_nom || micro_nom->empty()) alertes << t("alerte_sans_micro");
        else if (tam_audio::est_virtuel(micro_nom)) alertes << t("alerte_micro");
        if (!sortie_nom || sortie_nom->empty() || !tam_audio::est_virtuel(sortie_nom)) alertes << t("alerte_sortie");
        if (casque_nom && !casque_nom->empty() && casque_nom == sortie_nom) alertes << t("alerte_boucle");
        if (_micro_bloque) alertes << t("alerte_micro_bloque", *_micro_bloque);
    }
    if (moteur->en_marche() && moteur->micro_silencieux()) alertes << t("alerte_micro_muet");
    if (!alertes.isEmpty()) {
        lbl_alertes->setObjectName(QStringLiteral("alerte"));
        lbl_alertes->setText(alertes.join(u'\n'));
    } else {
        lbl_alertes->setObjectName(QStringLiteral("ok"));
        lbl_alertes->setText(t("ok_config"));
    }
    // The style sheet's rules follow the object name only once the label is polished again.
    lbl_alertes->style()->unpolish(lbl_alertes);
    lbl_alertes->style()->polish(lbl_alertes);
    // The cable is made on the server: without one the button could do nothing.
    const bool sans_cable = serveur && !cable_installe();
    for (QWidget* w : {static_cast<QWidget*>(btn_creer_cable), static_cast<QWidget*>(lbl_creer_cable)})
        if (w != nullptr) w->setVisible(sans_cable);
    maj_bloc();
    maj_etat_moteur();
}

void Fenetre::maj_etat_moteur() {
    if (!lbl_etat) return;
    const bool actif = moteur->en_marche() && !_bloque_montre;
    QString etat = actif ? QStringLiteral("● ") + t("actif") + QStringLiteral(" — ") + t("lat") + QStringLiteral(" ≈ ") +
                               latence(moteur->latence_ms)
                         : QStringLiteral("● ") + t(moteur->en_marche() ? "audio_bloque" : "arret");
    if (moteur->erreur) etat += u'\n' + texte_erreur();
    else if (moteur->en_marche() && !actif) etat += u'\n' + t("err_bloque");
    lbl_etat->setText(etat);
    lbl_etat->setStyleSheet(actif && !moteur->erreur ? QStringLiteral("color: #46e678;") : QStringLiteral("color: #ffb86b;"));
}

void Fenetre::maj_resume() {
    if (!lbl_resume) return;
    if (!tam_audio::couche().serveur_joignable()) {
        lbl_resume->setText(t("resume_sans_serveur"));
        return;
    }
    const QString casque = casque_nom && !casque_nom->empty() ? nom_court(casque_nom) : t("aucun");
    lbl_resume->setText(t("resume_appareils", nom_court(micro_nom), nom_court(sortie_nom), casque));
}

} // namespace tambrel
