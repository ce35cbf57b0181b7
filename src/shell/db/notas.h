#pragma once

#include <QString>

#include "shell/text/error.h"

class cClaseDatosADO;

// The note an applicant may have (D00NOT: one row per CIF/NIF), read, saved and deleted through the row buffer of
// the data-access class, single writes without a transaction.
class NotaSolicitante {
public:
    NotaSolicitante(cClaseDatosADO& datos, const QString& cifNif) : datos_(datos), cifNif_(cifNif) {}

    // Reads the note: existe() tells whether there was one.
    [[nodiscard]] Error Carga();
    bool existe() const { return !nueva_; }
    const QString& texto() const { return texto_; }

    // Inserts the note when new, updates it otherwise; afterwards it is no longer new.
    [[nodiscard]] Error Guarda(const QString& texto);
    // Deletes the stored note; the note is new again.
    [[nodiscard]] Error Borra();

private:
    cClaseDatosADO& datos_;
    QString cifNif_;
    QString texto_;
    bool nueva_ = true;
};
