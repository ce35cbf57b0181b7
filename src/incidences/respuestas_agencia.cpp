/*
 * Loads the agency's fixed-width answer files and writes their data into the applicants' records.
 * PreCarga reads a file through the reader class of its kind into a ListaRespuesta, without
 * updating the database, and Filtra gives the positions of the rows that meet the criteria.
 * Importar takes a selection of positions and, row by row, locks the applicant, settles which
 * application or sheet is the target, writes in a transaction and adds the row to the result.
 * ImprimeListado then previews that result as one certificate per remittance. The Respuesta value
 * picks the layout, the list's fields and the writes throughout, so a list must be used with the
 * kind it was loaded with.
 */
#include "incidences/respuestas_agencia.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/report/report_sink.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/text/cp1252.h"
#include "shell/text/funciones_fechas.h"
#include "shell/text/funciones_sql.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/import_file.h"
#include "shell/text/interaction.h"
#include "shell/text/omitted_lines.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Incidencias {
namespace {

using FixedRecord::Field;

// Errors name the window whose work failed.
QString ventanaRespuesta(Respuesta tipo)
{
    return tipo == Respuesta::Expedientes ? QStringLiteral("frmImportarNumeroFechaPAC")
                                          : QStringLiteral("frmImportarFechaIncidencias");
}

// The aid-line columns 137-177 of the file of file numbers, in the four groups the list shows.
constexpr int kPrimeraLinea = 137;
constexpr int kUltimaLinea = 177;
// The groups overlap, so one mark can set two flags: 137 and 138 count as both single payment and
// livestock, 157 and 158 as both area and IC, and 168 as both area and livestock.
const QList<int> kColumnasPagoUnico = {137, 138};
const QList<int> kColumnasSuperficie = {139, 140, 141, 142, 143, 144, 145, 146, 147, 149, 157, 158, 159, 160,
                                        161, 163, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177};
const QList<int> kColumnasGanaderia = {137, 138, 148, 150, 151, 152, 153, 154, 155, 156, 164, 165, 166, 168};
const QList<int> kColumnasIC = {157, 158};

// The layout and algunaS both build a flag's key here, as in "L137", and have to agree on it for
// the flags to be found.
QString columnaLinea(int columna) { return QStringLiteral("L%1").arg(columna); }

bool algunaS(const FixedRecord::Values& v, const QList<int>& columnas)
{
    // A key that was not read counts as not marked.
    for (int c : columnas)
        if (v.value(columnaLinea(c)).toBool()) return true;
    return false;
}

// "ddmmyyhhmmss", the year 2000 plus its two digits; invalid when the twelve characters are not one.
QDateTime fechaHoraFichero(const QString& t)
{
    // The pairs are day, month, year, hour, minute and second: "150324103005" is 15 March 2024 at
    // 10:30:05. The characters are checked first because toInt would also accept a sign, as in
    // "+5".
    if (t.size() != 12) return {};
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    const auto n = [&](int i) { return t.mid(i, 2).toInt(); };
    const QDate d(2000 + n(4), n(2), n(0));
    const QTime h(n(6), n(8), n(10));
    if (!d.isValid() || !h.isValid()) return {};
    return QDateTime(d, h);
}

// The numeric value of a short text as the file's sheet number reads: the digits it starts with after blanks, 0
// when none.
int valorNumerico(const QString& t)
{
    const QString s = t.trimmed();
    // Reading stops at the first character that is not a digit, so "7A" gives 7 and "A7" gives 0.
    // The limit of 128 keeps out the digits of other scripts, which isDigit accepts too. The field
    // has two columns, so the sum cannot overflow.
    int n = 0, i = 0;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) n = n * 10 + (s.at(i++).unicode() - '0');
    return n;
}

// A control code read as a number: leading zeros are not significant; nothing when it holds other characters.
std::optional<qlonglong> dcNumerico(const QString& dc)
{
    // "00123" and "123" both give 123, which is the form FDE2DC is compared with when the target
    // application is looked for.
    const QString s = dc.trimmed();
    if (s.isEmpty()) return std::nullopt;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return s.toLongLong();
}

// A line left out for one of its fields, told with the lines left out for the same: "Campo Expediente, las columnas
// 188 a 194 no tienen un número".
QString campoIlegible(const QString& campo, const QString& motivo)
{
    return QStringLiteral("Campo ") + campo + QStringLiteral(", ") + motivo;
}

QString nombreUnido(const QStringList& partes)
{
    // Each part loses its padding before the join, and the result is trimmed again so that an
    // empty first or last part leaves no stray space.
    QStringList p;
    for (const QString& s : partes) p << s.trimmed();
    // The list keeps 77 characters of a longer name.
    return p.join(QLatin1Char(' ')).trimmed().left(77);
}

// What one kind of answer file does with each line; the lines it leaves out are noted, to be told at the end.
class LectorRespuesta {
public:
    // Both references are kept, not copied: the notes go straight into the caller's list, which
    // has to outlive the reader.
    LectorRespuesta(cClaseDatosADO& datos, ImportFile::OmittedLines& omitidas) : datos_(datos), omitidas_(omitidas) {}
    virtual ~LectorRespuesta() = default;
    // False when an error ends the pre-load (error set).
    virtual bool linea(const QString& texto, int numero, ListaRespuesta& lista, Error& error) = 0;

protected:
    // False means either that there is no such applicant or that the read failed, so callers look
    // at error before noting the line as not found. When it is true, the D00SOL row stays current
    // and its fields can be taken with Campo.
    bool existeSolicitante(const QString& cif, Error& error)
    {
        return datos_.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {cif}, error);
    }
    cClaseDatosADO& datos_;
    ImportFile::OmittedLines& omitidas_;
};

// The checks run from the line's form to its content: length, fields, date and time, applicant,
// file number. The first one that fails gives the reason noted, and the line is left out while the
// load goes on. Faults of form are noted as critical, while an unknown applicant or a missing file
// number is only information.
class LectorExpedientes : public LectorRespuesta {
public:
    using LectorRespuesta::LectorRespuesta;
    bool linea(const QString& texto, int numero, ListaRespuesta& lista, Error& error) override
    {
        // The layout's last field ends at column 236, so a line of 235 lacks just the last
        // character of the remittance; that is why the read below accepts a cut end.
        if (texto.size() != 235 && texto.size() != 236) {
            omitidas_.note(numero, kLongitudIncorrecta, Icon::Critical);
            return true;
        }
        FixedRecord::Values v;
        if (const FixedRecord::Fault f =
                FixedRecord::read(FormatoExpedientes(), texto, numero, v, FixedRecord::Ends::MayBeCut)) {
            omitidas_.note(numero, campoIlegible(f.field, f.reason()), Icon::Critical);
            return true;
        }
        const QDateTime fecha = fechaHoraFichero(v.value(QStringLiteral("FechaHora")).toString());
        if (!fecha.isValid()) {
            // The column numbers in the message come from the layout itself, so they follow any
            // change made to it.
            const Field* c = FormatoExpedientes().field(QStringLiteral("FechaHora"));
            omitidas_.note(
                numero,
                campoIlegible(
                    c->name,
                    QStringLiteral("las columnas %1 a %2 no tienen una fecha y hora").arg(c->start).arg(c->end())),
                Icon::Critical);
            return true;
        }
        const QString cif = v.value(QStringLiteral("CIFNIF")).toString();
        const QString dc = v.value(QStringLiteral("DC")).toString();
        // The application proposed: the applicant's first remitted one of that code without an entry date.
        datos_.ParamQuery(TabParams::Parameters{{QStringLiteral("[CIFNIF]"), cif}, {QStringLiteral("[DC]"), dc}});
        const RowList propuesta =
            datos_.EjecutaQuery(QStringLiteral("[Primera solicitud remesada sin fecha de entrada PAC]"), error);
        if (error) return false;
        if (!existeSolicitante(cif, error)) {
            if (error) return false;
            omitidas_.note(numero, NoEncontrado(cif), Icon::Information);
            return true;
        }
        // A file number of zero means the answer brings none for this applicant, so there is
        // nothing to import from the line.
        const qlonglong expediente = v.value(QStringLiteral("Expediente")).toLongLong();
        if (expediente == 0) {
            omitidas_.note(numero, SinExpediente(cif), Icon::Information);
            return true;
        }
        // The row is filled by field position; positions left unset would reach the list as
        // invalid values.
        QVariantList fila(kExpCampos);
        fila[kExpCifNif] = cif;
        fila[kExpSolicitante] = nombreUnido({v.value(QStringLiteral("Apellido1")).toString(),
                                             v.value(QStringLiteral("Apellido2")).toString(),
                                             v.value(QStringLiteral("Nombre")).toString()});
        // Zero stands for no application proposed. The proposal is only for the list: Importar
        // looks for the target again.
        fila[kExpSolicitud] = propuesta.isEmpty() ? 0 : propuesta.value(0, 0).toInt();
        fila[kExpPAC] = v.value(QStringLiteral("PAC")).toBool();
        fila[kExpAMB] = v.value(QStringLiteral("AMB")).toBool();
        fila[kExpCodigoEntidad] = v.value(QStringLiteral("Entidad")).toString();
        // The forty-one separate marks are reduced to four flags here, and the list keeps only
        // those.
        fila[kExpPagoUnico] = algunaS(v, kColumnasPagoUnico);
        fila[kExpSuperficie] = algunaS(v, kColumnasSuperficie);
        fila[kExpGanaderia] = algunaS(v, kColumnasGanaderia);
        fila[kExpIC] = algunaS(v, kColumnasIC);
        fila[kExpExpediente] = expediente;
        fila[kExpFecha] = fecha;
        fila[kExpIdReg] = v.value(QStringLiteral("IdReg")).toString();
        fila[kExpNumSolIxen] = v.value(QStringLiteral("Ixen")).toString();
        fila[kExpDC] = dc;
        fila[kExpRemesa] = v.value(QStringLiteral("Remesa")).toString();
        lista.anade(fila);
        return true;
    }
};

// This reader rejects a line only for what the database or the date says: the applicant must
// exist, then the sheet, and then the line must carry a registration date. The sheet is checked
// first, so a line for an unknown sheet is told as such even if its date is missing as well.
class LectorFichas : public LectorRespuesta {
public:
    using LectorRespuesta::LectorRespuesta;
    bool linea(const QString& texto, int numero, ListaRespuesta& lista, Error& error) override
    {
        FixedRecord::Values v;
        // A short line reads as blanks: nothing in it can fail.
        (void)FixedRecord::read(FormatoFichas(), texto, numero, v, FixedRecord::Ends::MayBeCut);
        const QString cif = v.value(QStringLiteral("CIFNIF")).toString();
        if (!existeSolicitante(cif, error)) {
            if (error) return false;
            omitidas_.note(numero, NoEncontrado(cif), Icon::None);
            return true;
        }
        // The sheets' file has no name fields, so the name is taken from the D00SOL row that
        // existeSolicitante has just read.
        const QString nombre =
            nombreUnido({Funciones::NuloACadena(datos_.Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLAPELL1"))),
                         Funciones::NuloACadena(datos_.Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLAPELL2"))),
                         Funciones::NuloACadena(datos_.Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE")))});
        // A sheet field that does not start with digits gives 0, and the line goes on to the
        // lookup with that number.
        const int ficha = valorNumerico(v.value(QStringLiteral("Ficha")).toString());
        if (!datos_.LeerFila(QStringLiteral("D00FIC"), QStringLiteral("FFICCIFNIF = ? AND FFICNUMERO = ?"),
                             {cif, ficha}, error)) {
            if (error) return false;
            omitidas_.note(numero, FichaNoExiste(ficha, cif), Icon::None);
            return true;
        }
        QDate fecha;
        if (!Funciones::TextoAFecha(v.value(QStringLiteral("Fecha")).toString(), fecha)) {
            omitidas_.note(numero, FichaSinFecha(ficha, cif), Icon::None);
            return true;
        }
        QVariantList fila(kFicCampos);
        fila[kFicRemesa] = v.value(QStringLiteral("Remesa")).toString();
        fila[kFicCifNif] = cif;
        fila[kFicSolicitante] = nombre;
        fila[kFicFicha] = ficha;
        fila[kFicCodigoEntidad] = v.value(QStringLiteral("Entidad")).toString();
        fila[kFicFecha] = fecha;
        fila[kFicIdReg] = v.value(QStringLiteral("IdReg")).toString();
        fila[kFicNumIxen] = v.value(QStringLiteral("Ixen")).toString();
        fila[kFicDC] = v.value(QStringLiteral("DC")).toString();
        lista.anade(fila);
        return true;
    }
};

// The target among the candidates: the only one, or the one the dialog gives.
int destino(ServiciosRespuesta& s, const QString& solicitante, const QList<int>& candidatos)
{
    // Zero means no target, and both write functions take it that way. With several candidates and
    // no dialog to ask, the answer is also zero, so no application or sheet is picked by
    // guesswork.
    if (candidatos.isEmpty()) return 0;
    if (candidatos.size() == 1) return candidatos.first();
    return s.eligeDestino ? s.eligeDestino(solicitante, candidatos) : 0;
}

QList<int> numeros(const RowList& filas)
{
    // Takes the first column of each row and keeps the query's order, which is the order the
    // dialog receives.
    QList<int> out;
    for (int f = 0; f < filas.rowCount(); ++f) out << filas.value(f, 0).toInt();
    return out;
}

// The writes of one row of the file of file numbers: the applicant's number and the target's entry data.
Error escribeExpediente(cClaseDatosADO& datos, const ListaRespuesta& l, int f, const QString& cif, int solicitud)
{
    // The applicant's file number is written even when there is no target application; the entry
    // date, FDE2SOLIXE and the registry identifier need one. Each LeerFila has to come before the
    // Campo calls on its table, which set values in the row it read. The first error is returned
    // at once to the transaction that runs this.
    const QString sol = QStringLiteral("D00SOL");
    Error e;
    // An applicant found a moment ago and now missing is turned into an error, because a plain
    // not-found leaves e empty and would pass for success.
    if (!datos.LeerFila(sol, QStringLiteral("FSOLCIFNIF = ?"), {cif}, e))
        return e ? e : Error::make(ErrorNumber::RowGone, sol);
    datos.Campo(sol, QStringLiteral("FSOLNUMEXP"), QString::number(l.valor(f, kExpExpediente).toLongLong()));
    if ((e = datos.Actualizar(sol, false))) return e;
    if (solicitud == 0) return {};
    const QString de2 = QStringLiteral("D00DE2");
    if (!datos.LeerFila(de2, QStringLiteral("FDE2CIFNIF = ? AND FDE2CODSOL = ?"), {cif, solicitud}, e)) return e;
    // The entry keeps its time of day, unlike a sheet's registration, which is a date only.
    datos.Campo(de2, QStringLiteral("FDE2FECPAC"),
                l.valor(f, kExpFecha).toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    datos.Campo(de2, QStringLiteral("FDE2SOLIXE"), l.valor(f, kExpNumSolIxen).toString());
    datos.Campo(de2, QStringLiteral("FDE2IDREG"), l.valor(f, kExpIdReg).toString());
    return datos.Actualizar(de2, false);
}

// The writes of one row of the sheets' file: the target sheet's registration and the registry identifier in the
// record of the remittance that carried that sheet.
Error escribeFicha(cClaseDatosADO& datos, const ListaRespuesta& l, int f, const QString& cif, int ficha)
{
    // Without a target sheet there is nothing to write, since the registry identifier is reached
    // only through that sheet.
    if (ficha == 0) return {};
    const QString fic = QStringLiteral("D00FIC");
    Error e;
    if (!datos.LeerFila(fic, QStringLiteral("FFICCIFNIF = ? AND FFICNUMERO = ?"), {cif, ficha}, e)) return e;
    datos.Campo(fic, QStringLiteral("FFICFECREG"), l.valor(f, kFicFecha).toDate().toString(Qt::ISODate));
    datos.Campo(fic, QStringLiteral("FFICIXEN"), l.valor(f, kFicNumIxen).toString());
    // The remittance is the one stored in the sheet's own row, not the one named in the file's
    // line. Zero means the sheet has none, so there is no D00RFI record to update.
    const qlonglong remesa = Funciones::NuloACero(datos.Campo(fic, QStringLiteral("FFICNUMREM"))).toLongLong();
    if ((e = datos.Actualizar(fic, false))) return e;
    if (remesa == 0) return {};
    const QString rfi = QStringLiteral("D00RFI");
    if (!datos.LeerFila(rfi, QStringLiteral("FRFICODIGO = ?"), {remesa}, e)) return e;
    datos.Campo(rfi, QStringLiteral("FRFIIDREG"), l.valor(f, kFicIdReg).toString());
    return datos.Actualizar(rfi, false);
}

}  // namespace

// The list is stored by field, one column of values each, so filas must grow with every append. A
// row shorter than the list is filled up with invalid values.
void ListaRespuesta::anade(const QVariantList& fila)
{
    for (int c = 0; c < campos.size(); ++c) campos[c].append(fila.value(c));
    ++filas;
}

// The copy follows the order of the positions given, and a repeated position gives a repeated row.
// For instance, positions {4, 1} give a list of two rows, the old fifth one first.
ListaRespuesta ListaRespuesta::subconjunto(const QList<int>& posiciones) const
{
    ListaRespuesta out(int(campos.size()));
    for (int c = 0; c < campos.size(); ++c) {
        out.campos[c].reserve(posiciones.size());
        for (int p : posiciones) out.campos[c].append(campos[c].value(p));
    }
    out.filas = int(posiciones.size());
    return out;
}

int ListaRespuesta::buscaCifNif(Respuesta tipo, const QString& cifNif) const
{
    // The applicant's code sits at a different field position in each kind of list. The first
    // match wins and -1 means none; the comparison is exact, and loaded lists hold the code in
    // upper case.
    const int campo = tipo == Respuesta::Expedientes ? kExpCifNif : kFicCifNif;
    for (int f = 0; f < filas; ++f)
        if (valor(f, campo).toString() == cifNif) return f;
    return -1;
}

const FixedRecord::Layout& FormatoExpedientes()
{
    // Built on the first call and shared after that. Each field gives its first column, counted
    // from 1, and its width: 188 with 7 covers columns 188 to 194. The names are the keys
    // LectorExpedientes reads the values by, so both must change together.
    static const FixedRecord::Layout l = [] {
        using namespace FixedRecord;
        Layout f{QStringLiteral("Expedientes"), 0, {}};
        f.fields = {text(QStringLiteral("CIFNIF"), 1, 9),      text(QStringLiteral("Apellido1"), 10, 70),
                    text(QStringLiteral("Apellido2"), 80, 25), text(QStringLiteral("Nombre"), 105, 25),
                    text(QStringLiteral("DC"), 130, 5),        flagS(QStringLiteral("PAC"), 135),
                    flagS(QStringLiteral("AMB"), 136)};
        // One flag for each of the columns 137 to 177; column 178 belongs to no field.
        for (int c = kPrimeraLinea; c <= kUltimaLinea; ++c) f.fields.append(flagS(columnaLinea(c), c));
        f.fields += {text(QStringLiteral("Entidad"), 179, 9),    integer(QStringLiteral("Expediente"), 188, 7),
                     text(QStringLiteral("FechaHora"), 195, 12), text(QStringLiteral("Ixen"), 207, 6),
                     text(QStringLiteral("IdReg"), 213, 20),     text(QStringLiteral("Remesa"), 233, 4)};
        return f;
    }();
    return l;
}

const FixedRecord::Layout& FormatoFichas()
{
    // Column positions count from 1 here too. The date takes columns 26 to 31 and the next field
    // starts at 38, so columns 32 to 37 are not read.
    static const FixedRecord::Layout l = [] {
        using namespace FixedRecord;
        return Layout{QStringLiteral("Fichas"),
                      0,
                      {text(QStringLiteral("CIFNIF"), 1, 9), text(QStringLiteral("DC"), 10, 5),
                       text(QStringLiteral("Entidad"), 15, 9), text(QStringLiteral("Ficha"), 24, 2),
                       text(QStringLiteral("Fecha"), 26, 6), text(QStringLiteral("Ixen"), 38, 6),
                       text(QStringLiteral("IdReg"), 44, 20), text(QStringLiteral("Remesa"), 64, 4)}};
    }();
    return l;
}

QString NoEncontrado(const QString& cifNif)
{
    return QStringLiteral("Solicitante (") + cifNif + QStringLiteral(") no encontrado");
}

QString SinExpediente(const QString& cifNif)
{
    return QStringLiteral("Solicitante (") + cifNif + QStringLiteral(") sin nº de expediente ni fecha de registro");
}

QString FichaNoExiste(int ficha, const QString& cifNif)
{
    return QStringLiteral("La ficha de incidencias (%1) del solicitante ").arg(ficha) + cifNif +
           QStringLiteral(" no existe");
}

QString FichaSinFecha(int ficha, const QString& cifNif)
{
    return QStringLiteral("La ficha de incidencias (%1) del solicitante ").arg(ficha) + cifNif +
           QStringLiteral(" no tiene fecha de registro");
}

QString SinDatos(const QString& ruta)
{
    return QStringLiteral("No hay datos válidos en ") + ruta + QStringLiteral(" para esa selección");
}

// Nothing is returned when the load could not be completed, and the user has been told why by
// then. A file read to its end whose lines were all left out returns an empty list instead, so the
// caller has to tell the two apart.
std::optional<ListaRespuesta> PreCarga(Respuesta tipo, cClaseDatosADO& datos, Prompter& prompter, const QString& ruta)
{
    const QString procedimiento =
        tipo == Respuesta::Expedientes ? QStringLiteral("PreCargarRemesa") : QStringLiteral("PreCargar");
    const QFileInfo info(ruta);
    if (!info.isFile()) {
        // The message depends on whether the folder exists: a wrong file name and a wrong path are
        // told differently.
        const int n = info.dir().exists() ? ErrorNumber::FileNotFoundText : ErrorNumber::PathNotFoundText;
        prompter.message(SystemError::ofFile(n, ruta, ENOENT).description, Icon::Warning);
        return std::nullopt;
    }
    TextFile::Reader r;
    if (Error e = r.open(ruta)) {
        prompter.reportError(e.at(ventanaRespuesta(tipo), procedimiento));
        return std::nullopt;
    }
    // Empty lines are passed over as they are met: a file of nothing but line ends costs no more than its reading.
    r.skipEmptyLines();
    // Declared before the reader, which holds a reference to it, so that it is destroyed after it.
    ImportFile::OmittedLines omitidas;
    std::unique_ptr<LectorRespuesta> lector;
    if (tipo == Respuesta::Expedientes)
        lector = std::make_unique<LectorExpedientes>(datos, omitidas);
    else
        lector = std::make_unique<LectorFichas>(datos, omitidas);
    // The list gets its columns before the first line is read, since anade fills only the columns
    // that are already there.
    ListaRespuesta lista(tipo == Respuesta::Expedientes ? kExpCampos : kFicCampos);
    Error error;
    QString texto;
    for (;;) {
        const TextFile::Reader::Status st = r.next(texto, ImportFile::kMaxLineLength);
        if (st == TextFile::Reader::Status::End) break;
        if (st == TextFile::Reader::Status::Failed) {
            // A read failure in the middle discards the rows already loaded, so a partial file is
            // never offered for import.
            prompter.reportError(r.error().at(ventanaRespuesta(tipo), procedimiento));
            return std::nullopt;
        }
        if (st == TextFile::Reader::Status::TooLong) {
            // Not a file of these lines, and the rest of it is not read: none of it is taken.
            prompter.message(ImportFile::kInvalidFile +
                                 QStringLiteral("\r\nLínea %1: la línea tiene más de %2 caracteres")
                                     .arg(r.lineNumber())
                                     .arg(ImportFile::kMaxLineLength),
                             Icon::Critical);
            return std::nullopt;
        }
        // The line is put in upper case before its fields are cut, so codes and marks are compared
        // in one form only. A false result means error is set, and it is reported after the loop.
        if (!lector->linea(Cp1252::toUpper(texto), r.lineNumber(), lista, error)) break;
        // Checked after each line, so a file of another kind is given up early and not read to the
        // end.
        if (omitidas.tooMany()) {
            prompter.message(ImportFile::OmittedLines::tooManyMessage(), Icon::Critical);
            return std::nullopt;
        }
    }
    if (error) {
        prompter.reportError(error.at(ventanaRespuesta(tipo), procedimiento));
        return std::nullopt;
    }
    // The lines left out are told once and only for a completed load; the other endings show their
    // own message alone.
    omitidas.tell(prompter);
    return lista;
}

QString TextoCriterio(const Criterios& c)
{
    // Each criterion contributes one of its two texts, so a false one is named as well: the
    // heading starts "Listado de SOLICITUDES PAC,AGROAMBIENTAL," when the first two are set.
    const auto t = [](bool si, const char* con, const char* sin) { return QString::fromUtf8(si ? con : sin); };
    return QStringLiteral("Listado de SOLICITUDES ") +
           QStringList{t(c.pac, "PAC", "NO PAC"),
                       t(c.amb, "AGROAMBIENTAL", "NO AGROAMBIENTAL"),
                       t(c.pagoUnico, "CON PAGO UNICO", "SIN PAGO UNICO"),
                       t(c.superficie, "CON SUPERFICIES", "SIN SUPERFICIES"),
                       t(c.ganaderia, "CON GANADERIA", "SIN GANADERIA"),
                       t(c.ic, "CON Ayuda ZMZD", "SIN Ayuda ZMZD")}
               .join(QLatin1Char(','));
}

// Returns positions in the list, in ascending order, as subconjunto and Importar expect them. The
// criteria read fields of the list of file numbers, so they must not be given for a list of
// sheets; without criteria every row passes.
QList<int> Filtra(const ListaRespuesta& lista, const std::optional<Criterios>& criterios)
{
    QList<int> out;
    for (int f = 0; f < lista.filas; ++f) {
        if (criterios) {
            // A false criterion asks for a false flag and does not mean "either". With superficie
            // true and ganaderia false, a row marked for both is left out.
            const auto es = [&](int campo, bool quiere) { return lista.valor(f, campo).toBool() == quiere; };
            if (!es(kExpSuperficie, criterios->superficie) || !es(kExpGanaderia, criterios->ganaderia) ||
                !es(kExpIC, criterios->ic) || !es(kExpPAC, criterios->pac) || !es(kExpPagoUnico, criterios->pagoUnico))
                continue;
        }
        out << f;
    }
    return out;
}

QString TextoFilas(Respuesta tipo, int filas)
{
    if (tipo == Respuesta::Expedientes)
        return SpanishText::count(filas, QStringLiteral("solicitud"), QStringLiteral("Solicitudes"));
    return SpanishText::count(filas, QStringLiteral("ficha"), QStringLiteral("Fichas"));
}

QString PreguntaImportar(Respuesta tipo, int n)
{
    if (tipo == Respuesta::Expedientes)
        return SpanishText::selected(n, QStringLiteral("solicitud"), QStringLiteral("solicitudes")) +
               QStringLiteral(" para importar número de expediente y fecha de entrada");
    return SpanishText::selected(n, QStringLiteral("ficha"), QStringLiteral("fichas")) +
           QStringLiteral(" para importar fecha de registro");
}

QString FinImportar(Respuesta tipo)
{
    return tipo == Respuesta::Expedientes
               ? QStringLiteral("Proceso de importación de nº de expediente y fecha de registro finalizado")
               : QStringLiteral("Proceso de importación de fecha de registro finalizado");
}

// The result tells how far the run got: confirmada is set once the user accepts, terminada only
// after the last row, and listado holds the rows that went through. Each row has a transaction of
// its own, so an error does not undo the rows before it.
ResultadoRespuesta Importar(Respuesta tipo, ServiciosRespuesta& s, const ListaRespuesta& l, const QList<int>& seleccion)
{
    ResultadoRespuesta r;
    if (seleccion.isEmpty() || l.filas == 0) return r;
    const bool exp = tipo == Respuesta::Expedientes;
    // The question gives the number of selected rows, and any answer other than accepting leaves
    // before the database is touched.
    if (s.prompter.ask(PreguntaImportar(tipo, int(seleccion.size())), Buttons::OkCancel, Answer::Ok,
                       Icon::Information) != Answer::Ok)
        return r;
    r.confirmada = true;
    // Only the first column's name changes with the kind. The values appended below must keep this
    // order, and ImprimeListado finds the remittance by its column name.
    r.listado =
        ReportRows({exp ? QStringLiteral("Expediente") : QStringLiteral("ID_Reg"), QStringLiteral("CifNif"),
                    QStringLiteral("Nombre"), QStringLiteral("DC"), QStringLiteral("Ixen"), QStringLiteral("Remesa")},
                   {});
    s.progreso.setRange(0, int(seleccion.size()));
    s.progreso.setValue(0);
    s.progreso.setText(QString());
    // An error stops the run at its row: told, then what was imported before it and that the rest was not.
    const auto detiene = [&](Error e) {
        s.prompter.reportError(e.at(ventanaRespuesta(tipo), QStringLiteral("Importar")));
        s.prompter.message(ImportFile::MensajeImportacionDetenida(r.listado.size(), int(seleccion.size())),
                           Icon::Warning);
        return r;
    };
    int hechas = 0;
    for (int f : seleccion) {
        const QString cif = l.valor(f, exp ? kExpCifNif : kFicCifNif).toString();
        const QString nombre = l.valor(f, exp ? kExpSolicitante : kFicSolicitante).toString();
        Error e;
        // The applicant is looked up again because the list was loaded earlier. One no longer
        // there is passed over and only moves the progress on.
        const bool existe = s.datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {cif}, e);
        if (e) return detiene(e);
        if (!existe) {
            s.progreso.setValue(++hechas);
            continue;
        }
        // Three outcomes: a failure stops the run, a lock not taken skips this row only, and a
        // lock taken lets it be written. A skipped row is not listed.
        BloqueoSolicitante bloqueo(s.datos, s.prompter, cif, PreguntaBloqueadoPorOtro(cif, nombre));
        // Every row after it would fail alike: the run stops as on any error.
        if (bloqueo.fallo()) return detiene(bloqueo.fallo());
        if (bloqueo.tomado()) {
            s.progreso.setText(cif + QLatin1Char(' ') + nombre + QStringLiteral(" ..."));
            // The target is looked for afresh for every row, with no transaction open while the dialog asks.
            RowList candidatos;
            if (exp) {
                // A control code that is not a number leaves no candidates and so no target, but
                // the applicant's file number is still written.
                if (const auto dc = dcNumerico(l.valor(f, kExpDC).toString()))
                    candidatos =
                        s.datos.LeerLista(QStringLiteral("SELECT FDE2CODSOL FROM D00DE2 WHERE FDE2CIFNIF = ? AND "
                                                         "FDE2DC = ? AND FDE2ESTPAC IN (?, ?) ORDER BY FDE2CODSOL"),
                                          {cif, *dc, int(Funciones::EstadoSolicitud::RemesadaDisco),
                                           int(Funciones::EstadoSolicitud::RemesadaTelematica)},
                                          e);
            } else {
                // All of the applicant's sheets are candidates here: one alone is taken directly,
                // and several go to the dialog.
                candidatos = s.datos.LeerLista(
                    QStringLiteral("SELECT FFICNUMERO FROM D00FIC WHERE FFICCIFNIF = ? ORDER BY FFICNUMERO"), {cif}, e);
            }
            if (!e) {
                const int objetivo =
                    destino(s, cif + QLatin1Char(' ') + Funciones::ValorSQL(nombre), numeros(candidatos));
                // The writes of a row touch two tables, and one transaction holds them together.
                e = s.datos.EnTransaccion([&] {
                    return exp ? escribeExpediente(s.datos, l, f, cif, objetivo)
                               : escribeFicha(s.datos, l, f, cif, objetivo);
                });
            }
            // Released before any error is told, so the applicant does not stay locked while a
            // message waits for the user.
            bloqueo.suelta();
            if (e) return detiene(e);
            // Listed once written: the certificate lists what the database holds.
            const QString remesa = l.valor(f, exp ? kExpRemesa : kFicRemesa).toString();
            r.listado.append(
                {exp ? QVariant(QString::number(l.valor(f, kExpExpediente).toLongLong())) : l.valor(f, kFicIdReg), cif,
                 nombre, l.valor(f, exp ? kExpDC : kFicDC), l.valor(f, exp ? kExpNumSolIxen : kFicNumIxen), remesa});
            // Each remittance's certificate is headed by its own number, registration and date.
            if (std::none_of(r.cabeceras.begin(), r.cabeceras.end(),
                             [&](const Remesar::DatosCertificado& c) { return c.remesa == remesa; })) {
                // The first row of a remittance supplies its heading, and the later ones add none:
                // rows of remittances 12, 12 and 15 give two headings, in that order.
                Remesar::DatosCertificado c;
                c.remesa = remesa;
                c.registro = l.valor(f, exp ? kExpIdReg : kFicIdReg).toString();
                // The sheets' file carries no time, so its date is taken at midnight.
                c.fecha =
                    exp ? l.valor(f, kExpFecha).toDateTime() : QDateTime(l.valor(f, kFicFecha).toDate(), QTime(0, 0));
                r.cabeceras << c;
            }
        }
        // Rows skipped for a lock count as well, so the bar reaches its end in a completed run.
        s.progreso.setValue(++hechas);
    }
    r.terminada = true;
    s.prompter.message(FinImportar(tipo), Icon::Information);
    return r;
}

void ImprimeListado(Respuesta tipo, cClaseDatosADO& datos, Prompter& prompter, ReportSink& sink,
                    const ResultadoRespuesta& r, const QDate& hoy)
{
    // Previews one report per heading, each with just the rows of its remittance. Importar makes a
    // heading for every remittance it lists, so no row is left without a certificate.
    const int remesa = r.listado.column(QStringLiteral("Remesa"));
    for (qsizetype i = 0; i < r.cabeceras.size(); ++i) {
        const Remesar::DatosCertificado& cabecera = r.cabeceras[i];
        ReportRows filas(r.listado.columns(), {});
        for (int f = 0; f < r.listado.size(); ++f) {
            if (r.listado.value(f, remesa).toString() != cabecera.remesa) continue;
            QVariantList fila;
            for (int c = 0; c < r.listado.columns().size(); ++c) fila << r.listado.value(f, c);
            filas.append(fila);
        }
        std::unique_ptr<rptListadoCertificadoRemesa> informe;
        if (tipo == Respuesta::Expedientes)
            informe = std::make_unique<rptListadoCertificadoRemesa>(datos);
        else
            informe = std::make_unique<rptListadoCertificadoFicha>(datos);
        informe->rsDatosRem(std::move(filas));
        // The heading is copied because the result is read-only here and today's date has to be
        // added.
        Remesar::DatosCertificado d = cabecera;
        d.hoy = hoy;
        // An error ends the printing at this certificate; those already previewed remain.
        if (Error e = Remesar::RellenaCertificado(*informe, datos, d)) {
            prompter.reportError(e.at(ventanaRespuesta(tipo), QStringLiteral("Importar")));
            return;
        }
        // A single certificate is given no caption of its own, while several are told apart by
        // number and place, as in "(2 de 3)".
        sink.preview(*informe, r.cabeceras.size() == 1
                                   ? QString()
                                   : QStringLiteral("Certificado de envío de la remesa %1 (%2 de %3)")
                                         .arg(cabecera.remesa)
                                         .arg(i + 1)
                                         .arg(r.cabeceras.size()));
    }
}

}  // namespace Incidencias
