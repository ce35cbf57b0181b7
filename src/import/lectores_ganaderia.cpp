/*
 * Turns the livestock lines of a remittance block into rows of the application's tables. The
 * readers share the block's state: its connection, the applicant and application that key the
 * rows, and whether the header rows exist yet. New application rows go through NuevaFila, whose
 * callback sets only the columns that come from the line or are worked out from it. Some readers
 * also update a row that another line may have made, so the order of the lines matters: the flags
 * a VN0 line brings for D00PGR need that row to be there already. The first error ends a reader,
 * which undoes nothing it has saved.
 */
#include "import/lectores_ganaderia.h"

#include "applications/solicitud.h"
#include "import/bloque_remesa.h"
#include "import/registros_importacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/funciones_solicitud.h"

namespace Importar {

namespace {

// Works only for flags whose name in the line's layout is also their column name in the table, as
// one string serves for both.
void marcas(cClaseDatosADO& d, const QString& tabla, const LineaRemesa& l, std::initializer_list<const char*> campos)
{
    for (const char* c : campos) d.Campo(tabla, QLatin1String(c), l.marca(c));
}

}  // namespace

Error ImportaPGR(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    if (!b.cabecera) {
        // A block without DG0 or DG7 before its livestock lines: the application's header rows come from here.
        if (Error e = Funciones::InicializaDatosSolicitud(d, b.cifNif, b.solicitud)) return e;
        // Set between the initialisation and the insertion, so that the province and, for a closed
        // block, the state are in the buffers when the header rows are written.
        d.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPPRODEC"), l.bruto("ProvinciaDec"));
        if (b.estado == EstadoImportadas::Cerradas)
            d.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2ESTPAC"), int(Funciones::EstadoSolicitud::Cerrada));
        if (Error e = Solicitudes::InsertaSolicitudNueva(d, d.hoy(), Solicitudes::EstadoNueva::ComoEsta)) return e;
        // Set only once the insertion has succeeded; from then on a further PGR line of the block
        // skips the header and just adds its own row.
        b.cabecera = true;
    }
    return NuevaFila(b, "D00PGR", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FPGRLISSOC"), l.marca("FPGRLISSOC"));
        d.Campo(t, QStringLiteral("FPGRCEBCIF"), NifLeido(l.partesNif("FPGRCEBCIF")));
        d.Campo(t, QStringLiteral("FPGRCODCAU"), l.texto("FPGRCODCAU"));
    });
}

Error ImportaDPG(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    const QString exp = QStringLiteral("D00EXP");
    const QString codigo = l.bruto("FEXPCODEXP");
    Error e;
    const bool existe = d.LeerFila(exp, QStringLiteral("FEXPCIFNIF = ? AND FEXPCODEXP = ?"), {b.cifNif, codigo}, e);
    // LeerFila gives false both for a missing row and for a failed read, so the error is looked at
    // before a holding is taken as new.
    if (e) return e;
    qint64 orden = 0;
    if (existe) {
        // A known holding keeps its order number, which the D00DPG row below refers to.
        orden = d.Campo(exp, QStringLiteral("FEXPNUMORD")).toLongLong();
    } else {
        orden = Funciones::SiguienteOrdenExplotacion(d, b.cifNif, e);
        if (e || (e = d.InicializaTabla(exp))) return e;
        d.Campo(exp, QStringLiteral("FEXPCIFNIF"), b.cifNif);
        d.Campo(exp, QStringLiteral("FEXPNUMORD"), orden);
        d.Campo(exp, QStringLiteral("FEXPCODEXP"), codigo);
    }
    // The holding's place and type are the file's, for a holding the applicant had as well.
    d.Campo(exp, QStringLiteral("FEXPCODPRV"), l.bruto("FEXPCODPRV"));
    d.Campo(exp, QStringLiteral("FEXPCODMUN"), l.bruto("FEXPCODMUN"));
    d.Campo(exp, QStringLiteral("FEXPTIPEXP"), l.entero("FEXPTIPEXP"));
    // The holding is saved before the row that points to it. That row has two numbers: FDPGNUMORD
    // is the line's own, FDPGORDEXP the holding's. A line numbered 1 for a holding stored under
    // order 3 gives 1 and 3.
    if ((e = existe ? d.Actualizar(exp, false) : d.Nuevo(exp, false))) return e;
    return NuevaFila(b, "D00DPG", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FDPGCODEXP"), codigo);
        d.Campo(t, QStringLiteral("FDPGNUMORD"), l.entero("FDPGNUMORD"));
        d.Campo(t, QStringLiteral("FDPGORDEXP"), orden);
    });
}

Error ImportaPPG(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00PRO", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FPRONUMORD"), l.entero("FPRONUMORD"));
        d.Campo(t, QStringLiteral("FPRODNIPRO"), NifLeido(l.partesNif("FPRODNIPRO")));
    });
}

Error ImportarRPG(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00RPG", [&](cClaseDatosADO& d, const QString& t) {
        for (const char* c : {"FRPGNUMIMP", "FRPGNUMPA", "FRPGNUMPAC", "FRPGPOLIGO", "FRPGPARCE", "FRPGRECINT"})
            d.Campo(t, QLatin1String(c), l.entero(c));
        // Province and municipality are taken as text: read as numbers, "05" would become 5.
        d.Campo(t, QStringLiteral("FRPGCODPRV"), l.bruto("FRPGCODPRV"));
        d.Campo(t, QStringLiteral("FRPGCODMUN"), l.bruto("FRPGCODMUN"));
        d.Campo(t, QStringLiteral("FRPGSUPDEC"), l.area("FRPGSUPDEC"));
        // The bovine holding, else the sheep-and-goat one.
        const QString bovino = l.texto("CodExpBov");
        // With both codes filled only the bovine one is stored; with neither, the column gets an
        // empty text.
        d.Campo(t, QStringLiteral("FRPGCODEXP"), bovino.isEmpty() ? l.texto("CodExpBovCap") : bovino);
    });
}

Error ImportaVN0(EstadoBloque& b, const LineaRemesa& l)
{
    Error e = NuevaFila(b, "D00VN0", [&](cClaseDatosADO& d, const QString& t) {
        marcas(d, t, l, {"FVN0VENLEC", "FVN0VENDIR", "FVN0VENCOM", "FVN0NOUSAD", "FVN0DOCNOU", "FVN0NUMMAX"});
    });
    if (e) return e;
    const QString pgr = QStringLiteral("D00PGR");
    // Without a PGR row there is no error to return: the line ends well and its two flags are not
    // stored.
    if (!b.datos.LeerFila(pgr, QStringLiteral("FPGRCIFNIF = ? AND FPGRCODSOL = ?"), {b.cifNif, b.solicitud}, e))
        return e;
    marcas(b.datos, pgr, l, {"FPGRLIBREG", "FPGRRENLEC"});
    return b.datos.Actualizar(pgr, false);
}

Error ImportaOVC(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00OVC", [&](cClaseDatosADO& d, const QString& t) {
        marcas(d, t, l, {"FOVCMAXCAL", "FOVCCERLEC", "FOVCMAXDES", "FOVCLIBACT", "FOVCCAPMAX", "FOVCLIBREG"});
        for (const char* c : {"FOVCRAZAGR", "FOVCDIRAGR", "FOVCCPOAGR", "FOVCTELAGR"})
            d.Campo(t, QLatin1String(c), l.texto(c));
        d.Campo(t, QStringLiteral("FOVCCIFAGR"), NifLeido(l.partesNif("FOVCCIFAGR")));
    });
}

Error ImportaLAC(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00LAC", [&](cClaseDatosADO& d, const QString& t) {
        marcas(d, t, l, {"FLACMAXDES", "FLACMAXCAL", "FLACCEROFI"});
    });
}

Error ImportaGAA(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    Error e;
    const QString codigo = l.texto("FSM1CODEXP");
    if (!codigo.isEmpty()) {
        // Max over no rows is null, which reads as 0, so the first holding gets 1; after a highest
        // number of 4 the next gets 5. The count is kept per applicant and application.
        const RowList ultima =
            d.LeerLista(QStringLiteral("SELECT Max(FSM1NUMORD) FROM D00SM1 WHERE FSM1CIFNIF = ? AND FSM1CODSOL = ?"),
                        {b.cifNif, b.solicitud}, e);
        if (e) return e;
        const qint64 orden = ultima.value(0, 0).toLongLong() + 1;
        e = NuevaFila(b, "D00SM1", [&](cClaseDatosADO& d, const QString& t) {
            d.Campo(t, QStringLiteral("FSM1CODEXP"), codigo);
            d.Campo(t, QStringLiteral("FSM1NUMORD"), orden);
        });
        if (e) return e;
    }
    // Reached with or without a holding code. D00SM1 gains a row for each line that names a
    // holding, while D00GAN is looked up by application: the first GAA line creates its row and
    // later ones overwrite the flag, so the last line's value stands.
    const QString gan = QStringLiteral("D00GAN");
    const bool existe =
        d.LeerFila(gan, QStringLiteral("FGANCIFNIF = ? AND FGANCODSOL = ?"), {b.cifNif, b.solicitud}, e);
    if (e) return e;
    if (!existe)
        return NuevaFila(b, "D00GAN", [&](cClaseDatosADO& d, const QString& t) { marcas(d, t, l, {"FGANTRHSM4"}); });
    marcas(d, gan, l, {"FGANTRHSM4"});
    return d.Actualizar(gan, false);
}

Error ImportaES2(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00RAZ", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FRAZNUMORD"), l.entero("FRAZNUMORD"));
        for (const char* c : {"FRAZCODEXP", "FRAZRAZA", "FRAZESPECI"}) d.Campo(t, QLatin1String(c), l.texto(c));
        // The measure is fixed here and not read from the line; ES4 lines go to a table of their
        // own and set no such column.
        d.Campo(t, QStringLiteral("FRAZMEDIDA"), QStringLiteral("S2"));
    });
}

Error ImportaES4(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00EX4", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FEX4NUMORD"), l.entero("FEX4NUMORD"));
        for (const char* c : {"FEX4CODEXP", "FEX4ESPECI"}) d.Campo(t, QLatin1String(c), l.texto(c));
    });
}

}  // namespace Importar
