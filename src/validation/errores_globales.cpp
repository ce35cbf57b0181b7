/*
 * Compares the areas declared on application lines with SIGPAC and cadastral areas, and turns the
 * findings into result rows and display texts. Comprobacion::ejecuta is the frame: it shows the
 * window, runs the query, hands the rows to the subclass's recorre and settles the outcome.
 * Findings are stored as a header row followed by detail or location rows, told apart by which
 * fields are filled, and the LineasError functions depend on that. Checks 204 and 313 group
 * neighbouring rows, so they need the query to return the lines of one place together; 310
 * accumulates by key.
 */
#include "validation/errores_globales.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/sigpac.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"
#include "validation/controles_arables.h"
#include "validation/recorrido.h"

namespace Validacion {

namespace {

// A plain int would be ambiguous between these two overloads, which is why callers cast to qint64.
// Parcel numbers and areas are double and go through this one.
QString numeroErrores(double v) { return SpanishText::number(v); }
QString numeroErrores(qint64 v) { return SpanishText::number(qlonglong(v)); }

}  // namespace

// Pads to 77 characters and does not cut a longer name. The parts are trimmed but an empty one
// keeps its separator: "A", "" and "B" give "A  B" with two spaces.
QString NombreErrores(const QString& nombre, const QString& apellido1, const QString& apellido2)
{
    const QString junto =
        (nombre.trimmed() + QLatin1Char(' ') + apellido1.trimmed() + QLatin1Char(' ') + apellido2.trimmed()).trimmed();
    return junto.leftJustified(77, QLatin1Char(' '));
}

QString DetalleError204(const FilaErrorGlobal& f)
{
    return f.CifNif + QLatin1Char(' ') + f.Nombre + QStringLiteral(" Solicitud:") + numeroErrores(qint64(f.Solicitud)) +
           QStringLiteral(" Impreso:") + f.Impreso + QStringLiteral(" Nº PA:") + numeroErrores(qint64(f.NumParcela)) +
           QStringLiteral(" Subpar:") + numeroErrores(qint64(f.SubParcela)) + QStringLiteral(" Sup:") +
           numeroErrores(f.SupCat);
}

// In a header row SupCat is the area chosen for the whole enclosure, while in a detail row it is
// the line's own cadastral area.
QString CabeceraError204(const FilaErrorGlobal& f, bool conSuperficie)
{
    QString t = f.NomErr + QStringLiteral(" Prov:") + f.Provincia + QStringLiteral(" Mun:") + f.Municipio +
                QStringLiteral(" Pol:") + numeroErrores(qint64(f.Poligono)) + QStringLiteral(" Parc:") +
                numeroErrores(f.Parcela) + QStringLiteral(" Rec:") + numeroErrores(qint64(f.Recinto));
    if (conSuperficie) t += QStringLiteral(" Sup:") + numeroErrores(f.SupCat);
    return t;
}

QString CabeceraError310(const FilaErrorGlobal& f)
{
    return f.NomErr + QLatin1Char(' ') + f.CifNif + QLatin1Char(' ') + f.Nombre + QStringLiteral(" Solicitud:") +
           numeroErrores(qint64(f.Solicitud));
}

// The flag `nombresLargos` switches the location labels only; the two area labels stay the same.
// Rows of 313 carry enclosure 0, so `conRecinto` lets the caller leave it out.
QString UbicacionError310(const FilaErrorGlobal& f, bool conRecinto, bool nombresLargos)
{
    const auto rotulo = [&](const char* corto, const char* largo) {
        return QLatin1Char(' ') + QLatin1String(nombresLargos ? largo : corto) + QLatin1Char(':');
    };
    QString t = rotulo("Prov", "Provincia") + f.Provincia + rotulo("Mun", "Municipio") + f.Municipio +
                rotulo("Pol", "Poligono") + numeroErrores(qint64(f.Poligono)) + rotulo("Parc", "Parcela") +
                numeroErrores(f.Parcela);
    if (conRecinto) t += rotulo("Rec", "Recinto") + numeroErrores(qint64(f.Recinto));
    return t + QStringLiteral(" Sup Eleg:") + numeroErrores(f.SupEleg) + QStringLiteral(" Sup Semb:") +
           numeroErrores(f.SupSem);
}

// Gives one line for each row, in the same order. Detail lines have an empty code, and a 900
// header omits the area because its lines disagree about it.
QList<LineaErrores> LineasError204(const ResultadoErrores& r)
{
    QList<LineaErrores> lineas;
    lineas.reserve(r.size());
    for (const FilaErrorGlobal& f : r) {
        // A row without a form is a header row.
        if (f.Impreso.trimmed().isEmpty())
            lineas.append({numeroErrores(f.CodErr), CabeceraError204(f, f.CodErr != 900)});
        else
            lineas.append({QString(), DetalleError204(f)});
    }
    return lineas;
}

// Merges consecutive findings of one CifNif under one header: three findings in a row give one
// header line and three locations. Only the last applicant is remembered, so the order A, A, B, A
// gives three headers. A row with neither a usable header nor a province is dropped.
QList<LineaErrores> LineasError310(const ResultadoErrores& r, bool conRecinto)
{
    QList<LineaErrores> lineas;
    QString ultimo;
    for (const FilaErrorGlobal& f : r) {
        if (!f.CifNif.trimmed().isEmpty() && f.CodErr > 0) {
            // Later findings of the applicant last shown go under its header line.
            if (f.CifNif == ultimo) continue;
            ultimo = f.CifNif;
            lineas.append({numeroErrores(f.CodErr), CabeceraError310(f)});
        } else if (!f.Provincia.isEmpty()) {
            lineas.append({QString(), UbicacionError310(f, conRecinto, false)});
        }
    }
    return lineas;
}

}  // namespace Validacion

namespace {

using Validacion::FilaErrorGlobal;
using Validacion::ResultadoErrores;

// Columns of the line queries, looked up once.
struct ColumnasLineas {
    int cif, sol, apell1, apell2, nombre, numImp, numPa, numPac, prd, prv, mun, pol, par, rec, sem, cat, lin, pascom;
    explicit ColumnasLineas(const RowList& l)
    {
        const auto c = [&](const char* n) { return l.columnIndex(QLatin1String(n)); };
        cif = c("FPAGCIFNIF");
        sol = c("FPAGCODSOL");
        apell1 = c("FSOLAPELL1");
        apell2 = c("FSOLAPELL2");
        nombre = c("FSOLNOMBRE");
        numImp = c("FPAGNUMIMP");
        numPa = c("FPAGNUMPA");
        numPac = c("FPACNUMPAC");
        prd = c("FPAGCODPRD");
        prv = c("FPACCODPRV");
        mun = c("FPACCODMUN");
        pol = c("FPACPOLIGO");
        par = c("FPACPARCE");
        rec = c("FPACRECINT");
        sem = c("FPACSUPSEM");
        cat = c("FPCASUPCAT");
        lin = c("FPAGLINAYU");
        pascom = c("FPAGPASCOM");
    }
};

// One line of the queries in the program's types.
struct LineaDeclarada {
    QString cif;
    int sol = 0;
    QString nombre;
    int numImp = 0, numPa = 0, numPac = 0;
    QString cultivo, lineas;
    // Only the five location fields are filled; the rest keep their defaults.
    Validacion::FilaErrorGlobal lugar;  // Provincia ... Recinto
    double sembrada = 0, catastral = 0;
    bool pastoComunal = false;
};

// Converts row `i` into a LineaDeclarada, so that the checks never handle raw column values.
LineaDeclarada leeLinea(const RowList& l, const ColumnasLineas& c, int i)
{
    const auto txt = [&](int col) { return Values::asText(l.value(i, col)); };
    const auto ent = [&](int col) { return int(Values::asInteger(l.value(i, col))); };
    LineaDeclarada d;
    d.cif = txt(c.cif);
    d.sol = ent(c.sol);
    d.nombre = Validacion::NombreErrores(txt(c.nombre), txt(c.apell1), txt(c.apell2));
    d.numImp = ent(c.numImp);
    d.numPa = ent(c.numPa);
    d.numPac = ent(c.numPac);
    d.cultivo = txt(c.prd);
    d.lineas = txt(c.lin);
    d.lugar.Provincia = txt(c.prv);
    d.lugar.Municipio = txt(c.mun);
    d.lugar.Poligono = ent(c.pol);
    d.lugar.Parcela = Values::asNumber(l.value(i, c.par));
    d.lugar.Recinto = ent(c.rec);
    d.sembrada = Values::asNumber(l.value(i, c.sem));
    d.catastral = Values::asNumber(l.value(i, c.cat));
    // This column may be missing from the query, and then the line counts as not being communal
    // pasture.
    d.pastoComunal = c.pascom >= 0 && Values::asFlag(l.value(i, c.pascom));
    return d;
}

// The separators keep "1" + "23" apart from "12" + "3". Fifteen digits keep large parcel numbers
// distinct: with the default six, 1234567 and 1234568 would both become 1.23457e+06 and share a
// key.
QString claveLugar(const FilaErrorGlobal& f, bool conRecinto)
{
    QString k = f.Provincia + QLatin1Char('|') + f.Municipio + QLatin1Char('|') + QString::number(f.Poligono) +
                QLatin1Char('|') + QString::number(f.Parcela, 'g', 15);
    if (conRecinto) k += QLatin1Char('|') + QString::number(f.Recinto);
    return k;
}

QString claveSolicitud(const QString& cif, int sol) { return cif + QLatin1Char('|') + QString::number(sol); }

// The lines of one application on one parcel or enclosure share this key.
QString claveLineaLugar(const LineaDeclarada& d, bool conRecinto)
{
    return claveSolicitud(d.cif, d.sol) + QLatin1Char('|') + claveLugar(d.lugar, conRecinto);
}

// A line of 310 and 313: arable aid line A on an arable crop.
bool lineaContada(const LineaDeclarada& d)
{
    // The aid lines are letters in one text, so A counts wherever it stands in it.
    return d.lineas.contains(QLatin1Char('A')) && ResumenSuperficies::CultivoArable(d.cultivo);
}

// The frame the three checks share: progress window, result rows, cancel and the closing message.
class Comprobacion {
public:
    Comprobacion(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, Prompter& prompter, ProgressWindow& ventana,
                 ResultadoErrores& resultado, qint64 codigo)
        : datos_(datos), sigpac_(sigpac), prompter_(prompter), ventana_(ventana), resultado_(resultado), codigo_(codigo)
    {
    }
    virtual ~Comprobacion() = default;

    // Returns true only when there are findings to show. False covers a missing SIGPAC, an error,
    // a cancelled run and a run without findings, and the user has been told which before it
    // returns.
    bool ejecuta()
    {
        const QString modulo = QStringLiteral("Error%1").arg(codigo_);
        // Check 204 can fall back on the declared cadastral areas; the other two dereference
        // `sigpac_` without testing it and rely on this exit.
        if (codigo_ != 204 && !sigpac_) {
            prompter_.message(Validacion::kSigpacNoDisponible, Icon::Information);
            return false;
        }
        progreso_ =
            &ventana_.Muestra(QStringLiteral("Error %1").arg(codigo_), QStringLiteral("Cargando parcelas..."), true);
        grupo_ = 0;
        // Set by pintaError, so that a run without findings can be told from one with results.
        hay_ = false;
        cancelado_ = false;
        resultado_.clear();
        Error e;
        const RowList l =
            datos_.EjecutaQuery(codigo_ == 204 ? QStringLiteral("[Error 204]") : QStringLiteral("[Error 310]"), e);
        if (!e) {
            // With no rows the range is still 0 to 1, never an empty one.
            progreso_->setRange(0, std::max(1, l.rowCount()));
            progreso_->setValue(0);
            e = recorre(l);
        }
        // The window is hidden before the outcome is examined, so every message below appears
        // without it.
        ventana_.Oculta();
        progreso_ = nullptr;
        // A failed or cancelled run leaves no partial rows behind. The error is tested first and
        // wins over a cancellation.
        if (e) {
            resultado_.clear();
            prompter_.reportError(e.at(modulo, QStringLiteral("Control") + modulo));
            return false;
        }
        if (cancelado_) {
            resultado_.clear();
            prompter_.message(Validacion::kProcesoCancelado, Icon::Warning);
            return false;
        }
        if (hay_) return true;
        prompter_.message(Validacion::kSinErrores, Icon::Information);
        return false;
    }

protected:
    // Walks the rows and adds the findings. A cancelled walk returns no error: it is recognised by
    // `cancelado_`, which cancela sets.
    virtual Error recorre(const RowList& l) = 0;

    // Tested before each group; the label shows where the check is.
    bool cancela(const LineaDeclarada& d)
    {
        if (progreso_->cancelled()) {
            cancelado_ = true;
            return true;
        }
        const FilaErrorGlobal& u = d.lugar;
        progreso_->setText(d.cif + QStringLiteral(": ") + u.Provincia + QLatin1Char(',') + u.Municipio +
                           QLatin1Char(',') + QString::number(u.Poligono) + QLatin1Char(',') +
                           SpanishText::number(u.Parcela) + QLatin1Char(',') + QString::number(u.Recinto));
        return false;
    }

    // The group number grows with each header row (a code above 0, or -1).
    void inserta(FilaErrorGlobal f)
    {
        // Rows without a code keep the number of the header before them: a header takes 1, its
        // details stay at 1, and the next header takes 2. Details must therefore be inserted
        // straight after their own header.
        if (f.CodErr > 0 || f.CodErr == -1) ++grupo_;
        f.Grupo = grupo_;
        resultado_.append(std::move(f));
    }

    // "name. " of the catalogue, or the check's own text when the catalogue lacks the finding. A failed read is
    // shown as the row writer's and the row keeps the check's own text, so the check goes on.
    QString texto(qint64 codigo, int subcodigo, const QString& propio, Error& e)
    {
        // The catalogue is read once for each code and subcode. A finding it lacks is remembered
        // too, with the check's own text.
        const QString k = QString::number(codigo) + QLatin1Char('/') + QString::number(subcodigo);
        const auto it = textos_.constFind(k);
        if (it != textos_.cend()) return *it;
        QString t = propio;
        const QString m = QStringLiteral("M00ERR");
        Error lectura;
        if (datos_.LeerFila(m, QStringLiteral("FERRCODERR = ? AND FERRSUBCOD = ?"), {codigo, subcodigo}, lectura))
            t = Values::asText(datos_.Campo(m, QStringLiteral("FERRNOMBRE"))) + QStringLiteral(". ");
        // A failed read is not stored, so the next finding with this code tries again. The
        // caller's error is left empty, and its test after the call lets the row be written.
        if (lectura) {
            prompter_.reportError(lectura.at(QStringLiteral("Error%1").arg(codigo_), QStringLiteral("Pinta_Error")));
            e = {};
            return propio;
        }
        textos_.insert(k, t);
        return t;
    }

    // Findings of 310 and 313: the applicant's header row and the location row.
    Error pintaError(qint64 codigo, double elegible, const FilaErrorGlobal& lugar, const LineaDeclarada& d,
                     double declarada)
    {
        Error e;
        FilaErrorGlobal h;
        h.CodErr = codigo;
        h.NomErr = texto(codigo, 0, {}, e);
        if (e) return e;
        h.CifNif = d.cif;
        h.Nombre = d.nombre;
        h.Solicitud = d.sol;
        hay_ = true;
        inserta(h);
        // The location goes in a second row without CifNif or code; LineasError310 takes that as a
        // location line and inserta keeps it in the header's group.
        FilaErrorGlobal u;
        u.Provincia = lugar.Provincia;
        u.Municipio = lugar.Municipio;
        u.Poligono = lugar.Poligono;
        u.Parcela = lugar.Parcela;
        // Check 313 works on whole parcels, so no single enclosure applies.
        u.Recinto = codigo == 313 ? 0 : lugar.Recinto;
        u.SupEleg = elegible;
        u.SupSem = declarada;
        inserta(u);
        return {};
    }

    cClaseDatosADO& datos_;
    // May be null in check 204 only, as ejecuta stops the others first.
    cClaseDatosDAO* sigpac_;
    Prompter& prompter_;
    ProgressWindow& ventana_;
    // Points to the window's sink between Muestra and Oculta and is null outside that span, so the
    // helpers that use it work only during recorre.
    ProgressSink* progreso_ = nullptr;
    ResultadoErrores& resultado_;
    qint64 codigo_;
    double grupo_ = 0;
    bool hay_ = false;
    bool cancelado_ = false;
    QHash<QString, QString> textos_;
};

// Gathers the neighbouring lines of one enclosure, whoever declared them, and checks them
// together.
class Comprobacion204 : public Comprobacion {
public:
    using Comprobacion::Comprobacion;

protected:
    Error recorre(const RowList& l) override
    {
        const ColumnasLineas c(l);
        const int n = l.rowCount();
        QList<LineaDeclarada> recinto;
        // The first row of the next enclosure, already read: the row that ends one group starts
        // the following one without being read twice.
        std::optional<LineaDeclarada> siguiente;
        if (n > 0) siguiente = leeLinea(l, c, 0);
        // Next unread row. For enclosures A, A, B the first group takes rows 0 and 1, row 2 is set
        // aside with i = 3, and the second round handles B alone and ends.
        int i = 1;
        while (siguiente) {
            if (cancela(*siguiente)) return {};
            recinto = {std::move(*siguiente)};
            // A moved-from optional still holds a value, so without this reset the loop would not
            // end after the last group.
            siguiente.reset();
            progreso_->setValue(i);
            const QString k = claveLugar(recinto.first().lugar, true);
            for (; i < n; ++i) {
                LineaDeclarada d = leeLinea(l, c, i);
                if (claveLugar(d.lugar, true) != k) {
                    siguiente = std::move(d);
                    ++i;
                    break;
                }
                recinto.append(std::move(d));
                progreso_->setValue(i + 1);
            }
            if (Error e = compruebaRecinto(recinto)) return e;
        }
        return {};
    }

private:
    // Tells whether the application has FDE1COMREM set; without a D00DE1 row the answer is false.
    // Answers are kept by application, except after a failed read. The field is read only once
    // LeerFila has loaded the row.
    bool complementaria(const QString& cif, int sol, Error& e)
    {
        const QString k = claveSolicitud(cif, sol);
        const auto it = complementarias_.constFind(k);
        if (it != complementarias_.cend()) return *it;
        const QString t = QStringLiteral("D00DE1");
        const bool si = datos_.LeerFila(t, QStringLiteral("FDE1CIFNIF = ? AND FDE1CODSOL = ?"), {cif, sol}, e) &&
                        Values::asFlag(datos_.Campo(t, QStringLiteral("FDE1COMREM")));
        if (!e) complementarias_.insert(k, si);
        return si;
    }

    // The header row at the location, then a detail row for each line of the enclosure.
    Error pintaError(qint64 codigo, int subcodigo, const QString& propio, const FilaErrorGlobal& lugar,
                     double catastral, const QList<LineaDeclarada>& lineas)
    {
        Error e;
        FilaErrorGlobal h;
        h.CodErr = codigo;
        h.SubErr = subcodigo;
        h.NomErr = texto(codigo, subcodigo, propio, e);
        if (e) return e;
        h.Provincia = lugar.Provincia;
        h.Municipio = lugar.Municipio;
        h.Poligono = lugar.Poligono;
        h.Parcela = lugar.Parcela;
        h.Recinto = lugar.Recinto;
        h.SupCat = catastral;
        hay_ = true;
        inserta(h);
        // Every line of the enclosure is listed, including those that agree with each other, so
        // the header can be compared with all it was worked out from.
        for (const LineaDeclarada& d : lineas) inserta(detalle(d));
        return {};
    }

    // Impreso is what marks the row as a detail for LineasError204; the code stays unset so that
    // inserta does not open a new group.
    static FilaErrorGlobal detalle(const LineaDeclarada& d)
    {
        FilaErrorGlobal f;
        f.CifNif = d.cif;
        f.Nombre = d.nombre;
        f.Solicitud = d.sol;
        f.Impreso = Funciones::TipoImpreso(d.numImp, false);
        f.NumParcela = d.numPa;
        f.SubParcela = d.numPac;
        f.SupCat = d.catastral;
        return f;
    }

    // Needs at least one line, since the first supplies the location, the reference cadastral area
    // and the application looked up in D00DE1. If that application is flagged there, the group
    // skips the 900 check and the declared-area checks, but not 206 or the search for missing
    // enclosures.
    Error compruebaRecinto(const QList<LineaDeclarada>& lineas)
    {
        Error e;
        const LineaDeclarada& primera = lineas.first();
        const bool comp = complementaria(primera.cif, primera.sol, e);
        if (e) return e;
        const double primeraCat = primera.catastral;
        // Stays at the first line's area unless a differing line lowers it.
        double menorCat = primeraCat, declarada = 0;
        bool compartido = false, exento = true, variasCat = false;
        for (const LineaDeclarada& d : lineas) {
            if (!comp && d.catastral != primeraCat) {
                menorCat = std::min(menorCat, d.catastral);
                // The 900 header is written once, with the first line as its detail, and each
                // differing line follows. Areas 2.0, 2.0, 1.5 and 1.8 list the first, third and
                // fourth lines and leave menorCat at 1.5.
                if (!variasCat) {
                    variasCat = true;
                    FilaErrorGlobal lugar = primera.lugar;
                    if ((e = pintaError(900, 0, Validacion::kVariasSuperficies, lugar, 0, {primera}))) return e;
                }
                inserta(detalle(d));
            }
            if (!comp) declarada += d.sembrada;
            // Shared means declared by different applicants; two applications of the same CifNif
            // do not count.
            if (d.cif != primera.cif) compartido = true;
            // One line that is not communal pasture with aid line O is enough to lose the
            // exemption for the whole enclosure.
            if (!(d.pastoComunal && d.lineas.contains(QLatin1Char('O')))) exento = false;
        }
        const FilaErrorGlobal& r = primera.lugar;
        // Without SIGPAC the limit is the smallest cadastral area plus 0.01, and the pasture
        // exemption is not applied. Lines of 3.00 and 2.05 against 5.00 give 5.05 > 5.01, so 204
        // is raised with subcode 6 if shared and 7 if not.
        if (!sigpac_) {
            if (!comp && declarada > menorCat + 0.01)
                return pintaError(204, compartido ? 6 : 7, {}, r, menorCat, lineas);
            return {};
        }
        Funciones::RecintoSigpac s;
        if (Funciones::LeeRecintoSigpac(*sigpac_, r.Provincia, r.Municipio, r.Poligono, qint64(r.Parcela), r.Recinto, s,
                                        e)) {
            // The declared sum is tested against the rounded SIGPAC area, though the header row
            // shows menorCat. The code is 204 for a shared enclosure and 214 for a single
            // applicant. The walk then goes on to 206, so one enclosure can produce both findings.
            const double superficie = Funciones::Redondea(s.supTot, 2);
            if (!comp && !exento && declarada > superficie + 0.001 &&
                (e = pintaError(compartido ? 204 : 214, 0, {}, r, menorCat, lineas)))
                return e;
            // Only the first line's cadastral area is compared, with a margin of 0.1: against a
            // SIGPAC area of 5.00, 5.05 passes and 5.20 raises 206.
            if (std::abs(primeraCat - superficie) > 0.1) return pintaError(206, 0, {}, r, menorCat, lineas);
            return {};
        }
        // A false result means either a failed read or an enclosure that was not found; only the
        // second goes on to the search below.
        if (e) return e;
        const ResumenSuperficies::RecintoRef ref{r.Provincia, r.Municipio, r.Poligono, qint64(r.Parcela), r.Recinto};
        ResumenSuperficies::RecintoRef falta;
        // A code of 0 means there is nothing to report. Otherwise `falta` supplies the parcel and
        // enclosure for the header, while province, municipality and polygon stay those of the
        // line.
        const long codigo = ResumenSuperficies::FaltaEnSigpac(*sigpac_, ref, falta, e);
        if (e || !codigo) return e;
        FilaErrorGlobal lugar = r;
        lugar.Parcela = double(falta.parcela);
        lugar.Recinto = int(falta.recinto);
        return pintaError(codigo, 0, {}, lugar, menorCat, lineas);
    }

    QHash<QString, bool> complementarias_;
};

// The eligible "TA" area of SIGPAC enclosures in hectares, as the checks round it.
double elegibleTA(const Funciones::RecintoSigpac& s) { return Funciones::Redondea(s.supEle, 2); }

// Checks line by line, so the lines of an enclosure need not be neighbours, and each line over the
// limit gives its own finding.
class Comprobacion310 : public Comprobacion {
public:
    using Comprobacion::Comprobacion;

protected:
    Error recorre(const RowList& l) override
    {
        const ColumnasLineas c(l);
        for (int i = 0; i < l.rowCount(); ++i) {
            const LineaDeclarada d = leeLinea(l, c, i);
            if (cancela(d)) return {};
            progreso_->setValue(i + 1);
            if (!lineaContada(d)) continue;
            const QString k = claveLineaLugar(d, true);
            // The reference stays valid through the iteration because nothing else is inserted
            // into this hash; elegibleRecinto fills a different one.
            double& acumulada = acumulado_[k];
            acumulada += d.sembrada;
            Error e;
            const std::optional<double> elegible = elegibleRecinto(d.lugar, e);
            if (e) return e;
            if (!elegible) continue;
            const double limite = *elegible + 0.001;
            // The line's own area is tested before the running sum. With 2.00 eligible, lines of
            // 1.50 and 1.00 pass and then fail at 2.50, and a third of 0.20 fails again at 2.70. A
            // line of 2.50 is reported with 2.50, even when the sum is higher.
            if (d.sembrada > limite)
                e = pintaError(310, *elegible, d.lugar, d, d.sembrada);
            else if (acumulada > limite)
                e = pintaError(310, *elegible, d.lugar, d, acumulada);
            if (e) return e;
        }
        return {};
    }

private:
    // The eligible area of an enclosure of use "TA"; nothing for another use or an enclosure SIGPAC lacks.
    std::optional<double> elegibleRecinto(const FilaErrorGlobal& r, Error& e)
    {
        // The key leaves out the application, since the eligible area is the same for all of them.
        // "Nothing" is stored as well, so an enclosure that is absent or of another use is not
        // read again; a failed read is not stored.
        const QString k = claveLugar(r, true);
        const auto it = elegibles_.constFind(k);
        if (it != elegibles_.cend()) return *it;
        Funciones::RecintoSigpac s;
        std::optional<double> elegible;
        if (Funciones::LeeRecintoSigpac(*sigpac_, r.Provincia, r.Municipio, r.Poligono, qint64(r.Parcela), r.Recinto, s,
                                        e) &&
            s.codUso == QLatin1String("TA"))
            elegible = elegibleTA(s);
        if (!e) elegibles_.insert(k, elegible);
        return elegible;
    }

    // Sown area of the counted lines per application and enclosure.
    QHash<QString, double> acumulado_;
    // SIGPAC read once per enclosure.
    QHash<QString, std::optional<double>> elegibles_;
};

// Adds up the counted lines of one application on one parcel and compares them with the parcel's
// "TA" enclosures taken together, so an excess in one enclosure can be offset by room in another.
class Comprobacion313 : public Comprobacion {
public:
    using Comprobacion::Comprobacion;

protected:
    Error recorre(const RowList& l) override
    {
        const ColumnasLineas c(l);
        QString solicitudAnterior;
        // The inner loop moves `i`. It consumes at least the row read here, whose key equals `k`,
        // so each round advances.
        for (int i = 0; i < l.rowCount();) {
            const LineaDeclarada primera = leeLinea(l, c, i);
            const QString solicitud = claveSolicitud(primera.cif, primera.sol);
            // Cancelling is possible only where the application changes, not at each parcel.
            if (solicitud != solicitudAnterior) {
                solicitudAnterior = solicitud;
                if (cancela(primera)) return {};
            }
            const QString k = claveLineaLugar(primera, false);
            double declarada = 0;
            // Kept apart from the sum so that a parcel with no counted line skips the SIGPAC read,
            // while counted lines with a zero area still go through.
            bool contada = false;
            for (; i < l.rowCount(); ++i) {
                const LineaDeclarada d = leeLinea(l, c, i);
                if (claveLineaLugar(d, false) != k) break;
                progreso_->setValue(i + 1);
                if (!lineaContada(d)) continue;
                declarada += d.sembrada;
                contada = true;
            }
            if (!contada) continue;
            Error e;
            QList<Funciones::RecintoSigpac> recintos;
            const FilaErrorGlobal& p = primera.lugar;
            Funciones::RecintosParcelaSigpac(*sigpac_, p.Provincia, p.Municipio, p.Poligono, qint64(p.Parcela),
                                             recintos, e);
            if (e) return e;
            double elegible = 0;
            // A parcel without any "TA" enclosure is not reported here, rather than being measured
            // against an eligible area of 0.
            bool hayTA = false;
            for (const Funciones::RecintoSigpac& s : recintos)
                if (s.codUso == QLatin1String("TA")) {
                    // Each enclosure is rounded before adding: two of 1.004 count as 2.00, not
                    // 2.01.
                    elegible += elegibleTA(s);
                    hayTA = true;
                }
            // The 0.001 margin absorbs floating-point noise in the sums: with 2.00 eligible, a
            // declared 2.00 passes and 2.01 is reported.
            if (hayTA && declarada > elegible + 0.001 && (e = pintaError(313, elegible, p, primera, declarada)))
                return e;
        }
        return {};
    }
};

}  // namespace

namespace Error204 {
// The check object lives for this call alone, so its caches start empty and SIGPAC or catalogue
// changes are seen by the next run. A null `sigpac` is accepted here.
bool ControlError204(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, Prompter& prompter, ProgressWindow& ventana,
                     Validacion::ResultadoErrores& resultado)
{
    return Comprobacion204(datos, sigpac, prompter, ventana, resultado, 204).ejecuta();
}
}  // namespace Error204

namespace Error310 {
// A null `sigpac` ends in a message and false, before the window is shown or the query run.
bool ControlError310(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, Prompter& prompter, ProgressWindow& ventana,
                     Validacion::ResultadoErrores& resultado)
{
    return Comprobacion310(datos, sigpac, prompter, ventana, resultado, 310).ejecuta();
}
}  // namespace Error310

namespace Error313 {
// Uses the same line query as check 310 and needs SIGPAC in the same way.
bool ControlError313(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, Prompter& prompter, ProgressWindow& ventana,
                     Validacion::ResultadoErrores& resultado)
{
    return Comprobacion313(datos, sigpac, prompter, ventana, resultado, 313).ejecuta();
}
}  // namespace Error313
