/*
 * Builds the print preparation of one application and later saves it, sharing the header rows in
 * the data object's buffers between both halves. AbrePreparacion reads those rows, counts forms,
 * computes the lists of documents, plans and undeclared enclosures into a Preparacion, and stores
 * the amounts' total. GuardaPreparacion takes that same Preparacion, asks its questions, and
 * writes the lists and then the buffered headers in one transaction. The opening must therefore
 * come first on the same data object, with the buffers still holding that application.
 * CopiaCabeceras covers a failed save by putting the buffers back.
 */
#include "printing/preparacion_impresion.h"

#include <QSet>

#include "printing/paginas_impresos.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Impresion {

namespace {

const QString kPrepDEC = QStringLiteral("D00DEC");
const QString kPrepDE1 = QStringLiteral("D00DE1");
const QString kPrepDE2 = QStringLiteral("D00DE2");
const QString kPrepDE3 = QStringLiteral("D00DE3");
const QString kPrepIMP = QStringLiteral("D00IMP");
const QString kPrepPGR = QStringLiteral("D00PGR");
const QString kPrepVN0 = QStringLiteral("D00VN0");
const QString kPrepICR = QStringLiteral("D00ICR");

// Documents whose absence alone does not call for the reminder.
const QSet<int> kDocumentosSinRecordatorio = {16, 20, 21, 23, 97, 98, 99};

// The values of the header buffers that a save changes, put back when its transaction fails, so that the buffers
// stay those of the stored rows (their stamps pass the next save's optimistic check).
class CopiaCabeceras {
public:
    // The copy is taken on construction, so the object must exist before the first change to the
    // buffers and datos must outlive it. A header field that the save newly changes has to be
    // added to these lists, or a failed save would leave its new value in the buffer.
    explicit CopiaCabeceras(cClaseDatosADO& datos) : datos_(datos)
    {
        static const char* const kSellos[] = {"Usuario", "Fecha_Modificacion", "Bloqueo"};
        static const char* const kDEC[] = {"FDECFOTCIF", "FDECCERBAN", "FDECPCOMUN", "FDECJUSLIN", "FDECJUSCAN",
                                           "FDECCOPFC",  "FDECCTAB",   "FDECCAZU",   "FDECDOCATP", "FDECCEROPF",
                                           "FDECDOCAMB", "FDECDOCPLA", "FDECCONAMB"};
        static const char* const kDE1[] = {"FDE1RELSOC", "FDE1FOTESC", "FDE1FOTARR", "FDE1CERDEF",
                                           "FDE1TESDEC", "FDE1ACTCON", "FDE1ESTRMC", "FDE1DNIACT"};
        static const char* const kDE2[] = {"FDE2FECMOD", "FDE2ESTPAC"};
        static const char* const kIMP[] = {"FIMPNLISTC", "FIMPTOTIMP"};
        static const char* const kPGR[] = {"FPGRRENLEC", "FPGRLIBREG"};
        static const char* const kVN0[] = {"FVN0DOCNOU"};
        static const char* const kICR[] = {"FICRCEINEM", "FICRCERSAT", "FICRCERRET", "FICRCERCON"};
        // D00DE3 is left out because its total is stored during the opening, not by the save.
        for (const QString* t : {&kPrepDEC, &kPrepDE1, &kPrepDE2, &kPrepIMP, &kPrepPGR, &kPrepVN0, &kPrepICR})
            for (const char* c : kSellos) copia(*t, c);
        for (const char* c : kDEC) copia(kPrepDEC, c);
        for (const char* c : kDE1) copia(kPrepDE1, c);
        for (const char* c : kDE2) copia(kPrepDE2, c);
        for (const char* c : kIMP) copia(kPrepIMP, c);
        for (const char* c : kPGR) copia(kPrepPGR, c);
        for (const char* c : kVN0) copia(kPrepVN0, c);
        for (const char* c : kICR) copia(kPrepICR, c);
    }
    // Touches the buffers only; the stored rows are the transaction's business.
    void restaura()
    {
        for (const Valor& v : valores_) datos_.Campo(v.tabla, v.campo, v.valor);
    }

private:
    struct Valor {
        QString tabla;
        QString campo;
        QVariant valor;
    };
    void copia(const QString& tabla, const char* campo)
    {
        // Each field has its own error, which goes no further: a field that cannot be read is left
        // out of the copy, and restaura then does not touch it.
        Error e;
        const QVariant v = datos_.Campo(tabla, QLatin1String(campo), e);
        if (!e) valores_.append({tabla, QLatin1String(campo), v});
    }
    cClaseDatosADO& datos_;
    QList<Valor> valores_;
};

}  // namespace

const QStringList& EtapasPreparacion()
{
    // The order must match the calls to paso in AbrePreparacion, since a progress display built on
    // this list expects the captions in that sequence.
    static const QStringList etapas = {kEtapaContando,        kEtapaProvincias,   kEtapaDocumentos,
                                       kEtapaCroquis,         kEtapaImportes,     kEtapaErrores,
                                       kEtapaCargaDocumentos, kEtapaCargaCroquis, kEtapaRecintos};
    return etapas;
}

Error CargaErroresDeclaracion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Funciones::RowArray& filas)
{
    filas.clear();
    // Sets the parameters that the named query below needs, so it has to run before the load.
    if (Error e = Solicitudes::ParametrosComprobacion(datos, cifNif, solicitud)) return e;
    QString nombre = Solicitudes::kConsultaErrores;
    if (Error e = Funciones::CargaDatosArray(datos, nombre, filas)) return e;
    // Criterio first, Orden last.
    Solicitudes::MuestraErrores(filas, 0, int(filas.size()) - 1);
    return {};
}

ResultadoApertura AbrePreparacion(cClaseDatosADO& datos, Prompter& prompter, const EntornoPreparacion& entorno,
                                  Preparacion& p, const std::function<void(const QString&)>& etapa)
{
    ResultadoApertura r;
    // A reference into the result: each assignment to e below already fills r.error, so a plain
    // return r carries the failure out.
    Error& e = r.error;
    auto paso = [&](const QString& nombre) {
        if (etapa) etapa(nombre);
    };
    // Clears what an earlier opening left, so that a failure halfway never shows old lists. cifNif
    // and solicitud stay, being the caller's input, and cargada turns true only after the last
    // read.
    p.documentos.clear();
    p.croquis.clear();
    p.recintos.clear();
    p.errores.clear();
    p.alegaciones = {};
    p.cargada = false;

    MarcasDocumentos marcas;
    if ((e = LeeMarcasDocumentos(datos, p.cifNif, p.solicitud, marcas))) return r;
    if (!Funciones::LeerDatosSolicitud(datos, p.cifNif, p.solicitud)) {
        e = Error::make(ErrorNumber::RowGone, QStringLiteral("No se pudo leer la solicitud"));
        return r;
    }
    p.modificacion = Values::asFlag(datos.Campo(kPrepDE1, QStringLiteral("FDE1MODIFI")));
    // Stored with the save's update of D00DEC.
    datos.Campo(kPrepDEC, QStringLiteral("FDECCONAMB"), false);
    (void)datos.LeerFila(kPrepPGR, QStringLiteral("FPGRCIFNIF = ? AND FPGRCODSOL = ?"), {p.cifNif, p.solicitud}, e);
    if (e) return r;

    paso(kEtapaContando);
    // Needs the header rows read by LeerDatosSolicitud above, and leaves its counts in the D00IMP
    // buffer until the save writes them.
    if ((e = CuentaImpresos(datos, p.cifNif, p.solicitud, entorno.documentos.codigoEntidad))) return r;
    // This caption has no work of its own here, like the two loading ones further down; it is
    // still announced so that the stages keep step with EtapasPreparacion.
    paso(kEtapaProvincias);

    paso(kEtapaDocumentos);
    if ((e = CalculaDocumentos(datos, prompter, p.cifNif, p.solicitud, entorno.documentos, marcas, p.documentos)))
        return r;

    paso(kEtapaCroquis);
    if ((e = CalculaCroquis(datos, entorno.sigpac, prompter, p.cifNif, p.solicitud, p.croquis))) return r;
    // Comes after the plans because a listed plan alone can make the documentation form necessary.
    // A modification skips the step. The error of DocumentacionNecesaria is tested before
    // counting, as its bool means nothing when e is set.
    if (!p.modificacion) {
        const bool necesaria = DocumentacionNecesaria(datos, p.cifNif, p.solicitud, !p.croquis.isEmpty(), e);
        if (e || (e = CuentaImpresoDOC(datos, p.cifNif, p.solicitud, necesaria))) return r;
    }

    paso(kEtapaImportes);
    // The three amounts are added first and rounded once: 1200.50 + 300.25 + 10.00 gives 1510.75
    // in FDE3IMPORT. An amount that cannot be read ends the opening before the total is stored.
    double total = 0;
    for (const char* c : {"FDE3IMPSUP", "FDE3IMPVCN", "FDE3IMPIC"}) {
        total += Values::asNumber(datos.Campo(kPrepDE3, QLatin1String(c), e));
        if (e) return r;
    }
    datos.Campo(kPrepDE3, QStringLiteral("FDE3IMPORT"), Funciones::Redondea(total, 2));
    if ((e = datos.Actualizar(kPrepDE3, true))) return r;

    paso(kEtapaErrores);
    if ((e = CargaErroresDeclaracion(datos, p.cifNif, p.solicitud, p.errores))) return r;
    paso(kEtapaCargaDocumentos);
    paso(kEtapaCargaCroquis);

    paso(kEtapaRecintos);
    // A false return was already reported to the user, so r.error stays empty and the caller
    // learns of it through recintosFallidos, without a second message.
    if (!CalculaRecintosNoDeclarados(datos, entorno.sigpac, prompter, entorno.documentos.carpetaAnterior, p.cifNif,
                                     p.solicitud, p.recintos)) {
        r.recintosFallidos = true;
        return r;
    }
    OrdenaRecintosNoDeclarados(p.recintos);

    if ((e = Solicitudes::LeeAlegaciones(datos, p.cifNif, p.solicitud, p.alegaciones))) return r;
    p.cargada = true;
    return r;
}

// One marked document, or one plan with a mark other than "N", is enough for false. With nothing
// marked, any listed plan gives true; without plans the document codes decide: only 16 and 20
// gives false, 16 and 5 gives true, and two empty lists give false.
bool PideRecordatorio(const QList<FilaDocumento>& documentos, const QList<Croquis>& croquis)
{
    for (const FilaDocumento& d : documentos)
        if (d.marcado) return false;
    for (const Croquis& c : croquis)
        if (c.marca != QLatin1String("N")) return false;
    if (!croquis.isEmpty()) return true;
    for (const FilaDocumento& d : documentos)
        if (!kDocumentosSinRecordatorio.contains(d.codigo)) return true;
    return false;
}

bool GuardaPreparacion(cClaseDatosADO& datos, Prompter& prompter, Preparacion& p,
                       const std::function<void(const QList<ErrorDocumentacion>&)>& muestraErrores)
{
    auto falla = [&](Error e) {
        prompter.reportError(e.at(QStringLiteral("frmPrepImprimir"), QStringLiteral("Guardar")));
        return false;
    };
    QList<ErrorDocumentacion> errores;
    // Computed before any question, so that a failed check ends the save without having asked
    // anything.
    if (Error e = ErroresDocumentacion(datos, p.documentos, p.croquis, errores)) return falla(e);
    if (PideRecordatorio(p.documentos, p.croquis) &&
        prompter.ask(kRecuerdeMarcar, Buttons::YesNoCancel, Answer::Yes, Icon::Question) != Answer::Yes)
        return false;
    if (!errores.isEmpty()) {
        // The answers work the other way round from the reminder: No goes on with the save, while
        // Yes and Cancel both return to the window, where the marks can be mended.
        if (prompter.ask(kSubsanarErrores, Buttons::YesNoCancel, Answer::Yes, Icon::Question) != Answer::No)
            return false;
        if (muestraErrores) muestraErrores(errores);
    }

    // Taken after the questions and before the first write, because the steps of the transaction
    // change the header buffers as they go.
    CopiaCabeceras copia(datos);
    // The transaction works on this copy; p.alegaciones receives it only after success, so a
    // failed save leaves the caller's texts as they were.
    Solicitudes::Alegaciones textos = p.alegaciones;
    const Error e = datos.EnTransaccion([&]() -> Error {
        if (Error e = MarcaDocumentosEntregados(datos, p.documentos)) return e;
        if (Error e = GuardaDocumentos(datos, p.cifNif, p.solicitud, p.documentos)) return e;
        if (Error e = GuardaCroquis(datos, p.cifNif, p.solicitud, p.croquis)) return e;
        if (Error e = GuardaErroresDocumentacion(datos, p.cifNif, p.solicitud, errores)) return e;
        Solicitudes::Alegaciones guardados;
        if (Error e = GuardaAlegaciones(datos, p.cifNif, p.solicitud, p.documentos, textos, guardados)) return e;
        Error e;
        datos.ParamQuery(
            TabParams::Parameters{{QStringLiteral("CIFNIF"), p.cifNif}, {QStringLiteral("Solicitud"), p.solicitud}});
        const RowList amb = datos.EjecutaQuery(QStringLiteral("[Documentos de AMB o ZMZD]"), e);
        if (e) return e;
        // Only ever sets the flag; with no rows the buffer keeps the value it has at this point.
        if (amb.rowCount() > 0) datos.Campo(kPrepDEC, QStringLiteral("FDECDOCAMB"), true);
        if ((e = GuardaRecintosNoDeclarados(datos, p.cifNif, p.solicitud, p.recintos))) return e;
        // Needs the saved allegation texts in guardados, so it follows GuardaAlegaciones, and it
        // must precede the D00IMP update, which stores the two counts it puts into the buffer.
        CuentaListadoComprobacion(datos, int(LineasListado(p.documentos, guardados, p.croquis).size()), prompter);
        if ((e = datos.Actualizar(kPrepIMP, false))) return e;
        datos.Campo(kPrepDEC, QStringLiteral("FDECDOCPLA"), HayCroquisPresentado(p.croquis));
        if ((e = datos.Actualizar(kPrepDEC, false))) return e;
        if ((e = datos.Actualizar(kPrepDE1, false))) return e;
        datos.Campo(kPrepDE2, QStringLiteral("FDE2FECMOD"), datos.hoy().toString(Qt::ISODate));
        // The change of state goes with the last write, so the application becomes ready to print
        // only if everything before it succeeded.
        datos.Campo(kPrepDE2, QStringLiteral("FDE2ESTPAC"), int(Funciones::EstadoSolicitud::ListaParaImprimir));
        return datos.Actualizar(kPrepDE2, false);
    });
    if (e) {
        // Undoing the transaction does not bring back the values in memory; without this the next
        // save would start from stamps and flags that were never stored.
        copia.restaura();
        return falla(e);
    }
    p.alegaciones = textos;
    return true;
}

}  // namespace Impresion
