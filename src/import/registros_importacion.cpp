/*
 * Turns the lines of a remittance file into values the import can use, and finds and checks the
 * blocks they belong to. The writer's layouts are copied once into two tables with the kinds the
 * import wants. A line is looked up in one of them by its first three characters, and
 * LeeRegistroCon fills a LineaRemesa through it or gives the reason for refusing it. The accessors
 * that give values read what that call stored, so it must come first. The functions that take a
 * byte offset look again for a "*" line there before they read on.
 */
#include "import/registros_importacion.h"

#include <QDir>
#include <QHash>

#include "shell/text/cp1252.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/import_file.h"
#include "shell/text/interaction.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Importar {

namespace {

using FixedRecord::Kind;

// Fields that the import reads otherwise than the writer writes them: numbers the writer keeps as text or as a
// constant (the file number, the control code, the campaigns of the documents, the digits of a coordinate, the
// subrogated holders' file numbers, the tobacco and pulse numbers of DOC, the type of an integrated-production group), the
// entry date that DG0 and DG7 carry where the writer puts zeros, birth dates, and the I38 fields read by their
// leading digits.
struct LecturaCampo {
    const char* tipo;
    const char* campo;
    Kind kind;
};
// Matched on the exact type and field name while the layouts are built; a row naming a field its
// layout lacks does nothing. A row for PC2 would have no effect, since PC2 takes a copy of the
// finished PC1 layout.
const LecturaCampo kLecturas[] = {
    {"DG0", "NumExpediente", Kind::Integer},    {"DG0", "CerosClave", Kind::LooseDate},
    {"DG0", "CodigoControl", Kind::Integer},    {"DG0", "FSOLFECNAC", Kind::BirthDate},
    {"DG0", "FDECCAMFOT", Kind::Integer},       {"DG0", "FDECCAMCER", Kind::Integer},
    {"DG0", "FDECCAMDOC", Kind::Integer},       {"DG0", "FDECCAMCOP", Kind::Integer},
    {"DG0", "FDECCAMEST", Kind::Integer},       {"DG0", "FDECCAMREP", Kind::Integer},
    {"DG7", "NumExpediente", Kind::Integer},    {"DG7", "CerosClave", Kind::LooseDate},
    {"DG7", "CodigoControl", Kind::Integer},    {"ICR", "FSOLFECNAC", Kind::BirthDate},
    {"I38", "FR38POLIGO", Kind::LeadingDigits}, {"I38", "FR38PARCE", Kind::LeadingDigits},
    {"I38", "FR38RECINT", Kind::LeadingDigits}, {"I38", "FR38CAUSA", Kind::LeadingDigits},
    {"CRQ", "FCRQUTM_X", Kind::Integer},        {"CRQ", "FCRQUTM_X/decimales", Kind::Integer},
    {"CRQ", "FCRQUTM_Y", Kind::Integer},        {"CRQ", "FCRQUTM_Y/decimales", Kind::Integer},
    {"CRS", "FCRSUTM_X", Kind::Integer},        {"CRS", "FCRSUTM_X/decimales", Kind::Integer},
    {"CRS", "FCRSUTM_Y", Kind::Integer},        {"CRS", "FCRSUTM_Y/decimales", Kind::Integer},
    {"SFO", "FTSFNUMEXP", Kind::Integer},       {"PSF", "FTAFEXPSFO", Kind::Integer},
    {"DOC", "FDE1ENTTAB", Kind::Integer},       {"DOC", "FDE1APATAB", Kind::Integer},
    {"DOC", "FDE1LEGTIP", Kind::Integer},       {"DAP", "FDAPTIPO", Kind::Integer},
};

// Joins a coordinate to the field that counts its decimals: "FCRQUTM_X" goes with
// "FCRQUTM_X/decimales". LeeRegistroCon finds the coordinates of a layout by this ending.
const QString kDecimales = QStringLiteral("/decimales");

// Works on its own copy of the layout, so the writer's description keeps its kinds.
RecordLayout paraLeer(RecordLayout l, const QString& tipo)
{
    for (FixedRecord::Field& f : l.fields) {
        if (f.kind == Kind::Flag) f.otherIsNo = true;
        if (f.kind == Kind::Date) f.kind = Kind::LooseDate;
        // The table is applied after the general rule for dates so that its kind wins: FSOLFECNAC
        // of DG0 ends as BirthDate, not LooseDate.
        for (const LecturaCampo& c : kLecturas)
            if (tipo == QLatin1String(c.tipo) && f.name == QLatin1String(c.campo)) f.kind = c.kind;
    }
    return l;
}

const QHash<QString, RecordLayout>& descripciones()
{
    // Built at the first call and const from then on, so the pointers that busca gives out and
    // LineaRemesa::layout keeps stay valid while the program runs.
    static const QHash<QString, RecordLayout> todas = [] {
        QHash<QString, RecordLayout> h;
        for (const RecordLayout& l : Funciones::oRegistrosRemesa().all()) h.insert(l.type(), paraLeer(l, l.type()));
        for (const char* t : {"P17", "P31", "SOL", "AED", "SLC"})
            if (const RecordLayout* l = Funciones::RegistroSinEntrada(QLatin1String(t)))
                h.insert(l->type(), paraLeer(*l, l->type()));
        // No writer makes PC2 lines; they are read as PC1 lines are.
        h.insert(QStringLiteral("PC2"), h.value(QStringLiteral("PC1")));
        return h;
    }();
    return todas;
}

const QHash<QString, RecordLayout>& descripcionesFicha()
{
    static const QHash<QString, RecordLayout> todas = [] {
        QHash<QString, RecordLayout> h;
        for (const RecordLayout& l : Funciones::oRegistrosFicha().all()) h.insert(l.type(), paraLeer(l, l.type()));
        return h;
    }();
    return todas;
}

// The type is upper-cased because a block's first record is kept as it stands, so "dg0" still
// finds DG0. The result points into h, which must outlive it.
const RecordLayout* busca(const QHash<QString, RecordLayout>& h, const QString& tipo)
{
    const auto it = h.constFind(tipo.toUpper());
    return it == h.constEnd() ? nullptr : &*it;
}

// Gives "registro DG0, campo FSOLFECNAC: ", or "registro DG0: " when f is null.
QString enRegistro(const QString& tipo, const FixedRecord::Field* f)
{
    return QStringLiteral("registro ") + tipo + (f ? QStringLiteral(", campo ") + f->name : QString()) +
           QStringLiteral(": ");
}

// Hundredths of the coordinate's digits over ten to the count, when that keeps exactly in a double.
std::optional<qint64> centesimas(qint64 digitos, qint64 decimales)
{
    // Whole numbers up to 2^53 have an exact double, so coordenada starts its division by 100 from
    // the precise count of hundredths.
    constexpr qint64 kExacto = qint64(1) << 53;
    qint64 c = digitos;
    // Decimals past the second are dropped only while they are zeros: 123450 with 3 decimals
    // becomes 12345, that is 123.45, but 123456 with 3 gives nothing rather than a rounded value.
    for (qint64 k = decimales; k > 2; --k) {
        if (c % 10 != 0) return std::nullopt;
        c /= 10;
    }
    // With fewer than two decimals zeros are added: 45 with 0 decimals goes through 450 to 4500.
    // The bound is tested before each product, so a long number stops here instead of overflowing
    // qint64.
    for (qint64 k = decimales; k < 2; ++k) {
        if (c > kExacto / 10) return std::nullopt;
        c *= 10;
    }
    if (c > kExacto) return std::nullopt;
    return c;
}

}  // namespace

const RecordLayout* DescripcionLectura(const QString& tipo) { return busca(descripciones(), tipo); }

const RecordLayout* DescripcionLecturaFicha(const QString& tipo) { return busca(descripcionesFicha(), tipo); }

QString LineaRemesa::bruto(const char* campo) const
{
    const FixedRecord::Field* f = layout ? layout->field(QLatin1String(campo)) : nullptr;
    // An unknown field or a missing layout gives an empty string, not blanks.
    if (!f) return {};
    // start counts columns from 1. For a field at column 5 with width 9, a line of 8 characters
    // gives its last 4 and then 5 blanks.
    return linea.mid(f->start - 1, f->width).leftJustified(f->width, QLatin1Char(' '));
}

double LineaRemesa::area(const char* campo) const { return Funciones::Redondea(valor(campo).toDouble(), 2); }

QString LineaRemesa::partesNif(const char* columna) const
{
    QString nif;
    for (int parte = 1; parte <= 3; ++parte) {
        const QByteArray nombre = QByteArray(columna) + '/' + QByteArray::number(parte);
        // A part the layout does not describe is left out; the others keep their blanks, so the
        // joined text may need trimming.
        if (layout && layout->field(QLatin1String(nombre))) nif += bruto(nombre.constData());
    }
    return nif;
}

// A field without a value reads as 0, so an empty coordinate gives 0.0; nothing is returned only
// when centesimas turns the digits down.
std::optional<double> LineaRemesa::coordenada(const char* campo) const
{
    const QByteArray decimales = QByteArray(campo) + kDecimales.toLatin1();
    const std::optional<qint64> c = centesimas(entero(campo), entero(decimales.constData()));
    if (!c) return std::nullopt;
    return double(*c) / 100.0;
}

QString RegistroLeido(const QString& linea, bool primera) { return primera ? linea : Cp1252::toUpper(linea); }

bool MarcaModificacion(const LineaRemesa& dg0) { return dg0.esLetra("FDE1MODIFI", 'M'); }

bool LeeRegistro(const QString& linea, int numero, LineaRemesa& leida, QString& motivo)
{
    return LeeRegistroCon(DescripcionLectura(linea.left(3)), linea, numero, leida, motivo);
}

bool LeeRegistroFicha(const QString& linea, int numero, LineaRemesa& leida, QString& motivo)
{
    return LeeRegistroCon(DescripcionLecturaFicha(linea.left(3)), linea, numero, leida, motivo);
}

bool LeeRegistroCon(const RecordLayout* layout, const QString& linea, int numero, LineaRemesa& leida, QString& motivo)
{
    // Everything is set before the reading, so one LineaRemesa can serve line after line without
    // keeping old values, and a refused line still tells its type and number.
    leida.tipo = linea.left(3).toUpper();
    leida.numero = numero;
    leida.linea = linea;
    leida.layout = layout;
    leida.valores.clear();
    motivo.clear();
    // valores is empty in this case, so a caller must look at layout before it uses the values.
    if (!leida.layout) return true;
    const RecordLayout& l = *leida.layout;
    const FixedRecord::Fault f = FixedRecord::read(l, linea, numero, leida.valores, FixedRecord::Ends::TextMayBeCut);
    if (f) {
        // A fault may name no field; campo is then null and the reason names the record alone.
        const FixedRecord::Field* campo = f.field.isEmpty() ? nullptr : l.field(f.field);
        switch (f.what) {
        case FixedRecord::Fault::What::ShortLine:
            motivo = enRegistro(leida.tipo, campo) +
                     QStringLiteral("la línea termina en la columna %1 y el campo ocupa las columnas %2 a %3")
                         .arg(f.lineLength)
                         .arg(f.firstColumn)
                         .arg(f.lastColumn);
            break;
        case FixedRecord::Fault::What::LongLine:
            motivo = enRegistro(leida.tipo, nullptr) +
                     QStringLiteral("la línea tiene %1 caracteres y el registro %2").arg(f.lineLength).arg(l.length);
            break;
        default: motivo = enRegistro(leida.tipo, campo) + f.reason(); break;
        }
        return false;
    }
    // A coordinate can be judged only with both its fields in valores, hence this second pass once
    // the whole record is read. The test below is for presence, so a coordinate of 0 passes.
    for (const FixedRecord::Field& c : l.fields) {
        if (!c.name.endsWith(kDecimales)) continue;
        const QString coordenada = c.name.chopped(kDecimales.size());
        if (leida.coordenada(coordenada.toLatin1().constData())) continue;
        // Not null here: a coordinate missing from the layout would have read as 0, which fits,
        // and been passed over above.
        const FixedRecord::Field* valor = l.field(coordenada);
        motivo = enRegistro(leida.tipo, valor) +
                 QStringLiteral("las columnas %1 a %2 tienen un valor que no cabe en la columna")
                     .arg(valor->start)
                     .arg(c.end());
        return false;
    }
    return true;
}

QString CifNifBloque(const QString& linea)
{
    // A longer text is cut without notice: "*B12345678X" gives "B12345678". The pre-load and
    // AbreBloque both take the CIF/NIF from here, so the two compare equal.
    QString cif = linea.mid(1, 9);
    while (cif.endsWith(QLatin1Char(' '))) cif.chop(1);
    return CifNifLocal(cif);
}

QString FalloCabeceraBloque(const QString& linea)
{
    // Takes the whole rest of the line, not just columns 2-10, so that surplus characters are
    // seen: "*B12345678X" is refused for its 10 characters.
    QString cif = linea.mid(1);
    while (cif.endsWith(QLatin1Char(' '))) cif.chop(1);
    if (cif.isEmpty()) return QStringLiteral("el bloque no tiene CIF/NIF");
    // The limit of 128 is needed because isLetterOrNumber also accepts letters such as Ñ. A blank
    // inside the CIF/NIF is refused here too.
    if (!std::all_of(cif.begin(), cif.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }))
        return QStringLiteral("el CIF/NIF «%1» del bloque tiene caracteres que no son letras ni dígitos").arg(cif);
    if (cif.size() > 9) return QStringLiteral("el CIF/NIF «%1» del bloque tiene más de 9 caracteres").arg(cif);
    return {};
}

bool AbreBloque(TextFile::Reader& lector, qint64 posicion, const QString& cifNifBloque, QString& linea)
{
    // The steps stop at the first that fails, and linea may then hold some other line, so it is to
    // be used only on true. On success the reader stands after the "*" line, ready for the block's
    // records.
    return lector.seek(posicion) && lector.next(linea, ImportFile::kMaxLineLength) == TextFile::Reader::Status::Line &&
           EsCabeceraBloque(linea) && CifNifBloque(linea) == cifNifBloque;
}

long CodigoBloqueLeido(TextFile::Reader& lector, qint64 posicion, qint64 ultimo, const Funciones::ColumnasDC& columnas)
{
    using Status = TextFile::Reader::Status;
    QString estrella;
    if (!lector.seek(posicion) || lector.next(estrella, ImportFile::kMaxLineLength) != Status::Line ||
        !EsCabeceraBloque(estrella))
        return Funciones::kDCSinBloque;
    // The "*" line is already taken from the reader, so lee gives it out first and only then reads
    // on.
    bool primera = true;
    const auto lee = [&](QString& linea) {
        if (primera) {
            primera = false;
            linea = estrella;
            return Status::Line;
        }
        Status s;
        // Empty lines are skipped no further than ultimo, so blank lines after the block are not
        // run through.
        do s = lector.next(linea, ImportFile::kMaxLineLength);
        while (s == Status::Line && linea.isEmpty() && lector.lineOffset() <= ultimo);
        // The line after the last record has been read by now but is not handed over, which keeps
        // the next block out of the code. The line at ultimo itself still counts.
        if (s == Status::Line && lector.lineOffset() > ultimo) return Status::End;
        // A line too long fails the reading instead of ending it, so no code is worked out from a
        // block cut short.
        return s == Status::TooLong ? Status::Failed : s;
    };
    // The block is the one at the offset: its "*" line's columns 2-10 as they stand.
    return Funciones::CodigoDeBloque(Cp1252::toUpper(estrella.mid(1, 9)), lee, true, columnas);
}

void AvisoFinal(Prompter& prompter, const QString& texto, const QStringList& apartados, Icon icono)
{
    QStringList partes;
    if (!texto.isEmpty()) partes << texto;
    partes += apartados;
    if (!partes.isEmpty()) prompter.message(partes.join(QStringLiteral("\r\n\r\n")), icono);
}

void BloquesOmitidos::avisa(Prompter& prompter, const QString& texto,
                            const std::function<QString(const QStringList&)>& ya, std::optional<Icon> icono) const
{
    QStringList apartados;
    if (!codigoDistinto.isEmpty())
        apartados << QStringLiteral("El código de control del bloque no corresponde a sus datos:\r\n") +
                         codigoDistinto.join(QStringLiteral("\r\n"));
    // ya is called only with a list that has entries.
    if (!yaImportados.isEmpty()) apartados << ya(yaImportados);
    if (!razasSinNombre.isEmpty())
        apartados << QStringLiteral("Razas subrogadas cuyo nombre no figura entre las razas de su código; se les ha "
                                    "dado la especie de la primera raza del código:\r\n") +
                         razasSinNombre.join(QStringLiteral("\r\n"));
    // With only yaImportados filled the box shows Information; one entry in razasSinNombre makes
    // it a Warning. An icon given by the caller overrides both.
    AvisoFinal(
        prompter, texto, apartados,
        icono.value_or(codigoDistinto.isEmpty() && razasSinNombre.isEmpty() ? Icon::Information : Icon::Warning));
}

bool AbreFicheroPrecarga(TextFile::Reader& lector, Prompter& prompter, const QString& ruta, Error& error)
{
    error = lector.open(ruta);
    if (!error) return true;
    // The error is cleared once the user has been told, because PreCargarRemesa reports an error
    // it gets back and would show the same failure twice.
    if (error.number == ErrorNumber::FileNotFoundText || error.number == ErrorNumber::PathNotFoundText) {
        prompter.message(error.description, Icon::Warning);
        error = {};
    }
    return false;
}

Error FicheroCambiado(const QString& ruta)
{
    return Error::make(ErrorNumber::InvalidCall,
                       QStringLiteral("El fichero %1 ha cambiado desde que se leyó; vuelva a precargarlo")
                           .arg(QDir::toNativeSeparators(ruta)));
}

}  // namespace Importar
