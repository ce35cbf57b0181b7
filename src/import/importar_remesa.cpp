#include "import/importar_remesa.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <climits>

#include "applications/solicitud.h"
#include "import/importar_base_datos.h"
#include "import/lectores_cabecera.h"
#include "import/lectores_complementos.h"
#include "import/lectores_diagnostico.h"
#include "import/lectores_ganaderia.h"
#include "import/lectores_modificacion.h"
#include "import/lectores_superficies.h"
#include "import/paginas_importacion.h"
#include "import/registros_importacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/sqlite.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/cp1252.h"
#include "shell/text/funciones_sql.h"
#include "shell/text/import_file.h"
#include "shell/text/interaction.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Importar {

namespace {

const QString kProcedimiento = QStringLiteral("ImportarRemesaSolicitudes");

using Lector = Error (*)(EstadoBloque&, const LineaRemesa&);

struct EntradaLector {
    const char* tipo;
    const char* procedimiento;
    Lector lee;
    const char* pagina;  // the page count of D00IMP set to 1 after such a line
};

// The reader of each record type, and what the run does besides. MDC lines are checked with the rest of the block
// and otherwise passed over; a type the table lacks is passed over. The DG0 reader counts the general data page
// itself: a modification has none.
const EntradaLector kLectores[] = {
    {"DG0", "ImportaDG", ImportaDG, nullptr},
    {"DG7", "ImportaDG7", ImportaDG7, nullptr},
    {"PC1", "ImportaPar", ImportaPar, nullptr},
    {"PC2", "ImportaPar", ImportaPar, nullptr},
    {"PC3", "ImportaPar", ImportaPar, nullptr},
    {"PC4", "ImportaPar", ImportaPar, nullptr},
    {"PC5", "ImportaPar", ImportaPar, nullptr},
    {"PC7", "ImportaREM", ImportaREM, nullptr},
    {"P31", "ImportaP31", ImportaP31, nullptr},
    {"P17", "ImportaP17", ImportaP17, nullptr},
    {"ES2", "ImportaES2", ImportaES2, nullptr},
    {"ES4", "ImportaES4", ImportaES4, nullptr},
    {"SOL", "ImportaSOL", ImportaSOL, nullptr},
    {"PSU", "ImportaPSU", ImportaPSU, nullptr},
    {"DOC", "ImportaDOC", ImportaDOC, nullptr},
    {"CTR", "ImportaCTR", ImportaCTR, nullptr},
    {"CTA", "ImportaCTA", ImportaCTA, nullptr},
    {"DAP", "ImportaDAP", ImportaDAP, nullptr},
    {"DER", "ImportaDER", ImportaDER, "FIMPNDER"},
    {"DED", "ImportaDED", ImportaDED, nullptr},
    {"CRQ", "ImportaCRQ", ImportaCRQ, nullptr},
    {"CER", "ImportaCER", ImportaCER, nullptr},
    {"CRS", "ImportaCRS", ImportaCRS, nullptr},
    {"PCE", "ImportaPCE", ImportaPCE, nullptr},
    {"PSF", "ImportaPSF", ImportaPSF, nullptr},
    {"SFO", "ImportaSFO", ImportaSFO, nullptr},
    {"PGR", "ImportaPGR", ImportaPGR, "FIMPNPGR"},
    {"RPG", "ImportarRPG", ImportarRPG, nullptr},
    {"DPG", "ImportaDPG", ImportaDPG, nullptr},
    {"VN0", "ImportaVN0", ImportaVN0, "FIMPNVN0"},
    {"ICR", "ImportaICR", ImportaICR, "FIMPNICR"},
    {"GAA", "ImportaGAA", ImportaGAA, nullptr},
    {"DSU", "ImportaDSU", ImportaDSU, nullptr},
    {"ESU", "ImportaESU", ImportaESU, nullptr},
    {"SUB", "ImportaSUB", ImportaSUB, nullptr},
    {"COM", "ImportaCOM", ImportaCOM, nullptr},
    {"MI1", "ImportaMODPAC_Inicial", ImportaMODPAC_Inicial, nullptr},
    {"MI2", "ImportaMODPAC_Inicial", ImportaMODPAC_Inicial, nullptr},
    {"MI3", "ImportaMODPAC_Inicial", ImportaMODPAC_Inicial, nullptr},
    {"MF1", "ImportaMODPAC_Final", ImportaMODPAC_Final, nullptr},
    {"MF2", "ImportaMODPAC_Final", ImportaMODPAC_Final, nullptr},
    {"MF3", "ImportaMODPAC_Final", ImportaMODPAC_Final, nullptr},
    {"MCI", "ImportaMODCOL_Inicial", ImportaMODCOL_Inicial, nullptr},
    {"MCF", "ImportaMODCOL_Final", ImportaMODCOL_Final, nullptr},
    {"MRA", "ImportaMODRAS", ImportaRAS, "FIMPNMRAS"},
    {"LCO", "ImportaLCO", ImportaLCO, nullptr},
    {"SLS", "ImportaLCO", ImportaLCO, nullptr},
    {"SLC", "ImportaLCO", ImportaLCO, nullptr},
    {"LC7", "ImportaLCO", ImportaLCO, nullptr},
    {"CLC", "ImportaCLC", ImportaCLC, nullptr},
    {"ERR", "ImportaERR", ImportaERR, nullptr},
    {"ALE", "ImportaALE", ImportaALE, nullptr},
    {"ADI", "ImportaADI", ImportaADI, nullptr},
    {"AUT", "ImportaAUT", ImportaAUT, nullptr},
    {"AED", "ImportaAED", ImportaAED, nullptr},
    {"IMP", "ImportaIMP", ImportaIMP, nullptr},
    {"PPG", "ImportaPPG", ImportaPPG, "FIMPNPGR"},
    {"OVC", "ImportaOVC", ImportaOVC, "FIMPNOVCAL"},
    {"LAC", "ImportaLAC", ImportaLAC, "FIMPNLAC"},
    {"I38", "ImportaI38", ImportaI38, nullptr},
    {"RAS", "ImportaRAS", ImportaRAS, "FIMPNRAS"},
};

const EntradaLector* lectorDe(const QString& tipo)
{
    static const QHash<QString, const EntradaLector*> porTipo = [] {
        QHash<QString, const EntradaLector*> h;
        for (const EntradaLector& e : kLectores) h.insert(QLatin1String(e.tipo), &e);
        return h;
    }();
    return porTipo.value(tipo);
}

// A block as the check of the file found it.
struct Bloque {
    const Candidato* candidato = nullptr;
    int lineas = 0;
    qint64 ultimo = 0;  // where its last record line starts: the empty lines after it are not read again
    bool dg0 = false, dg7 = false, modificacion = false;
    QList<qint64> codigos;        // the control codes its DG0 and DG7 lines carry
    bool desconocido = false;     // it holds a record of a type without description
    bool codigoDistinto = false;  // closed: its code is not the one its data give, and nothing of it is written
};

QString mensajeSinModificable(const QString& cifNif)
{
    return QStringLiteral("No existe para el CIF/NIF:") + cifNif +
           QStringLiteral(" solicitud con superficies, en plazo y remesada. No se puede importar la modificación");
}

class Importacion {
public:
    Importacion(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, EstadoImportadas estado,
                BloquesOmitidos& omitidos)
        : datos_(datos), prompter_(prompter), barra_(barra), estado_(estado), omitidos_(omitidos)
    {
    }

    void inicia(qint64 tamano)
    {
        maximo_ = int(std::min<qint64>(tamano, INT_MAX));
        valor_ = 0;
        barra_.setRange(0, maximo_);
        barra_.setValue(0);
    }

    // Every line of the chosen blocks read against its description, and the applicant of every DG7 block found;
    // false when the file is refused (the user told).
    bool compruebaFichero(const QString& ruta, const QList<Candidato>& seleccion, bool conNombre);
    // The file done, whatever its blocks passed over: its bar at the end. False when a failure of the drive or of
    // an applicant's lock stopped it, told with the blocks after it left.
    bool importaBloques(const QString& ruta)
    {
        for (const Bloque& b : bloques_) {
            if (b.codigoDistinto)
                omitidos_.codigoDistinto << b.candidato->cifNifBloque;
            else if (!importaBloque(ruta, b))
                return false;
        }
        barra_.setValue(maximo_);
        return true;
    }
    int elegidos() const { return int(bloques_.size()); }
    int importados() const { return importados_; }

private:
    bool rechaza(const QString& ruta, bool conNombre, int linea, const QString& motivo)
    {
        QString m = ImportFile::lineMessage(linea, motivo);
        if (conNombre) m += QStringLiteral("\r\n") + QDir::toNativeSeparators(ruta);
        return acaba(m);
    }
    // A refusal that ends the run, in one box with what earlier files of a folder passed over.
    bool acaba(const QString& m)
    {
        omitidos_.avisa(prompter_, m, MensajeSolicitudesRepetidas, Icon::Critical);
        omitidos_ = {};
        return false;
    }
    bool falla(Error e)
    {
        prompter_.reportError(e.at(kVentana, kProcedimiento));
        return false;
    }
    bool importaBloque(const QString& ruta, const Bloque& bloque);
    Error leeBloque(const QString& ruta, const Bloque& bloque, EstadoBloque& b, QString& procedimiento, bool& repetida);
    // Whether the block's application is in the database: by the code its DG0 or DG7 carries (ExisteSolicitudDC),
    // unless that is the writers' placeholder of zeros, which every application without a code shares.
    bool yaImportada(const Bloque& bloque, Error& e)
    {
        const qint64 codigo = bloque.codigos.value(0);
        return codigo != 0 && ExisteSolicitudDC(datos_, bloque.candidato->cifNifBloque, QString::number(codigo), e);
    }

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    ProgressSink& barra_;
    EstadoImportadas estado_;
    int valor_ = 0, maximo_ = 0;
    BloquesOmitidos& omitidos_;
    QList<Bloque> bloques_;
    int importados_ = 0;
    QHash<QString, QString> cuadros_;
};

bool Importacion::compruebaFichero(const QString& ruta, const QList<Candidato>& seleccion, bool conNombre)
{
    bloques_.clear();
    TextFile::Reader lector;
    if (Error e = lector.open(ruta)) return falla(e);
    QSet<qint64> vistos;
    QString linea;
    for (const Candidato& c : seleccion) {
        // A block listed twice (a DG0 and a DG7 line) is imported once.
        if (vistos.contains(c.posicion)) continue;
        vistos.insert(c.posicion);
        if (!AbreBloque(lector, c.posicion, c.cifNifBloque, linea)) return falla(FicheroCambiado(ruta));
        if (const QString f = FalloCabeceraBloque(linea); !f.isEmpty()) return rechaza(ruta, conNombre, c.linea, f);
        Bloque b;
        b.candidato = &c;
        b.ultimo = c.posicion;
        for (;;) {
            const TextFile::Reader::Status s = lector.next(linea, ImportFile::kMaxLineLength);
            const int numero = c.linea + lector.lineNumber() - 1;
            if (s == TextFile::Reader::Status::Failed) return falla(lector.error());
            if (s == TextFile::Reader::Status::TooLong)
                return rechaza(ruta, conNombre, numero,
                               QStringLiteral("la línea tiene más de %1 caracteres").arg(ImportFile::kMaxLineLength));
            if (s == TextFile::Reader::Status::End || EsCabeceraBloque(linea)) break;
            if (linea.isEmpty()) continue;
            LineaRemesa l;
            QString motivo;
            if (!LeeRegistro(RegistroLeido(linea, b.lineas == 0), numero, l, motivo))
                return rechaza(ruta, conNombre, numero, motivo);
            ++b.lineas;
            b.ultimo = lector.lineOffset();
            b.desconocido = b.desconocido || !l.layout;
            if (l.tipo == QLatin1String("DG0")) {
                b.dg0 = true;
                b.modificacion = MarcaModificacion(l);
            }
            b.dg7 = b.dg7 || l.tipo == QLatin1String("DG7");
            if (l.tipo == QLatin1String("DG0") || l.tipo == QLatin1String("DG7"))
                b.codigos << l.entero("CodigoControl");
        }
        // A closed application carries the code its data give: the block's code is computed where it lies in the
        // file. A record the import passes over (a type without description) would leave the application other
        // than the data the code was computed over, so it refuses the block too.
        if (estado_ == EstadoImportadas::Cerradas && !b.codigos.isEmpty()) {
            const long calculado = CodigoBloqueLeido(lector, c.posicion, b.ultimo, Funciones::ColumnasDCSolicitud);
            b.codigoDistinto =
                b.desconocido || calculado < 0 ||
                std::any_of(b.codigos.cbegin(), b.codigos.cend(), [&](qint64 k) { return k != calculado; });
        }
        bloques_.append(b);
    }
    // A complementary sugar-beet block belongs to an applicant who exists, or whom an earlier block creates.
    QSet<QString> creados;
    for (const Bloque& b : std::as_const(bloques_)) {
        if (b.codigoDistinto) continue;
        const QString& cif = b.candidato->cifNifBloque;
        if (b.dg7 && !b.dg0 && !creados.contains(cif)) {
            Error e;
            const bool existe =
                !datos_.LeerLista(QStringLiteral("SELECT 1 FROM D00SOL WHERE FSOLCIFNIF = ?"), {cif}, e).isEmpty();
            if (e) return falla(e);
            if (!existe)
                return acaba(QStringLiteral("El solicitante no existe. No podrá continuar con la importación"));
        }
        if (b.dg0) creados.insert(cif);
    }
    return true;
}

bool Importacion::importaBloque(const QString& ruta, const Bloque& bloque)
{
    const Candidato& c = *bloque.candidato;
    const QString& cif = c.cifNifBloque;
    // A failure of the drive ends the run: every block after it would fail alike.
    const auto sigue = [](const Error& e) { return !Sqlite::isDriveFailure(e); };
    // Settled before the block's transaction: nobody waits on the database while the user answers.
    Error e;
    const bool existe =
        !datos_.LeerLista(QStringLiteral("SELECT 1 FROM D00SOL WHERE FSOLCIFNIF = ?"), {cif}, e).isEmpty();
    if (e) {
        falla(e);
        return sigue(e);
    }
    // Held until the block's outcome is told.
    BloqueoSolicitante bloqueo;
    if (existe) {
        bloqueo = BloqueoSolicitante(datos_, prompter_, cif, PreguntaBloqueadoPorOtro(cif, c.solicitante));
        if (bloqueo.fallo()) {
            falla(bloqueo.fallo());
            return false;
        }
        if (!bloqueo.tomado()) return true;
    }
    int modificable = 0;
    if (bloque.modificacion) {
        const bool hay = SolicitudModificable(datos_, cif, modificable, e);
        if (e || !hay) {
            if (e)
                falla(e);
            else
                prompter_.message(mensajeSinModificable(cif), Icon::Critical);
            return sigue(e);
        }
    }
    barra_.setText(cif + QLatin1Char(' ') + c.solicitante + QStringLiteral("   Importando ... (0%)"));
    EstadoBloque b(datos_, cuadros_);
    b.estado = estado_;
    b.cifNif = cif;
    b.modificable = modificable;
    QString procedimiento = kProcedimiento;
    bool repetida = false;
    e = datos_.EnTransaccion([&] { return leeBloque(ruta, bloque, b, procedimiento, repetida); });
    // Rolled back by now: the error is told with nothing held.
    if (e) prompter_.reportError(e.at(kVentana, procedimiento));
    if (repetida) omitidos_.yaImportados << cif;
    if (!e) omitidos_.razasSinNombre << b.razasSinNombre;
    if (!e && !repetida) ++importados_;
    return sigue(e);
}

Error Importacion::leeBloque(const QString& ruta, const Bloque& bloque, EstadoBloque& b, QString& procedimiento,
                             bool& repetida)
{
    const Candidato& c = *bloque.candidato;
    Error e;
    // Asked inside the transaction that would write it: a block repeated in the file, or imported by an earlier
    // run that was interrupted (or by another workstation meanwhile), creates nothing the second time.
    repetida = yaImportada(bloque, e);
    if (e || repetida) return e;
    b.solicitud = Solicitudes::SiguienteSolicitud(datos_, b.cifNif, e);
    if (e) return e;
    // The new application has no header rows yet: reading them leaves their buffers without a row, so that nothing
    // of an earlier block is taken for this one's.
    for (const char* t : {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00IMP", "D00ASR"}) {
        const QString pre = QLatin1Char('F') + QLatin1String(t).mid(3);
        (void)datos_.LeerFila(QLatin1String(t),
                              pre + QStringLiteral("CIFNIF = ? AND ") + pre + QStringLiteral("CODSOL = ?"),
                              {b.cifNif, b.solicitud}, e);
        if (e) return e;
    }
    TextFile::Reader lector;
    QString linea;
    if ((e = lector.open(ruta))) return e;
    if (!AbreBloque(lector, c.posicion, c.cifNifBloque, linea)) return FicheroCambiado(ruta);
    int hechas = 0;
    for (;;) {
        const TextFile::Reader::Status s = lector.next(linea, ImportFile::kMaxLineLength);
        if (s == TextFile::Reader::Status::Failed) return lector.error();
        if (s != TextFile::Reader::Status::Line || EsCabeceraBloque(linea) || lector.lineOffset() > bloque.ultimo)
            break;
        if (linea.isEmpty()) continue;
        // Every reader starts from the application's D00DEC row as stored.
        if (b.cabecera) {
            (void)datos_.LeerFila(QStringLiteral("D00DEC"), QStringLiteral("FDECCIFNIF = ? AND FDECCODSOL = ?"),
                                  {b.cifNif, b.solicitud}, e);
            if (e) return e;
        }
        LineaRemesa l;
        QString motivo;
        const int numero = c.linea + lector.lineNumber() - 1;
        if (!LeeRegistro(RegistroLeido(linea, hechas == 0), numero, l, motivo))
            return Error::make(ErrorNumber::InvalidCall, ImportFile::lineMessage(numero, motivo));
        b.tipos.insert(l.tipo);
        if (const EntradaLector* en = lectorDe(l.tipo)) {
            if (en->lee) {
                procedimiento = QLatin1String(en->procedimiento);
                if ((e = en->lee(b, l))) return e;
                procedimiento = kProcedimiento;
            }
            if (en->pagina && b.cabecera) datos_.Campo(QStringLiteral("D00IMP"), QLatin1String(en->pagina), 1);
        }
        b.vistoDG0 = b.vistoDG0 || l.tipo == QLatin1String("DG0");
        b.vistoDG7 = b.vistoDG7 || l.tipo == QLatin1String("DG7");
        b.vistoDOC = b.vistoDOC || l.tipo == QLatin1String("DOC");
        if ((b.vistoDG0 || b.vistoDG7) && (e = MarcasCabecera(b))) return e;
        ++hechas;
        barra_.setText(b.cifNif + QLatin1Char(' ') + c.solicitante + QStringLiteral("   Importando ") + l.tipo +
                       QStringLiteral(" ... (") + QString::number(qRound(100.0 * hechas / std::max(1, bloque.lineas))) +
                       QStringLiteral("%)"));
        valor_ = int(std::min<qint64>(qint64(valor_) + linea.size(), maximo_));
        barra_.setValue(valor_);
    }
    // A block whose lines made no application (which no pre-load lists) leaves nothing more to complete.
    return b.cabecera ? CompletaSolicitud(b) : Error{};
}

}  // namespace

QString LectorRegistro(const QString& tipo)
{
    const EntradaLector* e = lectorDe(tipo);
    return e ? QLatin1String(e->procedimiento) : QString();
}

bool SolicitudModificable(cClaseDatosADO& datos, const QString& cifNif, int& numero, Error& error)
{
    numero = 0;
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const RowList f = datos.EjecutaQuery(QStringLiteral("[Solicitudes modificables]"), error);
    if (error || f.isEmpty()) return false;
    numero = f.value(0, f.columnIndex(QLatin1String("FDE2CODSOL"))).toInt();
    return true;
}

bool ImportarRemesaSolicitudes(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, const QString& ruta,
                               const QList<Candidato>& seleccion, qint64 tamano, EstadoImportadas estado)
{
    BloquesOmitidos omitidos;
    Importacion imp(datos, prompter, barra, estado, omitidos);
    imp.inicia(tamano);
    if (!imp.compruebaFichero(ruta, seleccion, false)) return false;
    if (!imp.importaBloques(ruta)) {
        omitidos.avisa(prompter, MensajeImportacionDetenida(imp.importados(), imp.elegidos()),
                       MensajeSolicitudesRepetidas, Icon::Warning);
        return false;
    }
    omitidos.avisa(prompter, kImportacionFinalizada, MensajeSolicitudesRepetidas);
    return true;
}

bool ImportarRemesaCarpeta(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, const QString& ruta,
                           EstadoImportadas estado)
{
    const QDir carpeta = QFileInfo(ruta).absoluteDir();
    BloquesOmitidos omitidos;
    int importados = 0;
    for (const QString& nombre : carpeta.entryList(QDir::Files, QDir::Name)) {
        const QString fichero = carpeta.filePath(nombre);
        const std::optional<PrecargaRemesa> precarga = PreCargarRemesa(datos, prompter, &barra, fichero);
        if (!precarga || precarga->candidatos.isEmpty()) continue;
        Importacion imp(datos, prompter, barra, estado, omitidos);
        imp.inicia(precarga->tamano);
        if (!imp.compruebaFichero(fichero, precarga->candidatos, true)) {
            // Told with the refusal, unless an error ended the check.
            omitidos.avisa(prompter, {}, MensajeSolicitudesRepetidas);
            return false;
        }
        const bool entero = imp.importaBloques(fichero);
        importados += imp.importados();
        if (!entero) {
            // The files after it are not read: how many there were is not known.
            omitidos.avisa(prompter, MensajeImportacionDetenida(importados, 0), MensajeSolicitudesRepetidas,
                           Icon::Warning);
            return false;
        }
    }
    omitidos.avisa(prompter, kImportacionFinalizada, MensajeSolicitudesRepetidas);
    return true;
}

}  // namespace Importar
