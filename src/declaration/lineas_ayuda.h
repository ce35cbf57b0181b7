#pragma once

#include <QChar>
#include <QHash>
#include <QString>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The aid-line letters of an agricultural parcel (FPAGLINAYU) and the rules of the dialog that chooses them.
namespace Declaracion {

// The order in which the letters are always stored: M00CPA is looked up by the exact string.
inline const QString kOrdenLineasAyuda = QStringLiteral("ABHGKLMOQSRUVWXZ");

// The letters of the text that have a box, in the stored order; letters without a box (P) are dropped.
QString OrdenaLineasAyuda(const QString& letras);

// The letters the parcel's crop admits: the variety's LinAyu when the crop has varieties and the variety's row
// exists, otherwise the product's.
QString LetrasPermitidas(cClaseDatosADO& datos, const QString& producto, const QString& variedad, Error& error);

// "La combinación de líneas de ayuda " + letters + " no es compatible"
QString TextoCombinacionNoCompatible(const QString& letras);
// Whether M00CPA lists the exact string; otherwise the error box above. A failed read is reported and refuses.
bool CombinacionAdmitida(cClaseDatosADO& datos, const QString& letras, Prompter& prompter);

// The check boxes of the aid-line dialog, one per letter of kOrdenLineasAyuda.
class LineasAyuda {
public:
    // Loads a parcel: the boxes of its letters checked, those the crop admits enabled and, for a parcel without
    // letters, the defaults of its product. complementariaRemolacha: the application is a complementary sugar-beet
    // one.
    void Carga(const QString& permitidas, const QString& lineas, const QString& producto, const QString& variedad,
               bool complementariaRemolacha);

    // The user checks or clears a box (the click rules follow); the string is rebuilt.
    void Marca(QChar letra, bool marcada);
    // Every box but L cleared, and the boxes the crop admits enabled again (so the user can choose anew).
    void Deshacer();

    bool marcada(QChar letra) const { return marcadas_.value(letra); }
    bool habilitada(QChar letra) const { return habilitadas_.value(letra); }
    // The parcel's string: the given one until a change rebuilds it from the boxes.
    const QString& Lineas() const { return lineas_; }
    // A change was made (the undo and save tools are enabled).
    bool cambiada() const { return cambiada_; }
    // The box that takes the focus on activation; a null char when none is enabled.
    QChar PrimeraHabilitada() const;

private:
    void aplica(QChar letra, bool marcada);
    void reinicia();
    void habilita();
    void rehace();

    QHash<QChar, bool> marcadas_;
    QHash<QChar, bool> habilitadas_;
    QString permitidas_;
    QString lineas_;
    bool complementaria_ = false;
    bool cambiada_ = false;
};

}  // namespace Declaracion
