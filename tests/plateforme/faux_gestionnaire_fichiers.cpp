// A file manager for the tests: owns org.freedesktop.FileManager1 on the session bus and writes the
// items of each ShowItems call, one a line, to the file named by its argument.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QStringList>

class GestionnaireFichiers : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit GestionnaireFichiers(QString sortie) : sortie_(std::move(sortie)) {}

public slots:
    void ShowItems(const QStringList& uris, const QString& /*startup_id*/) {
        QSaveFile f(sortie_);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(uris.join('\n').toUtf8());
            f.commit();
        }
    }

private:
    QString sortie_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    GestionnaireFichiers gestionnaire(QFile::decodeName(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/FileManager1", &gestionnaire, QDBusConnection::ExportAllSlots)) return 1;
    if (!bus.registerService("org.freedesktop.FileManager1")) return 1;
    return app.exec();
}

#include "faux_gestionnaire_fichiers.moc"
