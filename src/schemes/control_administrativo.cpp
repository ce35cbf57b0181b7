/*
 * Reads, proposes, saves, deletes and prints the one D00ADI row that holds an application's
 * administrative checklist. LeeControl fills a FilaSolicitud, ValoresIniciales can replace its
 * values with a proposal, and the save, delete and print functions pass a copy of it to the row
 * functions inside a transaction. The caller's fila is replaced only after that transaction
 * succeeded, so its existe and sello keep matching the stored row and have to be carried from one
 * call to the next. The month functions convert between twelve flags and the packed text of the
 * period fields.
 */
#include "schemes/control_administrativo.h"

#include <algorithm>

#include "schemes/rptadi.h"
#include "shell/db/cclasedatosado.h"
#include "shell/report/printer_choice.h"
#include "shell/report/report.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

// The columns LeeControl loads into fila.valores. EscribeFilaSolicitud writes back just what
// valores holds, so a column left out here is neither read nor saved unless other code inserts it.
const QStringList& camposControl()
{
    static const QStringList campos =
        MarcasControl() +
        QStringList{kFechaCaducidad, kFechaRenovacion, kFechaEmpadronamiento, kFechaZul, kFechaControl, kAno1, kMeses1,
                    kAno2,           kMeses2};
    return campos;
}

// Documents of the document checklist that a new checklist takes as presented when their rows exist.
struct Propuesta {
    int documento;
    const char* campo;
};
// A row with code 47, for instance, switches FADICEREMP on without a look at its FDLCMARCA. Code
// 99 is kept apart because it needs the mark as well.
constexpr Propuesta kPropuestas[] = {
    {2, "FADICERBAN"}, {1, "FADIFOTDNI"}, {4, "FADIDOCREP"}, {47, "FADICEREMP"}, {46, "FADICERINEM"}};
constexpr int kDocumentoAlegaciones = 99;

}  // namespace

const QStringList& MarcasControl()
{
    static const QStringList marcas = {
        QStringLiteral("FADIIMPFIR"), QStringLiteral("FADIALEGAC"),  kListadoComprobacion,
        QStringLiteral("FADICERBAN"), QStringLiteral("FADICUENOK"),  QStringLiteral("FADITITCOK"),
        QStringLiteral("FADIFOTDNI"), QStringLiteral("FADIDNIOK"),   QStringLiteral("FADITITUOK"),
        QStringLiteral("FADIFIRMOK"), QStringLiteral("FADIDOCREP"),  QStringLiteral("FADIFREPOK"),
        QStringLiteral("FADIFECNAC"), QStringLiteral("FADIDOMDNI"),  QStringLiteral("FADICEREMP"),
        QStringLiteral("FADIMUNICR"), QStringLiteral("FADICERINEM"), QStringLiteral("FADIPERDES")};
    return marcas;
}

Error LeeControl(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila)
{
    return LeeFilaSolicitud(datos, kTablaControl, cifNif, solicitud, camposControl(), fila);
}

Error ValoresIniciales(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila)
{
    // Only valores is reset. tabla, existe and sello stay as the read left them, so the next save
    // still knows whether to insert or to update.
    fila.valores.clear();
    for (const QString& m : MarcasControl()) fila.valores.insert(m, false);
    for (const QString& c : {kFechaCaducidad, kFechaRenovacion, kFechaEmpadronamiento, kFechaZul, kFechaControl})
        fila.valores.insert(c, QVariant());
    for (const QString& c : {kAno1, kMeses1, kAno2, kMeses2}) fila.valores.insert(c, QString());
    // Has to follow the loop over MarcasControl, which sets this field to false along with the
    // other marks.
    fila.valores.insert(kListadoComprobacion, true);
    Error e;
    const RowList documentos = datos.LeerLista(
        QStringLiteral("SELECT FDLCCODDOC, FDLCMARCA FROM D00DLC WHERE FDLCCIFNIF = ? AND FDLCCODSOL = ?"),
        {cifNif, solicitud}, e);
    // By now valores already holds the bare defaults, so after an error fila is not what the
    // caller passed in.
    if (e) return e;
    for (const QVariantList& r : documentos.rows()) {
        const int documento = int(Values::asInteger(r.value(0)));
        // Marks are only switched on here, so a repeated document or a code that is not in the
        // table changes nothing.
        for (const Propuesta& p : kPropuestas)
            if (p.documento == documento) fila.valores.insert(QLatin1String(p.campo), true);
        if (documento == kDocumentoAlegaciones && Values::asFlag(r.value(1)))
            fila.valores.insert(QStringLiteral("FADIALEGAC"), true);
    }
    return {};
}

Error LeeCabeceraControl(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& solicitante,
                         CabeceraControl& c)
{
    c = {};
    c.solicitante = QStringLiteral(" ") + cifNif + QStringLiteral("  ") + solicitante;
    // Both parameters are set on the data object before EjecutaQuery runs the named query that
    // uses them.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    Error e;
    const RowList r = datos.EjecutaQuery(QStringLiteral("[Datos Cabecera Adi]"), e);
    if (e) return e;
    // A column of the first row, or a null value when the query found no row. That case is no
    // error: the captions below are still built, around missing values.
    const auto v = [&](const char* columna) {
        return r.isEmpty() ? QVariant() : r.value(0, r.columnIndex(QLatin1String(columna)));
    };
    const QString municipio = Values::asText(v("FMUNNOMBRE"));
    // The two codes are joined without a separator: "50" and "025" end up as "(50025)".
    c.domicilio = QStringLiteral(" ") + Values::asText(v("FICRDOMICI")) + QStringLiteral("  ") + municipio +
                  QStringLiteral(" (") + Values::asText(v("FICRCODPRV")) + Values::asText(v("FICRCODMUN")) +
                  QStringLiteral(")");
    c.cuenta = QStringLiteral(" ") + Values::asText(v("Cuenta"));
    c.fechaNacimiento = QStringLiteral("Fecha de nacimiento del DNI coincide con la del impreso ayudas ZMZD (") +
                        SpanishText::formatValue(SpanishText::toDate(v("FSOLFECNAC")), QStringLiteral("dd/mm/yyyy")) +
                        QStringLiteral(")");
    c.municipio =
        QStringLiteral("Municipio del certificado igual al de impreso ayudas ZMZD(") + municipio + QStringLiteral(")");
    return {};
}

// Walks the flags by index, which gives calendar order whatever the order of ticking: flags 0, 4
// and 11 give "ENMYDC", and no flag gives an empty text.
QString ComponeMeses(const MesesAno& meses)
{
    QString texto;
    for (int i = 0; i < 12; ++i)
        if (meses[size_t(i)]) texto += kCodigosMes[i];
    return texto;
}

// Cuts the text into pairs from its start, so "ENMYDC" sets flags 0, 4 and 11. The loop bound
// drops a single letter left at the end: "ENF" gives January alone. Letter case counts, as the
// codes are compared exactly.
MesesAno LeeMeses(const QString& texto)
{
    MesesAno meses{};
    for (int i = 0; i + 1 < texto.size(); i += 2) {
        const int mes = int(kCodigosMes.indexOf(texto.mid(i, 2)));
        // indexOf answers -1 for an unknown pair; without this test that would become an index far
        // outside the array.
        if (mes >= 0) meses[size_t(mes)] = true;
    }
    return meses;
}

// A year of blanks counts as missing. A year without months is accepted, and when both rows lack
// their year the answer is 1, so the second shows up only after the first is filled in.
int FilaSinAno(const QString& ano1, const MesesAno& meses1, const QString& ano2, const MesesAno& meses2)
{
    const auto alguno = [](const MesesAno& m) { return std::find(m.begin(), m.end(), true) != m.end(); };
    if (alguno(meses1) && ano1.trimmed().isEmpty()) return 1;
    if (alguno(meses2) && ano2.trimmed().isEmpty()) return 2;
    return 0;
}

Error GuardaControl(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila)
{
    // EscribeFilaSolicitud sets existe and sello before the transaction ends. Working on a copy
    // keeps a rollback from leaving fila with a stamp the table does not have.
    FilaSolicitud nueva = fila;
    nueva.tabla = kTablaControl;
    nueva.valores.insert(kListadoComprobacion, true);
    nueva.valores.insert(kFechaControl, QVariant());
    if (Error e = datos.EnTransaccion([&] { return EscribeFilaSolicitud(datos, cifNif, solicitud, nueva); })) return e;
    fila = nueva;
    return {};
}

// Takes the table name from fila, so fila must have been read or saved before. Its valores survive
// the delete while existe turns false, so saving the same fila afterwards inserts a new row.
Error BorraControl(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila)
{
    FilaSolicitud borrada = fila;
    if (Error e = datos.EnTransaccion([&] { return BorraFilaSolicitud(datos, cifNif, solicitud, borrada); })) return e;
    fila = borrada;
    return {};
}

// Three outcomes can be told apart: impreso true, error set, or neither when the user cancelled
// the printer choice.
ControlImpreso ImprimeControl(cClaseDatosADO& datos, PrinterChoice& impresora, const QString& cifNif, int solicitud,
                              const QString& solicitante, FilaSolicitud& fila)
{
    ControlImpreso r;
    const QString trabajo = QStringLiteral("Control Administrativo IC");
    if (!impresora.choose(1, trabajo)) return r;
    // Taken once, so the date on the paper and the one stored are the same even if printing runs
    // past midnight.
    const QDate hoy = datos.hoy();
    rptAdi informe(datos);
    informe.LetCifNif = cifNif;
    informe.LetSolicitud = QString::number(solicitud);
    informe.LetNombreSolicitante = solicitante;
    informe.LetFechaControl = SpanishText::formatValue(hoy, QStringLiteral("dd/mm/yy"));
    // The run is ended whether or not the print succeeded, and an error from ending it counts only
    // when the print gave none.
    r.error = impresora.print(informe, {trabajo});
    // A run printed to a file is written when it ends.
    if (Error fin = impresora.end(); !r.error) r.error = fin;
    if (r.error) return r;
    // The date is stored only once the printer has taken the checklist.
    FilaSolicitud impresa = fila;
    impresa.valores.insert(kFechaControl, hoy);
    // The write is held against the stamp in fila, so a checklist changed by somebody else since
    // it was read is refused. impreso stays false then, as it stands for printed and dated.
    r.error = datos.EnTransaccion([&] { return EscribeFilaSolicitud(datos, cifNif, solicitud, impresa); });
    if (r.error) return r;
    fila = impresa;
    r.impreso = true;
    return r;
}

}  // namespace Complementarias
