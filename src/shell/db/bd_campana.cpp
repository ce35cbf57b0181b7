/*
 * Finds, opens and reads the campaign databases, building file and table names from the campaign
 * year. AbreCampana opens without a message and leaves it to the caller to tell the user, for
 * which AvisaCampanaNoDisponible serves. An applicant's row must be read with LeeSolicitudCampana
 * before CampoSolicitudCampana takes columns from it; FilasCampana runs a query of its own and
 * needs no such step.
 */
#include "shell/db/bd_campana.h"

#include <QDir>

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"

namespace Funciones {

QString FicheroCampana(Campana campana)
{
    return campana == Campana::Actual ? QStringLiteral("DatosCampañaActual.mdb")
                                      : QStringLiteral("DatosAnteriores.mdb");
}

QString RutaCampana(const QString& carpeta, Campana campana)
{
    if (carpeta.isEmpty()) return {};
    return QDir(carpeta).filePath(FicheroCampana(campana));
}

// For 2013 and "_SOLIC" the result is "CAP13_SOLIC".
QString TablaCampana(const QString& sufijo)
{
    return QStringLiteral("CAP%1").arg(Product::kCampana % 100, 2, 10, QLatin1Char('0')) + sufijo;
}

// An unset folder is not caught here and reaches the opening as an empty path; AbreDatosAnteriores
// tests for it beforehand.
std::unique_ptr<cClaseDatosDAO> AbreCampana(const QString& carpeta, Campana campana, Prompter& prompter, Error& error)
{
    return AbreFicheroAuxiliar(RutaCampana(carpeta, campana), prompter, error);
}

// Offers no retry: a locked file gets the same general text as the other failures, and just the
// old format keeps its own description.
bool AvisaCampanaNoDisponible(const Error& error, const QString& ruta, Prompter& prompter, const QString& aviso)
{
    prompter.message(error.number == ErrorNumber::NotSqliteDatabase
                         ? error.description
                         : QStringLiteral("No se puede abrir el fichero ") + QDir::toNativeSeparators(ruta),
                     Icon::Information);
    return prompter.ask(aviso, Buttons::OkCancel, Answer::Ok, Icon::Warning) == Answer::Ok;
}

bool LeeSolicitudCampana(cClaseDatosDAO& campana, const QString& cifNif, Error& error)
{
    return campana.LeerFila(TablaCampana(kCampanaSolicitudes), QStringLiteral("CIFNIF=?"), {cifNif}, error);
}

QVariant CampoSolicitudCampana(const cClaseDatosDAO& campana, const QString& columna, Error& error)
{
    const QVariant v = campana.Campo(TablaCampana(kCampanaSolicitudes), columna, error);
    // Whatever the cause, the caller sees a single number for a column that cannot be read; the
    // description stays as it was.
    if (error) error.number = ErrorNumber::ItemNotFound;
    return v;
}

// Column names and orden become part of the statement, so they must come from the program; the
// applicant's code is bound as a value.
RowList FilasCampana(cClaseDatosDAO& campana, const QString& sufijo, const QString& cifNif, const QStringList& columnas,
                     Error& error, const QString& orden)
{
    const QString tabla = TablaCampana(sufijo);
    QString porOrden = orden;
    if (porOrden.isEmpty()) {
        // The file's own column names, quoted as any name read from data.
        porOrden = campana.OrdenPrimerIndice(tabla, error);
        if (error) return {};
        // A table without an index still needs a definite order, and rowid gives that of the
        // stored rows.
        if (porOrden.isEmpty()) porOrden = QStringLiteral("rowid");
    }
    return campana.LeerLista(QStringLiteral("SELECT ") + columnas.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                                 tabla + QStringLiteral(" WHERE CIFNIF=? ORDER BY ") + porOrden,
                             {cifNif}, error);
}

// The comparison is exact, so a lower-case "n" counts as yes.
bool SiNoCampana(const QVariant& valor) { return !valor.isNull() && valor.toString() != QLatin1String("N"); }

Apertura AbreDatosAnteriores(const QString& carpeta, Prompter& prompter, std::unique_ptr<cClaseDatosDAO>& datos)
{
    datos.reset();
    if (carpeta.isEmpty()) return Apertura::Sin;
    const QString ruta = RutaCampana(carpeta, Campana::Anterior);
    Error e;
    datos = AbreCampana(carpeta, Campana::Anterior, prompter, e);
    if (!e) return Apertura::Abierta;
    // The opening was silent, so this is the first the user hears of the failure. With campaign
    // 2013 the question ends in "PAC2012".
    return AvisaCampanaNoDisponible(e, ruta, prompter,
                                    QStringLiteral("No se podrán recuperar los datos de PAC") +
                                        QString::number(Product::kCampana - 1))
               ? Apertura::Sin
               : Apertura::Cancelar;
}

}  // namespace Funciones
