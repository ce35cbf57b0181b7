/*
 * Loads an applicant from the database into plain structs and applies the rules that differ
 * between a company and a person. CargaDatosSolicitantes takes the lock, which leaves the D00SOL
 * row in the data object's buffer; LeerSolicitante then reads that buffer through the small column
 * helpers and adds the bank row. The Ajusta functions change the record in place, two of them also
 * returning how the name fields should look. Settings of the process reach these functions through
 * a Contexto, which ContextoActual fills.
 */
#include "applicants/solicitante.h"

#include <QDir>
#include <QFileInfo>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/text/interaction.h"
#include "shell/text/paths.h"
#include "shell/session/sesion.h"
#include "shell/text/spanish_text.h"

namespace Solicitantes {

// The position of an item is the value stored, so reordering or inserting items would change the
// meaning of existing rows. The list is built on the first call and the reference stays valid
// afterwards.
const QStringList& TiposSociedad()
{
    static const QStringList items = {
        QStringLiteral("<< Ninguna >>"),         QStringLiteral("SOCIEDAD MERCANTIL"),
        QStringLiteral("COMUNIDAD DE BIENES"),   QStringLiteral("S.C.M. AGRARIA"),
        QStringLiteral("S.A.T Producción"),      QStringLiteral("OTRAS SAT"),
        QStringLiteral("COMUNIDAD HEREDITARIA"), QStringLiteral("S.C.M EXPLOT.COM.TIERRA Y TR"),
        QStringLiteral("SOCIEDAD LABORAL"),      QStringLiteral("SOCIEDAD CIVIL"),
        QStringLiteral("ENTIDAD LOCAL"),         QStringLiteral("FUNDACIÓN"),
    };
    return items;
}

// The digit at the start of each text equals its index; keep both in step.
const QStringList& RegimenesMatrimoniales()
{
    static const QStringList items = {
        QStringLiteral("---"),
        QStringLiteral("1: Régimen de sociedad de gananciales"),
        QStringLiteral("2: Régimen de separación de bienes"),
        QStringLiteral("3: Régimen de participación"),
        QStringLiteral("4: Régimen dotal o parafernal"),
        QStringLiteral("5: Sociedad Conyugal"),
        QStringLiteral("6: Sociedad legal"),
    };
    return items;
}

// Index 0, the blank, is what LeerSolicitante gives a company.
const QStringList& Sexos()
{
    static const QStringList items = {QStringLiteral(" "), QStringLiteral("VARON"), QStringLiteral("MUJER")};
    return items;
}

// Both numbers are positions in TiposSociedad and must follow any change to that list.
bool AdmiteAgrarioExclusivo(int tipoSociedad) { return tipoSociedad == 1 || tipoSociedad == 8; }

// The result is a copy taken at the time of the call; later changes to the session or the database
// path do not reach it.
Contexto ContextoActual()
{
    Contexto c;
    c.codigoEntidad = Funciones::sCodigoEntidad;
    c.entidadColaboradora = Funciones::bEntidadColaboradora;
    c.numeroInterno = Sesion.bNumeroInterno;
    // Only the folder of the database in use is kept: /datos/base.mdb gives
    // /datos/Incidencias.mdb. The path is composed without checking that the file exists.
    c.incidencias = QFileInfo(Funciones::sRutaBD).dir().filePath(QStringLiteral("Incidencias.mdb"));
    c.plantillaAfectados = QDir(Paths::shareDir()).filePath(QStringLiteral("Surcanov1410.mdb"));
    return c;
}

// For a collaborating entity "1234567" becomes "12345" and "67"; a code of five characters or
// fewer leaves the second part empty.
void RepartirEntidad(const QString& codigo, bool entidadColaboradora, DatosSolicitante& d)
{
    if (entidadColaboradora) {
        d.entidadFija = codigo.left(5);
        d.entidad = codigo.mid(5);
    } else {
        d.entidadFija = codigo;
        d.entidad.clear();
    }
}

DatosSolicitante LimpiaDatosSolicitante(const Contexto& contexto, EstadoSolicitante& estado)
{
    DatosSolicitante d;
    RepartirEntidad(contexto.codigoEntidad, contexto.entidadColaboradora, d);
    // A fresh state drops the id, stamp and stored values of the applicant shown before, so a new
    // one cannot be compared with them.
    estado = EstadoSolicitante{};
    estado.nuevo = true;
    return d;
}

namespace {

const QString kSolSolicitante = QStringLiteral("D00SOL");

// The helpers below read the D00SOL row already in the buffer and run no query. A null value
// becomes an empty text here.
QString texto(const cClaseDatosADO& datos, const char* columna)
{
    return datos.Campo(kSolSolicitante, QString::fromLatin1(columna)).toString();
}

// A value that does not convert to a whole number gives 0, which is also the "none" item of the
// fixed lists.
int entero(const cClaseDatosADO& datos, const char* columna)
{
    return datos.Campo(kSolSolicitante, QString::fromLatin1(columna)).toInt();
}

// A value that cannot be read as a boolean counts as not marked.
bool marca(const cClaseDatosADO& datos, const char* columna)
{
    return SpanishText::toBoolean(datos.Campo(kSolSolicitante, QString::fromLatin1(columna))).value_or(false);
}

double decimal(const cClaseDatosADO& datos, const char* columna)
{
    return SpanishText::toNumber(datos.Campo(kSolSolicitante, QString::fromLatin1(columna))).value_or(0);
}

}  // namespace

// Everything is gathered in the local n and s and copied out at the end, so a failed read leaves
// the caller's record and state as they were.
Error LeerSolicitante(cClaseDatosADO& datos, const Contexto& contexto, DatosSolicitante& d, EstadoSolicitante& estado)
{
    DatosSolicitante n;
    EstadoSolicitante s;
    s.nuevo = false;

    // The check is called for the company flag it sets, which selects the branch further down. Its
    // result is ignored, so a stored number that fails the check does not stop the load.
    n.cifNif = texto(datos, "FSOLCIFNIF");
    (void)Funciones::CompruebaCifNif(n.cifNif, s.esCif, true, true, nullptr);
    n.apellido1 = texto(datos, "FSOLAPELL1");
    n.apellido2 = texto(datos, "FSOLAPELL2");
    n.nombre = texto(datos, "FSOLNOMBRE");
    n.direccion = texto(datos, "FSOLDIRECC");
    n.telefono = texto(datos, "FSOLTELEFO");
    n.provincia = texto(datos, "FSOLCODPRV");
    n.municipio = texto(datos, "FSOLCODMUN");
    n.codigoPostal = texto(datos, "FSOLCODPOS");
    n.errorDireccion = marca(datos, "FSOLERRDIR");
    RepartirEntidad(texto(datos, "FSOLCODENT"), contexto.entidadColaboradora, n);
    n.numeroInterno = texto(datos, "FSOLNUMINT");
    n.nifRepresentante = texto(datos, "FSOLNIFCON");
    (void)Funciones::CompruebaCifNif(n.nifRepresentante, s.representanteCif, true, true, nullptr);
    n.apellido1Representante = texto(datos, "FSOLAP1CON");
    n.apellido2Representante = texto(datos, "FSOLAP2CON");
    n.nombreRepresentante = texto(datos, "FSOLNOMCON");
    n.sexoRepresentante = entero(datos, "FSOLTRATAMRL");
    n.regimen = entero(datos, "FSOLREGMAT");
    n.nifConyuge = texto(datos, "FSOLNIFCO2");
    n.apellido1Conyuge = texto(datos, "FSOLAP1CO2");
    n.apellido2Conyuge = texto(datos, "FSOLAP2CO2");
    n.nombreConyuge = texto(datos, "FSOLNOMCO2");
    n.email = texto(datos, "FSOLEMAIL");
    n.movil = texto(datos, "FSOLMOVIL");

    // A company has no sex, spouse or regime; a person no company type.
    if (s.esCif) {
        n.tipoSociedad = entero(datos, "FSOLTIPSOC");
        n.sexo = 0;
        // The spouse columns were read above for everyone; emptying them here keeps values left in
        // a company's row from reaching the tab.
        n.nifConyuge.clear();
        n.apellido1Conyuge.clear();
        n.apellido2Conyuge.clear();
        n.nombreConyuge.clear();
        n.regimen = 0;
    } else {
        n.tipoSociedad = 0;
        n.sexo = entero(datos, "FSOLTRATAM");
    }
    n.agrarioExclusivo = marca(datos, "FSOLAGREXC");
    n.atp = marca(datos, "FSOLATP");
    n.numeroSocios = entero(datos, "FSOLNUMSOC");
    const QDate nacimiento = SpanishText::toDate(datos.Campo(kSolSolicitante, QStringLiteral("FSOLFECNAC")));
    // A missing or unreadable date becomes an empty text, the form the tab uses for no date.
    n.fechaNacimiento = nacimiento.isValid() ? SpanishText::date(nacimiento) : QString();
    n.numeroExpediente = texto(datos, "FSOLNUMEXP");
    n.ugmReferencia = decimal(datos, "FSOLUGMPRF");
    n.ugmActuales = decimal(datos, "fSolUGMAct");
    n.opciones.a1 = marca(datos, "FSOLDERTOD");
    n.opciones.a2 = marca(datos, "FSOLDERPAR");
    n.opciones.b1 = marca(datos, "FSOLTODUGM");
    n.opciones.b2 = marca(datos, "FSOLTODSUP");
    n.opciones.b3 = marca(datos, "FSOLPARSUP");

    s.cifNifGuardado = n.cifNif;
    // These are kept as the raw database values, since the texts above no longer tell a null from
    // an empty string.
    s.nombreGuardado = datos.Campo(kSolSolicitante, QStringLiteral("FSOLNOMBRE"));
    s.apellido1Guardado = datos.Campo(kSolSolicitante, QStringLiteral("FSOLAPELL1"));
    s.apellido2Guardado = datos.Campo(kSolSolicitante, QStringLiteral("FSOLAPELL2"));
    s.numeroInternoGuardado = datos.Campo(kSolSolicitante, QStringLiteral("FSOLNUMINT"));
    s.id = datos.Campo(kSolSolicitante, QStringLiteral("Id"));
    s.sello = datos.Campo(kSolSolicitante, QStringLiteral("Fecha_Modificacion"));

    Error e;
    const QString kBso = QStringLiteral("D00BSO");
    // False without an error means there is no bank row, and the bank fields simply stay empty.
    // Only a real error ends the load, just below.
    if (datos.LeerFila(kBso, QStringLiteral("FBSOCIFNIF=?"), {n.cifNif}, e)) {
        n.banco = datos.Campo(kBso, QStringLiteral("FBSOCODBAN")).toString();
        n.sucursal = datos.Campo(kBso, QStringLiteral("FBSOCODSUC")).toString();
        n.digitoControl = datos.Campo(kBso, QStringLiteral("FBSODIGCON")).toString();
        n.cuenta = datos.Campo(kBso, QStringLiteral("FBSOCUENTA")).toString();
    }
    if (e) return e;
    d = n;
    estado = s;
    return {};
}

bool CargaDatosSolicitantes(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const Contexto& contexto,
                            DatosSolicitante& d, EstadoSolicitante& estado, BloqueoSolicitante& bloqueo)
{
    // The lock leaves the row it wrote in the buffer: its stamp is the one the save will check.
    BloqueoSolicitante tomado(datos, prompter, cifNif);
    // A refused lock leaves before the hand-over, so the caller's own lock, record and state are
    // untouched.
    if (!tomado.tomado()) return false;
    bloqueo = std::move(tomado);
    if (Error e = LeerSolicitante(datos, contexto, d, estado)) {
        prompter.reportError(e.at(kVentana, QStringLiteral("CargaDatosSolicitantes")));
        return false;
    }
    return true;
}

// The company name lives in apellido1, which is why that field alone survives for a CIF and takes
// the longer limit.
AjusteNombre AjustaDatosPersonales(DatosSolicitante& d, bool esCif)
{
    AjusteNombre a;
    if (esCif) {
        a.etiqueta = QStringLiteral("Razón Social:");
        a.longitud = 70;
        a.restoVisible = false;
        d.apellido2.clear();
        d.nombre.clear();
    } else {
        a.etiqueta = QStringLiteral("Primer apellido:");
        a.longitud = 30;
    }
    return a;
}

AjusteNombre AjustaDatosRepresentante(DatosSolicitante& d, bool representanteCif)
{
    AjusteNombre a;
    a.etiqueta = QStringLiteral("Primer apellido:");
    a.longitud = 25;
    // Without a representative the company flag is not looked at: label and length stay those of a
    // person, and names already in the record are disabled but not emptied.
    if (d.nifRepresentante.isEmpty()) {
        a.primeroHabilitado = false;
        a.restoHabilitado = false;
        return a;
    }
    if (representanteCif) {
        a.etiqueta = QStringLiteral("Razón Social:");
        a.longitud = 40;
        a.restoVisible = false;
        d.apellido2Representante.clear();
        d.nombreRepresentante.clear();
    }
    return a;
}

// Only the fields that the other kind of applicant cannot have are reset; sexo and tipoSociedad
// are left as they are, whereas LeerSolicitante sets them itself.
void AjustaEmpresaPersona(DatosSolicitante& d, bool esCif)
{
    if (esCif) {
        d.nifConyuge.clear();
        d.apellido1Conyuge.clear();
        d.apellido2Conyuge.clear();
        d.nombreConyuge.clear();
        d.regimen = 0;
    } else {
        d.agrarioExclusivo = false;
    }
}

}  // namespace Solicitantes
