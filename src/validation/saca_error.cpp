/*
 * Turns a finding into the one or two rows recorded for it. The finding's code selects a family,
 * and the family decides which of its generic numbers become form, parcel or location and how the
 * catalogue text is completed. SacaError is the general entry and passes failures to the run
 * instead of returning them. SacaErrorParcela goes through it as well, but first consults the
 * run's list of findings already raised, so that a parcel gets each code once.
 */
#include "validation/saca_error.h"

#include <QHash>

#include "shell/db/cclasedatosado.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

namespace {

// Running number of the findings; never reset while the program runs.
qint32 gNumeroError = 0;

// The whole part of a number with zeros before it up to `ancho` characters. arg() with a fill costs several times
// this; it is kept for a negative number, whose sign it writes before the zeros.
QString numeroRelleno(double n, int ancho)
{
    const qint64 v = static_cast<qint64>(n);
    if (v < 0) return QStringLiteral("%1").arg(v, ancho, 10, QLatin1Char('0'));
    // Pads but never cuts: at width 3, 7.9 gives "007" and 1234 stays "1234".
    return QString::number(v).rightJustified(ancho, QLatin1Char('0'));
}
QString numeroLlano(double n) { return QString::number(static_cast<qint64>(n)); }

// A row of the finding with what every row carries.
FilaError filaBase(Ejecucion& run, const Hallazgo& h, int orden)
{
    // Each row built takes a number of its own, so a finding with a continuation uses two in a
    // row, for instance 40 with order 0 and 41 with order 1.
    return FilaHallazgo(run.cifNif, run.solicitud, h.codigo, h.subcodigo, gNumeroError++, orden, QStringLiteral("S"));
}

void ubicacion(FilaError& f, const QString& prv, const QString& mun, double pol, double par, qint64 rec)
{
    f.provincia = prv;
    f.municipio = mun;
    f.poligono = pol;
    f.parcela = par;
    f.recinto = rec;
}

Error escribe(Ejecucion& run, const Hallazgo& h)
{
    Error e;
    // Code 31 is not recorded when this flag is set. The field is read for that code alone, as the
    // first condition stops the others.
    if (h.codigo == 31 && Values::asFlag(run.datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1MODIFI"), e)))
        return {};
    if (e) return e;

    QString texto;
    // Read before any row is built, so a failure here records nothing and uses up no number.
    if ((e = run.hallazgos.textoCatalogo(h.codigo, h.subcodigo, texto))) return e;

    // A code the table lacks (the tests find none in the catalogue) gets the catalogue text alone.
    const FamiliaHallazgo familia = FamiliaDe(h.codigo).value_or(FamiliaHallazgo::Otra);
    FilaError f = filaBase(run, h, 0);
    switch (familia) {
    case FamiliaHallazgo::A:
        f.impreso = static_cast<int>(h.n1);
        f.parcelaAgricola = static_cast<int>(h.n2);
        break;
    case FamiliaHallazgo::C:
        f.impreso = h.k2;
        f.parcelaAgricola = h.k1;
        ubicacion(f, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, h.n4, h.n5);
        break;
    case FamiliaHallazgo::D: ubicacion(f, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, 0, 0); break;
    case FamiliaHallazgo::E: ubicacion(f, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, h.n4, 0); break;
    // The one family with padded codes: province 6 and municipality 15 are written "06" and "015",
    // where the others write "6" and "15".
    case FamiliaHallazgo::F: ubicacion(f, numeroRelleno(h.n1, 2), numeroRelleno(h.n2, 3), h.n3, h.n4, h.n5); break;
    case FamiliaHallazgo::G:
        ubicacion(f, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, h.n4, h.n5);
        // Trimmed first, so that exactly one space separates the catalogue text from the
        // parenthesis.
        texto = texto.trimmed() + QStringLiteral(" (") + h.texto + QLatin1Char(')');
        break;
    case FamiliaHallazgo::H:
        ubicacion(f, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, h.n4, h.n5);
        texto = texto.trimmed() + QStringLiteral(" (Densidad: ") + h.texto + QStringLiteral(" árboles/ha)");
        break;
    case FamiliaHallazgo::I:
        f.impreso = h.k2;
        f.parcelaAgricola = h.k1;
        break;
    case FamiliaHallazgo::J: {
        const QString t2 = h.texto2 == QLatin1String("A") ? QStringLiteral("S13") : h.texto2;
        texto.replace(QStringLiteral("{0}"), h.texto)
            .replace(QStringLiteral("{1}"), t2)
            .replace(QStringLiteral("{2}"), h.texto3);
        break;
    }
    case FamiliaHallazgo::K:
        // The placeholders are filled from texto2 and texto3 here; texto itself is not used,
        // unlike in family J.
        texto.replace(QStringLiteral("{0}"), h.texto2).replace(QStringLiteral("{1}"), h.texto3);
        break;
    case FamiliaHallazgo::B:
    case FamiliaHallazgo::Otra: break;
    }
    f.texto = texto;
    QList<FilaError> filas{f};
    // Family B keeps the bare catalogue text in the first row and puts the location and the
    // finding's own text in a second one with order 1. Both are handed over in a single call.
    if (familia == FamiliaHallazgo::B) {
        FilaError continuacion = filaBase(run, h, 1);
        ubicacion(continuacion, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, h.n4, h.n5);
        continuacion.texto = h.texto;
        filas.append(continuacion);
    }
    run.hallazgos.anade(std::move(filas));
    return {};
}

}  // namespace

const std::vector<FamiliaCodigos>& FamiliasHallazgos()
{
    using F = FamiliaHallazgo;
    // A code should appear in one family only: FamiliaDe indexes the table with insert, so the
    // last family listed would win. Adding a code here is enough for escribe to treat it as its
    // family requires.
    static const std::vector<FamiliaCodigos> tabla = {
        {F::A, {101, 102, 105, 113, 130, 801, 7901}},
        {F::B, {264, 265, 3264}},
        {F::C, {106, 107, 108, 109, 110, 111, 112, 114, 127, 128, 129, 131, 317, 405, 847, 962, 963, 964, 1060}},
        {F::D, {202}},
        {F::E, {203}},
        {F::F, {204, 206, 208, 214, 226, 227, 310, 315, 810, 815, 816, 967, 968, 3100, 3102}},
        {F::G, {811, 812, 818, 819}},
        {F::H, {9600}},
        {F::I, {57, 115}},
        {F::J, {72000}},
        {F::K, {73000}},
        {F::Otra, {31, 266, 311, 312, 314, 961, 3015, 3025, 3026, 3027, 3030, 3031, 3032}},
        // Raised by other checks, which write their own rows (the applicant's, the application file's, the global
        // checks', the livestock and scheme forms', the area summary's, the print's), or by none any more.
        {F::Otra,
         {11,   17,   90,   104,  313,  848,  1001, 1015, 1017, 1020, 1159, 1224, 1400, 1401, 1402, 2101, 2433, 2436,
          2437, 2439, 2440, 2441, 2442, 2445, 4007, 4008, 4009, 5004, 5311, 6002, 7001, 7903, 7904, 7905, 7906, 72010}},
    };
    return tabla;
}

std::optional<FamiliaHallazgo> FamiliaDe(long codigo)
{
    // Built on the first call and kept, so the table is walked only once.
    static const QHash<long, FamiliaHallazgo> porCodigo = [] {
        QHash<long, FamiliaHallazgo> h;
        for (const FamiliaCodigos& f : FamiliasHallazgos())
            for (const long c : f.codigos) h.insert(c, f.familia);
        return h;
    }();
    const auto i = porCodigo.constFind(codigo);
    // An unlisted code is told apart from one listed under Otra; escribe then handles both alike.
    if (i == porCodigo.cend()) return std::nullopt;
    return *i;
}

void SacaError(Ejecucion& run, const Hallazgo& h)
{
    // The caller gets no sign of a failure, so the checks carry on with the next finding.
    if (Error e = escribe(run, h)) run.informa(e, QStringLiteral("SacaError"));
}

bool BuscarEnTablaErroresPAG(int impreso, int parcela, const QString& codigo, const TablaErroresPAG& lista)
{
    // A first entry with an empty code counts as an empty list, whatever follows it.
    if (lista.isEmpty() || lista.first().codigo.isEmpty()) return false;
    for (const ErrorPAG& e : lista)
        if (e.impreso == impreso && e.parcela == parcela && e.codigo == codigo) return true;
    return false;
}

void InsertarEnTablaErroresPAG(int impreso, int parcela, const QString& codigo, TablaErroresPAG& lista)
{
    // Takes over the blank first entry if there is one, so the list does not grow on that
    // insertion; after that, entries are appended. Duplicates are not looked for here, so callers
    // search first.
    if (!lista.isEmpty() && lista.first().codigo.isEmpty())
        lista.first() = {impreso, parcela, codigo};
    else
        lista.append({impreso, parcela, codigo});
}

// Returns true when the finding was raised now and false when the same form, parcel and code had
// been raised before.
bool SacaErrorParcela(Ejecucion& run, long codigo, int impreso, int parcela)
{
    const QString texto = QString::number(codigo);
    if (BuscarEnTablaErroresPAG(impreso, parcela, texto, run.erroresPAG)) return false;
    Hallazgo h;
    h.codigo = codigo;
    // Family A reads n1 as the form and n2 as the parcel. A code of family C, for example, would
    // write them as province and municipality instead.
    h.n1 = impreso;
    h.n2 = parcela;
    SacaError(run, h);
    // Noted even if SacaError failed to record the row, so the same finding is not tried again in
    // this run.
    InsertarEnTablaErroresPAG(impreso, parcela, texto, run.erroresPAG);
    return true;
}

}  // namespace ResumenSuperficies
