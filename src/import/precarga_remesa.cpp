#include "import/precarga_remesa.h"

#include <QFileInfo>
#include <QHash>

#include <climits>

#include "import/registros_importacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/cp1252.h"
#include "shell/text/import_file.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Importar {

namespace {

// The flags of DG0 whose "S" lists the application among those with areas, with livestock, and with the natural
// handicap allowance.
constexpr const char* kMarcasSuperficie[] = {
    "FDECADMRPU", "FDECPUNICO", "FDECFRUCAS", "FDECALGODO", "FDECPAGALG", "FDECREMAZU", "FDECPAGAZU", "FDECROTSEC",
    "FDECCALLEG", "FDECCALTAB", "FDECSOLIC",  "FDECSOLIC2", "FDECFOR1",   "FDECFOR2",   "FDECFOR3",   "FDECSUBFOR"};
constexpr const char* kMarcasGanaderia[] = {"FDECPRIVNO", "FDECFORRAJ", "FDECPAGEXP", "FDECPAGCAR", "FDECOVPCAL",
                                            "FDECOVPVUL", "FDECCAPVUL", "FDECLACVUL", "FDECLACCAL"};
constexpr const char* kMarcasIC[] = {"FDECSOLIC", "FDECSOLIC2"};

template <std::size_t N>
bool algunaS(const LineaRemesa& l, const char* const (&campos)[N])
{
    return std::any_of(std::begin(campos), std::end(campos), [&](const char* c) { return l.esLetra(c, 'S'); });
}

class Precarga {
public:
    explicit Precarga(cClaseDatosADO& datos) : datos_(datos) {}

    // The candidate of a DG0 or DG7 line, read from the characters of its described fields, so that a line the
    // run would refuse is still listed.
    Error candidato(const LineaRemesa& l, const qint64 posicion, int numero, const QString& cifBloque, Candidato& c)
    {
        const bool dg0 = l.tipo == QLatin1String("DG0");
        c.cifNif = CifNifLocal((l.bruto("NifLetraIni") + l.bruto("NifCuerpo") + l.bruto("NifLetraFin")).trimmed());
        c.solicitante = (l.bruto("FSOLAPELL1").trimmed() + QLatin1Char(' ') + l.bruto("FSOLAPELL2").trimmed() +
                         QLatin1Char(' ') + l.bruto("FSOLNOMBRE").trimmed())
                            .trimmed();
        c.codigoEntidad = l.bruto("EntidadBloque").left(9);
        Error e;
        c.existe = ExisteSolicitudDC(datos_, c.cifNif, l.bruto("CodigoControl"), e);
        if (e) return e;
        c.superficie = !dg0 || algunaS(l, kMarcasSuperficie);
        c.ganaderia = dg0 && algunaS(l, kMarcasGanaderia);
        c.ic = dg0 && algunaS(l, kMarcasIC);
        c.modificacion = dg0 && MarcaModificacion(l);
        c.soloRem = !dg0;
        if ((e = provincia(l.bruto("ProvinciaDec"), c.provincia))) return e;
        c.posicion = posicion;
        c.linea = numero;
        c.cifNifBloque = cifBloque;
        return {};
    }

private:
    Error provincia(const QString& codigo, QString& nombre)
    {
        if (const auto it = provincias_.constFind(codigo); it != provincias_.constEnd()) {
            nombre = *it;
            return {};
        }
        Error e;
        const RowList f =
            datos_.LeerLista(QStringLiteral("SELECT FPRVNOMBRE FROM M00PRV WHERE FPRVCODPRV = ?"), {codigo}, e);
        if (e) return e;
        nombre = f.isEmpty() ? QString() : f.value(0, 0).toString();
        provincias_.insert(codigo, nombre);
        return {};
    }

    cClaseDatosADO& datos_;
    QHash<QString, QString> provincias_;
};

}  // namespace

bool ExisteSolicitudDC(cClaseDatosADO& datos, const QString& cifNif, const QString& codigo, Error& error)
{
    error = {};
    const QString c = codigo.trimmed();
    if (c.isEmpty()) return false;
    bool numero = false;
    const qint64 valor = c.toLongLong(&numero);
    if (!numero) return false;
    // Its own code, or the code it was imported with (an application imported open keeps only that one).
    return !datos
                .LeerLista(QStringLiteral("SELECT 1 FROM D00DE2 WHERE FDE2CIFNIF = ? AND (FDE2DC = ? OR FDE2DCIMP = ?) "
                                          "LIMIT 1"),
                           {cifNif, valor, valor}, error)
                .isEmpty();
}

std::optional<PrecargaRemesa> PreCargarRemesa(cClaseDatosADO& datos, Prompter& prompter, ProgressSink* barra,
                                              const QString& ruta)
{
    auto falla = [&](Error e) -> std::optional<PrecargaRemesa> {
        prompter.reportError(e.at(kVentana, QStringLiteral("PreCargarRemesa")));
        return std::nullopt;
    };
    TextFile::Reader lector;
    if (Error e; !AbreFicheroPrecarga(lector, prompter, ruta, e)) {
        if (e) return falla(e);
        return std::nullopt;
    }
    PrecargaRemesa p;
    p.tamano = QFileInfo(ruta).size();
    Precarga precarga(datos);
    const QString campana = QString::number(Product::kCampana).right(2);

    bool enBloque = false, primera = false, saltado = false;
    int filasBloque = 0;
    qint64 posicion = 0;
    int numero = 0;
    QString cifBloque;
    // Ends the block read so far; false when the user ends the reading.
    auto cierra = [&] {
        if (!enBloque || saltado || filasBloque > 0) return true;
        return prompter.ask(QStringLiteral("El formato del fichero de remesa es incorrecto"), Buttons::OkCancel,
                            Answer::Ok, Icon::Information) == Answer::Ok;
    };
    QString linea;
    for (;;) {
        const TextFile::Reader::Status s = lector.next(linea, ImportFile::kMaxLineLength);
        if (s == TextFile::Reader::Status::Failed) return falla(lector.error());
        // A line too long for any record ends the list: the run refuses such a block.
        if (s != TextFile::Reader::Status::Line) break;
        if (linea.isEmpty()) continue;
        if (EsCabeceraBloque(linea)) {
            if (!cierra()) return p;
            // A file with blocks shows the bar, which follows the blocks through the file.
            if (barra) {
                if (!enBloque) {
                    barra->setRange(0, int(std::min<qint64>(p.tamano, INT_MAX)));
                    barra->setText(QStringLiteral("Comprobando datos..."));
                }
                barra->setValue(int(std::min<qint64>(lector.lineOffset(), INT_MAX)));
            }
            enBloque = true;
            primera = true;
            saltado = false;
            filasBloque = 0;
            posicion = lector.lineOffset();
            numero = lector.lineNumber();
            cifBloque = CifNifBloque(linea);
            continue;
        }
        if (!enBloque || saltado) continue;
        // The block's first record as it stands, the others upper-cased.
        LineaRemesa l;
        l.tipo = linea.left(3).toUpper();
        l.linea = primera ? linea : Cp1252::toUpper(linea);
        l.layout = DescripcionLectura(l.tipo);
        if (primera) {
            primera = false;
            // The campaign of the block's first record, where its type carries one.
            if (l.layout && l.layout->field(QStringLiteral("Campana")) && l.bruto("Campana") != campana) {
                if (prompter.ask(QStringLiteral("El fichero corresponde a la campaña ") + l.bruto("Campana"),
                                 Buttons::OkCancel, Answer::Ok, Icon::Warning) != Answer::Ok)
                    return p;
                saltado = true;
                continue;
            }
        }
        if (l.tipo != QLatin1String("DG0") && l.tipo != QLatin1String("DG7")) continue;
        Candidato c;
        if (Error e = precarga.candidato(l, posicion, numero, cifBloque, c)) return falla(e);
        p.candidatos.append(c);
        ++filasBloque;
    }
    if (!cierra()) return p;
    return p;
}

}  // namespace Importar
