/*
 * Handles the producers' organisation data kept in the application's header row, together with the
 * list of organisations in M00PHF it is chosen from. The list entry numbered kOPFHOtras stands for
 * an organisation outside the list, whose CIF and name are the stored ones. LeeCascara loads the
 * data and its stamp; GuardaCascara checks and writes them, and BorraCascara writes a
 * default-built DatosCascara over them. Both writes go through escribeCascara, which renews the
 * stamp on success.
 */
#include "schemes/organizacion_cascara.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

const QString kCascaraCif = QStringLiteral("FDE1CIFOPC");
const QString kCascaraNombre = QStringLiteral("FDE1NOMOPC");
const QString kCascaraAutoriza = QStringLiteral("FDE1AUTOP");
const QString kCascaraDeclara = QStringLiteral("FDE1DECAPR");
const QString kCascaraDocumenta = QStringLiteral("FDE1DOCPOD");
const QString kCascaraCifCesionaria = QStringLiteral("FDE1CIFCES");
const QString kCascaraNombreCesionaria = QStringLiteral("FDE1NOMCES");

Guardado escribeCascara(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                        QVariant& sello, const DatosCascara& d, const std::function<bool()>& comprueba)
{
    // The whole set of fields is written every time, so a DatosCascara must be complete: a member
    // left at its default overwrites the stored value. The flags are stored as 1 or 0.
    const QVariantMap valores{{kCascaraCif, d.cifOrganizacion},         {kCascaraNombre, d.nombreOrganizacion},
                              {kCascaraCifCesionaria, d.cifCesionaria}, {kCascaraNombreCesionaria, d.nombreCesionaria},
                              {kCascaraAutoriza, d.autoriza ? 1 : 0},   {kCascaraDocumenta, d.documenta ? 1 : 0},
                              {kCascaraDeclara, d.declaraUso ? 1 : 0}};
    // The write gets a copy of the stamp, so a refused or failed save leaves the caller's stamp as
    // it was read.
    QVariant nuevo = sello;
    const Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kCultivosCascara, comprueba,
                                         [&] { return EscribeDE1(datos, cifNif, solicitud, nuevo, valores); });
    if (g.guardado) sello = nuevo;
    return g;
}

}  // namespace

QList<Organizacion> LeeOrganizaciones(cClaseDatosADO& datos, Error& error)
{
    QList<Organizacion> lista;
    const RowList filas = datos.LeerLista(
        QStringLiteral("SELECT FPHFNUMREG, FPHFNOMBRE, FPHFCIFNIF FROM M00PHF ORDER BY FPHFNUMREG"), error);
    if (error) return lista;
    for (const QVariantList& f : filas.rows())
        lista.append({int(Values::asInteger(f.value(0))), Values::asText(f.value(1)), Values::asText(f.value(2))});
    return lista;
}

QString TextoOrganizacion(const Organizacion& o)
{
    // The number has to stay in front, since EsOtrasOrganizaciones recognises its entry by how the
    // text begins.
    return QString::number(o.numero) + QStringLiteral("   ") + o.nombre;
}

bool EsOtrasOrganizaciones(const QString& texto) { return texto.startsWith(QString::number(kOPFHOtras)); }

int PosicionOrganizacion(const QList<Organizacion>& lista, const QString& cif)
{
    // Remembered instead of returned at once, because an entry with the wanted CIF may come later
    // in the list and takes precedence. For entries numbered 1, 2 and kOPFHOtras, the CIF of the
    // second gives position 1 and an unknown or empty CIF gives 2. Without a kOPFHOtras entry the
    // answer is -1.
    int otras = -1;
    for (int i = 0; i < lista.size(); ++i) {
        if (lista[i].numero == kOPFHOtras) {
            if (otras < 0) otras = i;
        } else if (lista[i].cif == cif && !cif.isEmpty()) {
            return i;
        }
    }
    return otras;
}

CamposOrganizacion CamposDeOrganizacion(const Organizacion* elegida, const QString& cifGuardado,
                                        const QString& nombreGuardado)
{
    // An organisation of the list brings its own CIF and name, whatever was stored before.
    if (elegida && elegida->numero != kOPFHOtras) return {elegida->cif, elegida->nombre, false};
    // Reached with the kOPFHOtras entry or with nothing chosen; both keep the stored CIF and name,
    // and the last value is true only for the entry.
    return {cifGuardado, nombreGuardado, elegida != nullptr};
}

bool LeeCascara(cClaseDatosADO& datos, const QString& cifNif, int solicitud, DatosCascara& d, Error& error)
{
    CabeceraDE1 fila;
    d = {};
    if (!LeeDE1(datos, cifNif, solicitud,
                {kCascaraCif, kCascaraNombre, kCascaraAutoriza, kCascaraDeclara, kCascaraDocumenta,
                 kCascaraCifCesionaria, kCascaraNombreCesionaria},
                fila, error))
        return false;
    // Values are fetched by field name, so the order of the list given to LeeDE1 does not matter,
    // but a field missing from it would read as an empty value here.
    const auto texto = [&](const QString& c) { return Values::asText(fila.valores.value(c)); };
    const auto marca = [&](const QString& c) { return Values::asFlag(fila.valores.value(c)); };
    d.cifOrganizacion = texto(kCascaraCif);
    d.nombreOrganizacion = texto(kCascaraNombre);
    d.autoriza = marca(kCascaraAutoriza);
    d.declaraUso = marca(kCascaraDeclara);
    d.documenta = marca(kCascaraDocumenta);
    d.cifCesionaria = texto(kCascaraCifCesionaria);
    d.nombreCesionaria = texto(kCascaraNombreCesionaria);
    d.sello = fila.sello;
    return true;
}

bool BorrableCascara(const DatosCascara& guardados) { return !guardados.cifOrganizacion.isEmpty(); }

bool CompruebaCascara(cClaseDatosADO& datos, Prompter& prompter, const DatosCascara& d, bool otras, Error& error)
{
    const auto rechaza = [&](const QString& texto) {
        prompter.message(texto, Icon::Information);
        return false;
    };
    bool esCif = false;
    // CompruebaCifNif gets the prompter, so nothing more is shown when it refuses. The message for
    // a missing CIF comes only after it has let the empty text pass.
    if (!Funciones::CompruebaCifNif(d.cifOrganizacion, esCif, false, true, &prompter)) return false;
    if (d.cifOrganizacion.isEmpty()) return rechaza(kFaltaCifOPFH);
    if (d.nombreOrganizacion.isEmpty()) return rechaza(kFaltaNombreOPFH);
    // The assignee's CIF and name count only while documenta is set; otherwise they are written
    // unchecked, as they stand in d.
    if (d.documenta) {
        if (!Funciones::CompruebaCifNif(d.cifCesionaria, esCif, false, true, &prompter)) return false;
        if (d.cifCesionaria.isEmpty()) return rechaza(kFaltaCifCesionaria);
        if (d.nombreCesionaria.isEmpty()) return rechaza(kFaltaNombreCesionaria);
    }
    // An organisation entered as one outside the list must not be in M00PHF: its CIF is looked up
    // there, and a match is refused. This runs last, so the table is read only once the typed
    // fields are in order.
    if (otras) {
        const RowList r = datos.LeerLista(QStringLiteral("SELECT FPHFNUMREG FROM M00PHF WHERE FPHFCIFNIF = ?"),
                                          {d.cifOrganizacion}, error);
        // Returns without a message; the caller tells this from a refusal by error.
        if (error) return false;
        if (!r.isEmpty()) return rechaza(kOtrasReconocida);
    }
    return true;
}

Guardado GuardaCascara(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, DatosCascara& d,
                       bool otras)
{
    // The frame's check can answer only true or false, so a failed read inside it would look like
    // a refusal by the user's data. The error is caught here and put into the result afterwards.
    Error lectura;
    Guardado g = escribeCascara(datos, prompter, cifNif, solicitud, d.sello, d,
                                [&] { return CompruebaCascara(datos, prompter, d, otras, lectura); });
    if (lectura) g.error = lectura;
    return g;
}

Guardado BorraCascara(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, QVariant& sello)
{
    // The question takes the place of the checks, as blank values would not pass CompruebaCascara.
    // Only the stamp is renewed; the caller resets its own data.
    return escribeCascara(datos, prompter, cifNif, solicitud, sello, DatosCascara{},
                          [&] { return ConfirmaBorrarDatos(prompter); });
}

}  // namespace Complementarias
