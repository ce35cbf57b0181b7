#include "shell/upgrade/paginas_fichero.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <algorithm>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "shell/db/sqlite.h"

namespace Funciones {

namespace {

// A number of so many bytes at en, as SQLite writes them: the most significant first.
quint32 numeroEn(const QByteArray& b, qsizetype en, int bytes)
{
    quint32 n = 0;
    for (int i = 0; i < bytes; ++i) n = (n << 8) | quint8(b[en + i]);
    return n;
}

// An inner page of a tree on the way down it: the next of its children to go to, in order.
struct Nivel {
    QByteArray pagina;
    qsizetype inicio;
    quint32 celdas, siguiente;

    // Each cell names the child before its key; the rightmost child stands in the page's header.
    quint32 hijo()
    {
        const quint32 c = siguiente++;
        return c < celdas ? numeroEn(pagina, numeroEn(pagina, inicio + 12 + 2 * c, 2), 4)
                          : numeroEn(pagina, inicio + 8, 4);
    }
};

// A number of up to nine bytes at en of a page, as SQLite writes them, and its length: none when it runs past the
// usable part of the page (util).
quint32 varintEn(const QByteArray& pagina, quint32 en, quint32 util, quint64& valor)
{
    valor = 0;
    for (quint32 i = 0; i < 9; ++i) {
        if (en + i >= util) return 0;
        const quint8 b = quint8(pagina[en + i]);
        if (i == 8) {
            valor = (valor << 8) | b;
            return 9;
        }
        valor = (valor << 7) | (b & 0x7F);
        if (!(b & 0x80)) return i + 1;
    }
    return 0;
}

// How much of a row of carga bytes stays in its cell, as SQLite lays a row out, when a cell of its kind keeps at most
// maximo: what does not fit goes on to overflow pages.
quint64 cargaEnPagina(quint64 carga, quint64 maximo, quint32 util)
{
    if (carga <= maximo) return carga;
    const quint64 minimo = (util - 12) * 32 / 255 - 23;
    const quint64 resto = minimo + (carga - minimo) % (util - 4);
    return resto <= maximo ? resto : minimo;
}

// A table's page as SQLite checks one it reads (and its integrity check): its kind, its cells within its content area,
// none of them, nor any free block, over another. A page that names more cells than it holds is so found, for the
// cells it does not hold lie outside that area or over the others. Gives the page's cells, or nothing when it is not
// whole.
std::optional<quint32> celdasDePagina(const QByteArray& pagina, qsizetype inicio, quint32 util, bool raiz, bool& hoja)
{
    const quint8 clase = quint8(pagina[inicio]);
    if (clase != 0x0D && clase != 0x05) return std::nullopt;
    hoja = clase == 0x0D;
    const quint32 celdas = numeroEn(pagina, inicio + 3, 2);
    const quint32 punteros = quint32(inicio) + (hoja ? 8 : 12);
    const quint32 contenido = numeroEn(pagina, inicio + 5, 2) == 0 ? 65536 : numeroEn(pagina, inicio + 5, 2);
    // Only a root may be empty.
    if ((celdas == 0 && !raiz) || punteros + 2 * celdas > contenido || contenido > util) return std::nullopt;
    const auto varint = [&](quint32 en, quint64& valor) { return varintEn(pagina, en, util, valor); };
    // A leaf's row kept on the page, and the number of its first overflow page when it goes on.
    const quint64 maximoLocal = util - 35;
    std::vector<std::pair<quint32, quint32>> usados;  // [from, to) of each cell and free block
    usados.reserve(celdas);
    for (quint32 c = 0; c < celdas; ++c) {
        const quint32 celda = numeroEn(pagina, punteros + 2 * c, 2);
        if (celda < contenido || celda > util - 4) return std::nullopt;
        quint64 carga = 0, clave = 0;
        quint64 tamano = 4;
        if (hoja) {
            const quint32 a = varint(celda, carga);
            const quint32 b = a ? varint(celda + a, clave) : 0;
            if (!b) return std::nullopt;
            const quint64 local = cargaEnPagina(carga, maximoLocal, util) + (carga > maximoLocal ? 4 : 0);
            tamano = std::max<quint64>(a + b + local, 4);
        } else {
            const quint32 b = varint(celda + 4, clave);
            if (!b) return std::nullopt;
            tamano = 4 + b;
        }
        if (celda + tamano > util) return std::nullopt;
        usados.emplace_back(celda, quint32(celda + tamano));
    }
    // The free blocks, each after the one before.
    for (quint32 libre = numeroEn(pagina, inicio + 1, 2); libre != 0;) {
        if (libre < contenido || libre > util - 4) return std::nullopt;
        const quint32 siguiente = numeroEn(pagina, libre, 2), tamano = numeroEn(pagina, libre + 2, 2);
        if (tamano < 4 || libre + tamano > util || (siguiente != 0 && siguiente < libre + tamano)) return std::nullopt;
        usados.emplace_back(libre, libre + tamano);
        libre = siguiente;
    }
    std::sort(usados.begin(), usados.end());
    for (size_t i = 1; i < usados.size(); ++i)
        if (usados[i].first < usados[i - 1].second) return std::nullopt;
    return celdas;
}

// How each page of a database file is owned, read from its pages as SQLite lays them out: each tree from its root
// (its child pages, and the overflow pages its rows run on to), the free list, and the pages SQLite keeps for itself.
// Every page is read at most once: a page named twice, or out of the file, or not as SQLite writes one, is damage.
class DuenosDePaginas {
public:
    // The file's pages, and those SQLite keeps for itself; false when it is no database SQLite would read as one, or
    // its header counts more pages than the file holds.
    bool abre(const QString& fichero)
    {
        f_.setFileName(fichero);
        if (!f_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
        const QByteArray cabecera = f_.read(100);
        if (cabecera.size() != 100 || !cabecera.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return false;
        tamano_ = numeroEn(cabecera, 16, 2) == 1 ? 65536 : numeroEn(cabecera, 16, 2);
        if (tamano_ < 512 || tamano_ > 65536 || (tamano_ & (tamano_ - 1)) || tamano_ - quint8(cabecera[20]) < 480)
            return false;
        util_ = tamano_ - quint8(cabecera[20]);
        // Pages past a count the header keeps are SQLite's to ignore, and nobody's; a count past the file's end is
        // damage.
        total_ = (f_.size() + tamano_ - 1) / qint64(tamano_);
        const quint32 enCabecera = numeroEn(cabecera, 28, 4);
        if (enCabecera != 0 && cabecera.mid(24, 4) == cabecera.mid(92, 4)) {
            if (enCabecera > total_) return false;
            paginasCabecera_ = enCabecera;
        }
        primeraLibre_ = numeroEn(cabecera, 32, 4);
        libresCabecera_ = numeroEn(cabecera, 36, 4);
        vistas_.assign(size_t(total_) + 1, false);
        pagina_.resize(tamano_);
        // The page of the lock byte, and the pointer maps of a file that vacuums itself.
        const qint64 bloqueo = 0x40000000LL / tamano_ + 1;
        if (bloqueo <= total_) marcaPropia(bloqueo);
        mayorRaiz_ = numeroEn(cabecera, 52, 4);
        incremental_ = numeroEn(cabecera, 64, 4) != 0;
        if (mayorRaiz_ != 0) {
            const qint64 porMapa = qint64(util_ / 5 + 1);
            for (qint64 p = 2; p <= total_; p += porMapa) marcaPropia(p == bloqueo ? p + 1 : p);
        }
        return true;
    }
    qint64 total() const { return total_; }
    // Whether the header says what the pages hold, once every tree and the free list are counted: SQLite takes a
    // free page by the header's count, and takes the count of the file's pages from it where it is valid (pages
    // past it are SQLite's to ignore). A file that vacuums itself keeps its largest root there, and one that does
    // not, no incremental vacuum.
    bool cabeceraCabal(qint64 mayorRaiz) const
    {
        return libres_ == libresCabecera_ && (paginasCabecera_ == 0 || paginasCabecera_ == total_) &&
               (mayorRaiz_ != 0 ? mayorRaiz_ == mayorRaiz : !incremental_);
    }
    qint64 sqlite() const { return sqlite_; }
    qint64 deArboles() const { return arboles_; }
    qint64 libres() const { return libres_; }

    // The tree whose root is the page, its pages added to paginas; false on damage.
    bool arbol(quint32 raiz, const std::function<bool()>& cancelada, qint64& paginas)
    {
        const qint64 antes = arboles_;
        const bool bien = recorre(raiz, cancelada);
        paginas = arboles_ - antes;
        return bien;
    }

private:
    bool recorre(quint32 raiz, const std::function<bool()>& cancelada)
    {
        constexpr qsizetype kProfundidad = 20;  // SQLite reads no tree deeper
        QList<Nivel> camino;
        const auto entra = [&](quint32 n) {
            if (camino.size() >= kProfundidad || !marca(n) || !lee(n)) return false;
            ++arboles_;
            const qsizetype inicio = n == 1 ? 100 : 0;
            const quint8 clase = quint8(pagina_[inicio]);
            if (clase != 0x02 && clase != 0x05 && clase != 0x0A && clase != 0x0D) return false;
            const bool hoja = clase == 0x0A || clase == 0x0D;
            const quint32 celdas = numeroEn(pagina_, inicio + 3, 2);
            const quint32 punteros = quint32(inicio) + (hoja ? 8 : 12);
            if (punteros + 2 * celdas > util_) return false;
            for (quint32 c = 0; c < celdas; ++c) {
                const quint32 celda = numeroEn(pagina_, punteros + 2 * c, 2);
                if (celda < punteros + 2 * celdas || celda + 4 > util_) return false;
                // The rows a cell holds that run on to overflow pages (an inner page of a table holds keys only).
                if (clase != 0x05 && !desbordadas(clase, celda)) return false;
            }
            if (!hoja) camino.append({pagina_, inicio, celdas, 0});
            return true;
        };
        if (!entra(raiz)) return false;
        while (!camino.isEmpty()) {
            if (++pasos_ % 256 == 0 && cancelada && cancelada()) return false;
            Nivel& nivel = camino.last();
            if (nivel.siguiente > nivel.celdas) {
                camino.removeLast();
                continue;
            }
            if (!entra(nivel.hijo())) return false;
        }
        return true;
    }

public:
    // The free list: its trunk pages, each naming the next and the leaves it holds; false on damage.
    bool listaLibre()
    {
        for (quint32 tronco = primeraLibre_; tronco != 0;) {
            if (!marca(tronco) || !lee(tronco)) return false;
            const quint32 hojas = numeroEn(pagina_, 4, 4);
            if (hojas > util_ / 4 - 2) return false;
            libres_ += 1 + hojas;
            const QByteArray pagina = pagina_;
            for (quint32 h = 0; h < hojas; ++h)
                if (!marca(numeroEn(pagina, 8 + 4 * h, 4))) return false;
            tronco = numeroEn(pagina, 0, 4);
        }
        return true;
    }

private:
    bool marca(qint64 n)
    {
        if (n < 1 || n > total_ || vistas_[size_t(n)]) return false;
        vistas_[size_t(n)] = true;
        return true;
    }
    void marcaPropia(qint64 n)
    {
        if (marca(n)) ++sqlite_;
    }
    // The first bytes of the page into datos, what lies past the file's end read as zeros, as SQLite reads it.
    bool lee(qint64 n, char* datos, qint64 bytes)
    {
        const ssize_t leidos = ::pread(f_.handle(), datos, size_t(bytes), off_t((n - 1) * qint64(tamano_)));
        if (leidos < 0) return false;
        if (leidos < bytes) std::memset(datos + leidos, 0, size_t(bytes - leidos));
        return true;
    }
    bool lee(qint64 n) { return lee(n, pagina_.data(), tamano_); }
    quint32 varint(quint32 en, quint64& valor) const { return varintEn(pagina_, en, util_, valor); }
    // The overflow pages of the row in the cell at celda of the page in pagina_, as SQLite lays a row out: what does
    // not fit on the page goes on in a chain of pages that each name the next.
    bool desbordadas(quint8 clase, quint32 celda)
    {
        quint32 en = celda + (clase == 0x02 ? 4 : 0);
        quint64 carga = 0, clave = 0;
        const quint32 a = varint(en, carga);
        if (!a) return false;
        en += a;
        if (clase == 0x0D) {
            const quint32 b = varint(en, clave);
            if (!b) return false;
            en += b;
        }
        const quint64 maximo = clase == 0x0D ? util_ - 35 : (util_ - 12) * 64 / 255 - 23;
        if (carga <= maximo) return en + carga <= util_;
        const quint64 local = cargaEnPagina(carga, maximo, util_);
        if (en + local + 4 > util_) return false;
        quint32 siguiente = numeroEn(pagina_, qsizetype(en + local), 4);
        for (quint64 n = (carga - local + util_ - 5) / (util_ - 4); n > 0; --n) {
            if (!marca(siguiente)) return false;
            ++arboles_;
            // Only the number of the next page is read of each.
            char numero[4];
            if (!lee(siguiente, numero, 4)) return false;
            siguiente = numeroEn(QByteArray::fromRawData(numero, 4), 0, 4);
        }
        return true;
    }

    QFile f_;
    quint32 tamano_ = 0, util_ = 0;
    qint64 total_ = 0;
    quint32 primeraLibre_ = 0, mayorRaiz_ = 0;
    qint64 libresCabecera_ = 0, paginasCabecera_ = 0;  // the header's counts; no pages where it keeps none valid
    bool incremental_ = false;
    std::vector<bool> vistas_;
    QByteArray pagina_;
    qint64 sqlite_ = 0, arboles_ = 0, libres_ = 0, pasos_ = 0;
};

}  // namespace

ListaDePaginas ObjetosDelFichero(const QString& fichero, qint64 maximo)
{
    ListaDePaginas lista;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return lista;
    const QByteArray cabecera = f.read(100);
    if (cabecera.size() != 100 || !cabecera.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return lista;
    const quint32 tamano = numeroEn(cabecera, 16, 2) == 1 ? 65536 : numeroEn(cabecera, 16, 2);
    const quint32 reservado = quint8(cabecera[20]);
    // What SQLite does not open as a database of its own it refuses before reading a page.
    if (tamano < 512 || tamano > 65536 || (tamano & (tamano - 1)) || tamano - reservado < 480) return lista;
    lista.estado = ListaDePaginas::Danada;
    const quint32 util = tamano - reservado;
    // The pages the header counts, when it is written by the release that last wrote the file; else the file's.
    const qint64 enFichero = (f.size() + tamano - 1) / tamano;
    const quint32 enCabecera = numeroEn(cabecera, 28, 4);
    const bool cuentaValida = enCabecera != 0 && cabecera.mid(24, 4) == cabecera.mid(92, 4);
    if (cuentaValida && enCabecera > enFichero) return lista;
    const qint64 paginas = cuentaValida ? enCabecera : enFichero;
    // The page that holds the byte SQLite locks is never one of a table's.
    const qint64 bloqueo = 0x40000000LL / tamano + 1;
    constexpr qsizetype kProfundidad = 20;  // SQLite reads no table deeper
    std::vector<bool> vistas(size_t(paginas) + 1);
    QList<Nivel> camino;
    const auto lee = [&](quint32 n) {
        if (n < 1 || n > paginas || n == bloqueo || vistas[n] || camino.size() >= kProfundidad) return false;
        vistas[n] = true;
        if (!f.seek(qint64(n - 1) * tamano)) return false;
        QByteArray pagina = f.read(tamano);
        if (pagina.size() < qsizetype(tamano)) pagina.append(QByteArray(tamano - pagina.size(), '\0'));
        const qsizetype inicio = n == 1 ? 100 : 0;
        bool hoja = false;
        const std::optional<quint32> celdas = celdasDePagina(pagina, inicio, util, n == 1, hoja);
        if (!celdas) return false;
        if (hoja)
            lista.objetos += *celdas;
        else
            camino.append({pagina, inicio, *celdas, 0});
        return true;
    };
    if (!lee(1)) return lista;
    while (!camino.isEmpty()) {
        Nivel& nivel = camino.last();
        if (nivel.siguiente > nivel.celdas) {
            camino.removeLast();
            continue;
        }
        if (!lee(nivel.hijo())) return lista;
        if (lista.objetos > maximo) {
            lista.estado = ListaDePaginas::Demasiados;
            return lista;
        }
    }
    lista.estado = ListaDePaginas::Contada;
    return lista;
}

PaginasFichero CuentaPaginas(SqliteDatabase& db, Error* error, const std::function<bool()>& cancelada)
{
    Error e;
    PaginasFichero paginas;
    const auto fin = [&] {
        if (error) *error = e;
        return e ? PaginasFichero() : paginas;
    };
    const auto danada = [&] {
        e = Sqlite::toError(SQLITE_CORRUPT, QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)));
        return fin();
    };
    // The list's own tree, then each table's and index's from its row: a virtual table holds none.
    QList<qint64> raices{1};
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type IN ('table', "
                                                        "'index') AND rootpage IS NOT 0 ORDER BY rowid"),
                                         {}, &e))
        raices << (r.value(0).userType() == QMetaType::LongLong ? r.value(0).toLongLong() : -1);
    if (e) return fin();
    DuenosDePaginas duenos;
    if (!duenos.abre(db.path())) return danada();
    for (const qint64 raiz : raices)
        if (raiz < 1 || raiz > 0xFFFFFFFFLL || !duenos.arbol(quint32(raiz), cancelada, paginas.porRaiz[raiz])) {
            if (cancelada && cancelada()) {
                e = Sqlite::toError(SQLITE_INTERRUPT, QStringLiteral("interrupted"));
                return fin();
            }
            return danada();
        }
    if (!duenos.listaLibre()) return danada();
    paginas.cabeceraCabal = duenos.cabeceraCabal(*std::max_element(raices.begin(), raices.end()));
    paginas.total = duenos.total();
    paginas.objetos = duenos.deArboles();
    paginas.libres = duenos.libres();
    paginas.sqlite = duenos.sqlite();
    return fin();
}

}  // namespace Funciones
