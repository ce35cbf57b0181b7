/*
 * Wraps shapelib's dBASE calls in a class that owns one open table. open() checks the header
 * against the file's size before shapelib sees it, then adopta() works out where each field lies
 * in a record. read() makes a record current by keeping a pointer into shapelib's own buffer, from
 * which raw() and the typed readers take their values and append() copies whole records to a table
 * made by cloneEmpty(). close() drops that pointer and is the point where a short write comes to
 * light.
 */
#include "incidences/tabla_dbf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <shapefil.h>

#include "shell/text/cp1252.h"
#include "shell/text/system_errors.h"

namespace {

// shapelib makes the file's name from the path without its extension plus ".dbf" or ".DBF" (and looks for a
// ".cpg" beside it); while one of our opens runs, its file hook gives the table the path the caller chose.
thread_local const QByteArray* rutaElegida = nullptr;

// With no chosen path it opens the name it is given. With one, a name ending in .dbf or .DBF opens
// the chosen path, and other names yield null, as if the file did not exist.
SAFile abreFichero(const char* nombre, const char* modo)
{
    const QByteArray n(nombre);
    if (rutaElegida) {
        if (n.endsWith(".dbf") || n.endsWith(".DBF"))
            return reinterpret_cast<SAFile>(std::fopen(rutaElegida->constData(), modo));
        return nullptr;  // no code page file: the tables are Windows-1252
    }
    return reinterpret_cast<SAFile>(std::fopen(nombre, modo));
}

// What shapelib says of the last call that failed, for the error of that call (its default writes it on standard
// error).
thread_local QByteArray avisoShapelib;

// One call may report several times; the messages are joined with a space until motivo() takes
// them or the next call clears them.
void registraAviso(const char* mensaje)
{
    if (!avisoShapelib.isEmpty()) avisoShapelib += ' ';
    avisoShapelib += QByteArray(mensaje).trimmed();
}

// The text of a failed call: shapelib's word when it said one, else ours.
QString motivo(const QString& nuestro)
{
    // Taking the text also empties it, so it cannot turn up again in the error of a later call.
    const QByteArray aviso = std::exchange(avisoShapelib, QByteArray());
    return aviso.isEmpty() ? nuestro : QString::fromLocal8Bit(aviso);
}

// The default hooks go on reading, writing and closing a FILE*, which is why abreFichero() must
// return one from fopen().
SAHooks ganchos()
{
    SAHooks h;
    SASetupDefaultHooks(&h);
    h.FOpen = abreFichero;
    h.Error = registraAviso;
    return h;
}

// Reads a little-endian number from its highest byte down: 0x2C 0x01 gives 1, then 1 * 256 + 44 =
// 300. The caller must make sure that b holds desde + bytes bytes.
quint64 entero(const QByteArray& b, int desde, int bytes)
{
    quint64 n = 0;
    for (int i = bytes - 1; i >= 0; --i) n = n << 8 | quint8(b.at(desde + i));
    return n;
}

DBFHandle handleDbf(void* h) { return static_cast<DBFHandle>(h); }

}  // namespace

// An error has nowhere to go from here; whoever appended records must call close() to learn
// whether they were written.
DbfTable::~DbfTable() { (void)close(); }

// The members start from their defaults, so the close() inside the assignment finds no table and
// does nothing.
DbfTable::DbfTable(DbfTable&& other) noexcept { *this = std::move(other); }

DbfTable& DbfTable::operator=(DbfTable&& other) noexcept
{
    // Moving a table onto itself would otherwise close it first and lose it.
    if (this == &other) return *this;
    (void)close();
    h_ = std::exchange(other.h_, nullptr);
    path_ = std::move(other.path_);
    nombres_ = std::move(other.nombres_);
    offsets_ = std::move(other.offsets_);
    // The pointer stays good after the move, because the buffer it points into belongs to the
    // handle, which moves along with it.
    actual_ = std::exchange(other.actual_, nullptr);
    error_ = std::exchange(other.error_, Error());
    escrita_ = std::exchange(other.escrita_, false);
    return *this;
}

Error DbfTable::error(int numero, const QString& texto) const
{
    return Error::make(numero, texto + QStringLiteral(": ") + QDir::toNativeSeparators(path_));
}

Error DbfTable::falloFichero(int numero, int sistema, const QString& palabras, SystemError::Access acceso) const
{
    return SystemError::ofFile(numero, path_, sistema, palabras, acceso);
}

Error DbfTable::open(const QString& path, bool escritura)
{
    (void)close();
    // Set before the checks, since the errors they return name the file by path_. After a failed
    // open() the path stays but h_ is null.
    path_ = path;
    if (!QFileInfo(path).isFile()) return falloFichero(ErrorNumber::FileNotFound, ENOENT, {});
    if (Error e = compruebaCabecera()) return e;
    const QByteArray ruta = QFile::encodeName(path);
    SAHooks h = ganchos();
    // Points to a local variable, so it must go back to null right after the call, before any
    // return.
    rutaElegida = &ruta;
    avisoShapelib.clear();
    DBFHandle abierta = DBFOpenLL(ruta.constData(), escritura ? "rb+" : "rb", &h);
    rutaElegida = nullptr;
    avisoShapelib.clear();
    if (!abierta) return noEsTabla();
    adopta(abierta);
    return {};
}

Error DbfTable::noEsTabla() const
{
    return error(ErrorNumber::NotExpectedFormat, QStringLiteral("El fichero no es una tabla dBASE"));
}

Error DbfTable::compruebaCabecera() const
{
    QFile f(path_);
    // Cleared first so that an error left by some earlier call is not blamed on this file.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        return falloFichero(ErrorNumber::PathFileAccess, errno, {}, SystemError::Access::Read);
    const QByteArray b = f.read(32);
    if (b.size() < 32) return noEsTabla();
    const quint64 registros = entero(b, 4, 4);
    const quint64 cabecera = entero(b, 8, 2);
    const quint64 longitud = entero(b, 10, 2);
    // The file's header, one field's descriptor and its end; a record of the deletion flag and one character.
    if (cabecera < 32 + 32 + 1 || longitud < 2) return noEsTabla();
    const qint64 tamano = f.size();
    // The subtraction is unsigned, so a file shorter than its header must give 0 and not a huge
    // number. The separate size test below still refuses such a file when it declares no records.
    const quint64 datos = tamano > qint64(cabecera) ? quint64(tamano) - cabecera : 0;
    // For example, a header of 65 bytes and 3 records of 11 ask for 98 bytes, or 99 with the end
    // mark. A file of 87 bytes holds 22 bytes of data, and the message says 3 declared and 2
    // contained.
    const quint64 esperados = registros * longitud;
    bool cuadra = tamano >= qint64(cabecera) && datos == esperados;
    if (!cuadra && tamano >= qint64(cabecera) && datos == esperados + 1) {
        char fin = 0;
        cuadra = f.seek(tamano - 1) && f.getChar(&fin) && fin == 0x1A;
    }
    if (cuadra && registros <= quint64(INT_MAX)) return {};
    return Error::make(0, QStringLiteral("La cabecera declara %1 registros y el fichero contiene %2.")
                              .arg(registros)
                              .arg(datos / longitud));
}

// Expects the lists of names and offsets to be empty, as close() leaves them. Fields of widths 5,
// 8 and 3 get offsets 1, 6 and 14, because each record begins with its deletion flag.
void DbfTable::adopta(void* handle)
{
    h_ = handle;
    const int n = DBFGetFieldCount(handleDbf(h_));
    int offset = 1;  // after the deletion flag
    for (int i = 0; i < n; ++i) {
        char nombre[XBASE_FLDNAME_LEN_READ + 1] = {};
        int ancho = 0, decimales = 0;
        DBFGetFieldInfo(handleDbf(h_), i, nombre, &ancho, &decimales);
        nombres_ << Cp1252::decode(QByteArray(nombre)).trimmed();
        offsets_ << offset;
        offset += handleDbf(h_)->panFieldSize[i];
    }
}

Error DbfTable::cloneEmpty(const QString& path, DbfTable& copia) const
{
    (void)copia.close();
    // From here on, a failure to create the file is reported through copia, so that the message
    // names the new file and not this one.
    copia.path_ = path;
    if (!h_) return error(ErrorNumber::FileNotFound, QStringLiteral("No se encuentra el fichero"));
    // A file of that name is replaced (the caller sees to names in another letter case).
    const QByteArray ruta = QFile::encodeName(path);
    avisoShapelib.clear();
    errno = 0;
    DBFHandle nueva = DBFCloneEmpty(handleDbf(h_), ruta.constData());
    if (!nueva) {
        // Kept at once, because the calls that build the message may change errno.
        const int sistema = errno;
        return copia.falloFichero(ErrorNumber::PathFileAccess, sistema, motivo(QStringLiteral("No se puede crear")));
    }
    copia.adopta(nueva);
    return {};
}

Error DbfTable::close()
{
    // The pointer leads into a buffer that is released with the handle, so it must not outlive it.
    actual_ = nullptr;
    nombres_.clear();
    offsets_.clear();
    if (!h_) return {};
    // Shapelib writes a table's last record and its header as it closes it, and says nothing when the drive refuses
    // them: a file shorter than what it holds was not written whole.
    const DBFHandle d = handleDbf(h_);
    // Worked out before DBFClose() frees the structure. A header of 97 bytes and 10 records of 50
    // require at least 597; a longer file is accepted, as an end mark may follow.
    const qint64 debe = escrita_ ? qint64(d->nHeaderLength) + qint64(d->nRecords) * d->nRecordLength : 0;
    DBFClose(d);
    h_ = nullptr;
    if (std::exchange(escrita_, false) && QFileInfo(path_).size() < debe)
        return falloFichero(ErrorNumber::DeviceIo, 0, QStringLiteral("No se puede escribir"));
    return {};
}

char DbfTable::fieldType(int campo) const { return h_ ? DBFGetNativeFieldType(handleDbf(h_), campo) : '\0'; }
// Only a closed table is checked for, here and in fieldDecimals(): campo must be between 0 and
// fieldCount() - 1.
int DbfTable::fieldWidth(int campo) const { return h_ ? handleDbf(h_)->panFieldSize[campo] : 0; }
int DbfTable::fieldDecimals(int campo) const { return h_ ? handleDbf(h_)->panFieldDecimals[campo] : 0; }

int DbfTable::fieldIndex(const QString& nombre) const
{
    // When two fields have the same name, the first one wins.
    for (int i = 0; i < nombres_.size(); ++i)
        if (nombres_.at(i).compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int DbfTable::recordCount() const { return h_ ? DBFGetRecordCount(handleDbf(h_)) : 0; }

DbfTable::Lectura DbfTable::read(int registro)
{
    // Cleared before anything else, so after a deleted or unreadable record the field readers find
    // nothing instead of the previous record.
    actual_ = nullptr;
    error_ = {};
    // Records count from 0 in the code and from 1 for the user: read(0) failing speaks of record
    // 1.
    const QString noSeLee = QStringLiteral("No se puede leer el registro ") + QString::number(registro + 1);
    if (!h_ || registro < 0 || registro >= DBFGetRecordCount(handleDbf(h_))) {
        error_ = error(ErrorNumber::DeviceIo, noSeLee);
        return Lectura::Ilegible;
    }
    avisoShapelib.clear();
    errno = 0;
    // The tuple belongs to shapelib and is reused, so the values of a record must be taken before
    // the next read().
    const char* tupla = DBFReadTuple(handleDbf(h_), registro);
    if (!tupla) {
        const int sistema = errno;
        error_ = falloFichero(ErrorNumber::DeviceIo, sistema, motivo(noSeLee), SystemError::Access::Read);
        return Lectura::Ilegible;
    }
    if (tupla[0] == '*') return Lectura::Borrado;
    actual_ = tupla;
    return Lectura::Leido;
}

// The one place that turns a field's position into a pointer: null with width 0 when no record is
// current or campo is out of range. The bytes have no terminator, so the width must go with the
// pointer.
const char* DbfTable::field(int campo, int& ancho) const
{
    ancho = 0;
    if (!actual_ || campo < 0 || campo >= offsets_.size()) return nullptr;
    ancho = handleDbf(h_)->panFieldSize[campo];
    return actual_ + offsets_.at(campo);
}

// Drops spaces and zero bytes at both ends and keeps those inside; a field made only of them gives
// an empty array.
QByteArray DbfTable::raw(int campo) const
{
    int ancho = 0;
    const char* p = field(campo, ancho);
    if (!p) return {};
    int inicio = 0, fin = ancho;
    while (inicio < fin && (p[inicio] == ' ' || p[inicio] == '\0')) ++inicio;
    while (fin > inicio && (p[fin - 1] == ' ' || p[fin - 1] == '\0')) --fin;
    return QByteArray(p + inicio, fin - inicio);
}

QString DbfTable::text(int campo) const { return Cp1252::decode(raw(campo)); }

bool DbfTable::isEmpty(int campo) const
{
    const QByteArray v = raw(campo);
    if (v.isEmpty()) return true;
    // Only dates and logicals have a written form of "no value"; a numeric 0 is a value and not
    // empty.
    switch (fieldType(campo)) {
    case 'D': return v == "00000000" || v == "0";
    case 'L': return v == "?";
    default: return false;
    }
}

std::optional<double> DbfTable::number(int campo) const
{
    if (isEmpty(campo)) return std::nullopt;
    const QByteArray v = raw(campo);
    // Only what dBASE writes: an optional sign, digits and one point; no blanks inside, no exponent.
    bool digito = false, punto = false;
    // "-12.50" passes and gives -12.5, while "1E5", "1 2" and "12,5" give nothing.
    for (int i = 0; i < v.size(); ++i) {
        const char c = v.at(i);
        if (c >= '0' && c <= '9')
            digito = true;
        else if (c == '.' && !punto)
            punto = true;
        else if ((c == '-' || c == '+') && i == 0)
            continue;
        else
            return std::nullopt;
    }
    // A lone "." or "-" gets through the loop but has no digit to read.
    if (!digito) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

std::optional<QDate> DbfTable::date(int campo) const
{
    if (isEmpty(campo)) return std::nullopt;
    const QString v = QString::fromLatin1(raw(campo));
    QDate d = QDate::fromString(v, QStringLiteral("yyyyMMdd"));
    // The form with slashes is tried only outside true date fields. QDate checks the calendar, so
    // a 30 February gives nothing in either form.
    if (!d.isValid() && fieldType(campo) != 'D') d = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Needs a current record in origen, that is, a last read() that returned Leido. Equal structures
// are not checked; the caller guarantees them by using a table made with cloneEmpty().
Error DbfTable::append(const DbfTable& origen)
{
    if (!h_ || !origen.actual_) return error(ErrorNumber::FileNotFound, QStringLiteral("No se encuentra el fichero"));
    // The structures are the same (a clone): the record passes as it is.
    avisoShapelib.clear();
    errno = 0;
    // Set before the write, so that close() checks the file's size even if this record fails.
    escrita_ = true;
    // Writing at the position equal to the record count, one past the last, is what adds a record
    // instead of replacing one.
    if (!DBFWriteTuple(handleDbf(h_), DBFGetRecordCount(handleDbf(h_)), const_cast<char*>(origen.actual_))) {
        const int sistema = errno;
        return falloFichero(ErrorNumber::DeviceIo, sistema, motivo(QStringLiteral("No se puede escribir")));
    }
    return {};
}
