/*
 * Holds the tables that tie the header check boxes and year combos to their D00DEC columns, and
 * builds a CabeceraSolicitud from the database. CargaDatosSolicitudes reads the four header rows
 * first, then goes through ControlesMarcas and Documentaciones to fill the marks and years, so a
 * control missing from those tables is not loaded. LimpiaDatosSolicitud gives the blank header
 * used when a row is missing. EntradasAnio is the one source of the year lists, from which
 * IndiceAnio and AnioDeIndice convert in both directions.
 */
#include "applications/controles_cabecera.h"

#include "shell/db/cclasedatosado.h"

namespace Solicitudes {

// Built on the first call and shared afterwards, so the reference stays good for the life of the
// program. The columna text is also the key under which CargaDatosSolicitudes stores the mark. The
// six FDECANT columns appear again in Documentaciones, and the two tables have to agree on their
// names.
const QList<ControlMarca>& ControlesMarcas()
{
    static const QList<ControlMarca> l = {
        {"chkPUnico", "FDECPUNICO", 1},
        {"chkAUnico", "FDECADMRPU", 1},
        {"chkFruCas", "FDECFRUCAS", 1},
        {"chkAlgodon", "FDECALGODO", 1},
        {"chkRemAzu", "FDECREMAZU", 1},
        {"chkForraj", "FDECFORRAJ", 1},
        {"chkSolIC1", "FDECSOLIC", 1},
        {"chkSolIC2", "FDECSOLIC2", 1},
        {"chkNingun", "FDECNINGUN", 1},
        {"chkSolAmb", "FDECSOLAMB", 1},
        {"chkSecCas", "FDECSECCAS", 1},
        {"chkCalTab", "FDECCALTAB", 1},
        {"chkCalLeg", "FDECCALLEG", 1},
        {"chkRotSec", "FDECROTSEC", 1},
        {"chkPagAlg", "FDECPAGALG", 1},
        {"chkPagAzu", "FDECPAGAZU", 1},
        {"chkPrivno", "FDECPRIVNO", 1},
        {"chkFor1", "FDECFOR1", 1},
        {"chkFor2", "FDECFOR2", 1},
        {"ChkFor3", "FDECFOR3", 1},
        {"chkPagExp", "FDECPAGEXP", 1},
        {"chkPagCar", "FDECPAGCAR", 1},
        {"chkCapVul", "FDECCAPVUL", 1},
        {"chkOvpVul", "FDECOVPVUL", 1},
        {"chkLacCal", "FDECLACCAL", 1},
        {"chkLacVul", "FDECLACVUL", 1},
        {"chkOvpCal", "FDECOVPCAL", 1},
        {"chkDECANTCIF", "FDECANTCIF", 2},
        {"chkDECANTCER", "FDECANTCER", 2},
        {"chkDECANTOBJ", "FDECANTOBJ", 2},
        {"chkDECANTAZU", "FDECANTAZU", 2},
        {"chkDECANTEST", "FDECANTEST", 2},
        {"chkDECANTREP", "FDECANTREP", 2},
        {"chk204", "FDECRES204", 2},
        {"chkSolArrPro", "FDECARRPRO", 2},
        {"chkSolSubFor", "FDECSUBFOR", 2},
        {"chkSolMedAgro(0)", "FDECSOLS1A", 3},
        {"chkSolMedAgro(1)", "FDECSOLS1B", 3},
        {"chkSolMedAgro(2)", "FDECSOLSM2", 3},
        {"chkSolMedAgro(3)", "FDECSOLSM3", 3},
        {"chkSolMedAgro(4)", "FDECSOLSM4", 3},
        {"chkSolMedAgro(5)", "FDECSOLSM5", 3},
        {"chkSolMedAgro(6)", "FDECSOLSM7", 3},
        {"chkSolMedAgro(7)", "FDECSOLS9A", 3},
        {"chkSolMedAgro(8)", "FDECSOLS9B", 3},
        {"chkSolMedAgro(9)", "FDECSOLS12", 3},
        {"chkSolMedAgro(10)", "FDECSOLS13", 3},
        {"chkSolMedAgro(11)", "FDECSOLS14", 3},
        {"chkSolMedAgro(12)", "FDECSOLP14", 3},
        {"chkSolMedAgro(13)", "FDECSOLS16", 3},
        {"chkSolMF", "FDECSOLMF", 3},
        {"chkSubrog", "FDECSUBROG", 4},
        {"chkGanDec", "FDECGANDEC", 4},
        {"chkAPI", "FDECAPI", 4},
        {"chkOrg(0)", "FDECNELP", 4},
        {"chkOrg(1)", "FDECSOHISC", 4},
        {"chkOrg(2)", "FDECAGROCO", 4},
        {"chkOrg(3)", "FDECLGAI", 4},
        {"chkOrg(4)", "FDECCERES", 4},
        {"chkOrg(5)", "FDECECOAGR", 4},
        {"chkOrg(6)", "FDECOTROS", 4},
    };
    return l;
}

const QList<Documentacion>& Documentaciones()
{
    static const QList<Documentacion> l = {
        {"chkDECANTCIF", "FDECANTCIF", "cboFotocopia", "FDECCAMFOT", false},
        {"chkDECANTCER", "FDECANTCER", "cboCertificado", "FDECCAMCER", false},
        {"chkDECANTOBJ", "FDECANTOBJ", "cboDocumentacion", "FDECCAMDOC", false},
        {"chkDECANTAZU", "FDECANTAZU", "cboCopia", "FDECCAMCOP", true},
        {"chkDECANTEST", "FDECANTEST", "cboEstatutos", "FDECCAMEST", false},
        {"chkDECANTREP", "FDECANTREP", "cboRepresentacion", "FDECCAMREP", false},
    };
    return l;
}

// The blank entry has to stay first: IndiceAnio gives 0 for no year, and AnioDeIndice reads 0 back
// as no year.
QStringList EntradasAnio(bool copia)
{
    if (copia) return {QStringLiteral(" "), QStringLiteral("2012")};
    return {QStringLiteral(" "), QStringLiteral("2010"), QStringLiteral("2011"), QStringLiteral("2012")};
}

// Looks the year up by its text in the list the combo shows. 2012 gives 3 in a full combo and 1 in
// the copy combo; 2010 gives 1 in the full one but 0 in the copy combo, which lacks it.
int IndiceAnio(const QVariant& anio, bool copia)
{
    if (anio.isNull()) return 0;
    bool ok = false;
    const int valor = anio.toInt(&ok);
    // Text that is not a number and a stored 0 both count as no year.
    if (!ok || valor == 0) return 0;
    const int i = static_cast<int>(EntradasAnio(copia).indexOf(QString::number(valor)));
    return i < 0 ? 0 : i;
}

int AnioDeIndice(int indice, bool copia)
{
    const QStringList e = EntradasAnio(copia);
    // An index of -1, which a combo without a selection gives, is taken like the blank entry, and
    // so is one past the end.
    if (indice <= 0 || indice >= e.size()) return 0;
    return e.at(indice).toInt();
}

QString TextoTipoProductor(const QVariant& tipo)
{
    const QString t = tipo.toString();
    if (t == QLatin1String("P")) return QStringLiteral("PEQUEÑO");
    if (t == QLatin1String("G")) return QStringLiteral("GRANDE");
    if (t == QLatin1String("O")) return QStringLiteral("OTROS");
    return {};
}

// Works in place and touches only the fields set below; the rest, modificacion among them, keep
// their values, so the loader resets that one itself. Afterwards the marks map holds the single
// key FDECADMRPU: the other marks are absent, not stored as false.
void LimpiaDatosSolicitud(CabeceraSolicitud& cabecera, bool admitido)
{
    cabecera.nueva = true;
    cabecera.marcas.clear();
    cabecera.marcas.insert(QStringLiteral("FDECADMRPU"), admitido);
    cabecera.anios.clear();
    cabecera.otroOrganismo.clear();
    cabecera.observaciones.clear();
    cabecera.motivo.clear();
    cabecera.solicitudIndividual = false;
    cabecera.ayudasDirectas = false;
    cabecera.ayudasMedidas = false;
    cabecera.marcasCambiadas = false;
    cabecera.otrosCambiados = false;
}

Error CargaDatosSolicitudes(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool admitido,
                            CabeceraSolicitud& cabecera)
{
    const QVariantList clave{cifNif, solicitud};
    bool todas = true;
    for (const char* tabla : {"D00DEC", "D00DE1", "D00DE2", "D00DE3"}) {
        const QString t = QLatin1String(tabla);
        // D00DE1 gives the prefix FDE1, so its key columns are FDE1CIFNIF and FDE1CODSOL.
        const QString pre = QLatin1Char('F') + t.mid(3, 3);
        Error e;
        const bool hay =
            datos.LeerFila(t, pre + QStringLiteral("CIFNIF=? AND ") + pre + QStringLiteral("CODSOL=?"), clave, e);
        if (e) return e;
        // The read comes before this test, so the remaining rows are tried even after one is
        // missing; an error still ends the load at once.
        todas = todas && hay;
    }
    // Filled as a copy and assigned at the end. Starting from the current header carries over the
    // fields that are not set below.
    CabeceraSolicitud c = cabecera;
    c.cifNif = cifNif;
    c.solicitud = solicitud;
    c.sellos.clear();
    if (!todas) {
        LimpiaDatosSolicitud(c, admitido);
        c.modificacion = false;
        cabecera = c;
        return {};
    }
    // Reads from the row that LeerFila left in the data object for that table, so it is of use
    // only once the loop above has found all four rows.
    auto campo = [&](const char* tabla, const char* col) {
        return datos.Campo(QLatin1String(tabla), QLatin1String(col));
    };
    c.nueva = false;
    c.marcas.clear();
    for (const ControlMarca& m : ControlesMarcas())
        c.marcas.insert(QLatin1String(m.columna), campo("D00DEC", m.columna).toBool());
    c.anios.clear();
    for (const Documentacion& d : Documentaciones())
        c.anios.insert(QLatin1String(d.columnaAnio), campo("D00DEC", d.columnaAnio).toInt());
    c.otroOrganismo = campo("D00DEC", "FDECDESOTR").toString();
    c.modificacion = campo("D00DE1", "FDE1MODIFI").toBool();
    c.complementariaRemolacha = campo("D00DE1", "FDE1COMREM").toBool();
    c.solicitudIndividual = campo("D00DE2", "FDE2SOLIND").toBool();
    c.motivo = campo("D00DE2", "FDE2OBSMOD").toString();
    c.ayudasDirectas = campo("D00DE2", "FDE2AYUDIR").toBool();
    c.ayudasMedidas = campo("D00DE2", "FDE2AYUMED").toBool();
    c.observaciones = campo("D00DE3", "FDE3OBSERV").toString();
    c.estado = Funciones::EstadoSolicitud(campo("D00DE2", "FDE2ESTPAC").toInt());
    c.fechaPresentacion = campo("D00DE2", "FDE2FECPAC").toString();
    c.tipoProductor = campo("D00DE3", "FDE3TIPPRD").toString();
    c.cifOPC = campo("D00DE1", "FDE1CIFOPC").toString();
    c.nifLegumbres = campo("D00DE1", "FDE1LEGNIF").toString();
    // Keeps one Fecha_Modificacion per table, keyed by table name, as it stood when the row was
    // read.
    for (const char* tabla : {"D00DEC", "D00DE1", "D00DE2", "D00DE3"})
        c.sellos.insert(QLatin1String(tabla), campo(tabla, "Fecha_Modificacion"));
    c.marcasCambiadas = false;
    c.otrosCambiados = false;
    cabecera = c;
    return {};
}

}  // namespace Solicitudes
