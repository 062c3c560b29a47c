// The import destination dialog (see dialog_import.h).
#include "widgets/dialogues/dialog_import.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "library/noms.h"
#include "widgets/dialogues/cadre_dialogue.h"
#include "widgets/dialogues/limite_points.h"
#include "widgets/entrees_fixes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tam_widgets {

using tam_i18n::t;

// Collects where imported audio files go and for whom they are, and gives both back as optional
// strings. The constructor fills the widgets and ends with _maj; after that a selection change
// runs _maj and a click on the import button runs _valider. The data of the current category entry
// is the state they share: valid for a listed category, invalid for the new-name entry.
DialogImport::DialogImport(QWidget* parent, int nb, const std::vector<std::string>& categories,
                           const QString& defaut, const std::optional<QString>& genre)
    : QDialog(parent) {
    setWindowTitle(t("imp_titre"));
    suivre_contenu(*this, 420);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 16);
    lay->setSpacing(12);

    auto* info = new QLabel(t("imp_texte", nb));
    info->setWordWrap(true);
    lay->addWidget(info);
    lay->addWidget(new QLabel(t("imp_cat")));

    combo = new ComboFixe();
    // The count read before addItem is the index the entry is about to get: with categories A and
    // B and B proposed, count is 1 when B comes up. The test on choisi keeps the first match if a
    // name occurs twice.
    int choisi = -1;
    for (const std::string& nom : categories) {
        const QString q = QString::fromStdString(nom);
        if (choisi < 0 && q == defaut) choisi = combo->count();
        combo->addItem(q, q);
    }
    // The invalid QVariant, not the label, marks this entry, so a category whose name equals the
    // label is still told apart.
    combo->addItem(t("imp_nouvelle"), QVariant());
    nouveau = new QLineEdit();
    nouveau->setPlaceholderText(t("imp_nom"));
    nouveau->setValidator(new LimitePoints(NOM_MAX, nouveau));
    if (choisi >= 0) {
        combo->setCurrentIndex(choisi);
    } else {
        // With two categories count is 3, so index 2, the new-name entry, is selected. An unlisted
        // proposal goes into the name field for the user to edit.
        combo->setCurrentIndex(combo->count() - 1);
        nouveau->setText(defaut);
    }
    // Connected after the preselection, which therefore does not run it.
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { tam_journal::garder([this] { _maj(); }); });
    lay->addWidget(combo);
    lay->addWidget(nouveau);

    lay->addWidget(new QLabel(t("imp_genre")));
    combo_genre = tam_widgets::combo_genre(genre);
    lay->addWidget(combo_genre);
    auto* aide = new QLabel(t("imp_genre_aide"));
    aide->setWordWrap(true);
    aide->setObjectName(QStringLiteral("aide"));
    lay->addWidget(aide);

    auto* boutons = new QHBoxLayout();
    boutons->addStretch(1);
    auto* annuler = new QPushButton(t("dlg_annuler"));
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(annuler);
    b_ok = new QPushButton(t("imp_ok"));
    b_ok->setStyleSheet(QStringLiteral("background:#5b47d6; border:1px solid #8b5cf6; font-weight:600;"));
    // The default button, so that Enter in the name field imports rather than cancels; an
    // unusable name still does nothing.
    b_ok->setDefault(true);
    connect(b_ok, &QPushButton::clicked, this, [this] { tam_journal::garder([this] { _valider(); }); });
    boutons->addWidget(b_ok);
    lay->addLayout(boutons);

    // Needed by hand for the first display: without it the name field would also show beside a
    // preselected category.
    _maj();
}

std::optional<QString> DialogImport::categorie() const {
    const QVariant donnee = combo->currentData();
    // A listed name is returned as stored, because cleaning it could make it differ from the
    // category it designates.
    const QString nom = donnee.isValid()
                            ? donnee.toString()
                            : QString::fromStdString(tam_library::nettoyer_nom(nouveau->text().toStdString()));
    if (nom.isEmpty()) return std::nullopt;
    return nom;
}

std::optional<QString> DialogImport::genre() const {
    const QVariant donnee = combo_genre->currentData();
    if (!donnee.isValid()) return std::nullopt;
    return donnee.toString();
}

void DialogImport::_maj() { nouveau->setVisible(!combo->currentData().isValid()); }

void DialogImport::_valider() {
    // This tests whether there is a name, not its text: categorie turns an empty one into none,
    // and the dialog then stays open.
    if (categorie()) accept();
}

} // namespace tam_widgets
