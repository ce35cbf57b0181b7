#pragma once

#include <QString>
#include <QVariantMap>

#include "shell/db/bd_campana.h"
#include "shell/db/sqlite.h"

// One of the agency's campaign databases in a folder, as the user's settings point at it: the tables and columns the
// program reads from that file (the present and the previous campaign's files differ), each table's first index led
// by CIFNIF, and the rows a test gives by column name (columns not given are Null).
class CampaignDb {
public:
    CampaignDb(const QString& folder, Funciones::Campana campana);

    QString path() const { return path_; }
    Funciones::Campana campana() const { return campana_; }

    void solicitud(const QVariantMap& valores) { inserta(Funciones::kCampanaSolicitudes, valores); }
    void parcela(const QVariantMap& valores) { inserta(Funciones::kCampanaParcelas, valores); }
    void recinto(const QVariantMap& valores) { inserta(Funciones::kCampanaRecintos, valores); }
    void explotacion(const QVariantMap& valores) { inserta(Funciones::kCampanaExplotaciones, valores); }
    // Any other statement on the file (a column dropped, a table renamed).
    void exec(const QString& sql);

private:
    void inserta(const QString& sufijo, const QVariantMap& valores);

    Funciones::Campana campana_;
    QString path_;
    SqliteDatabase db_;
};
