/*
 * Reads and writes the forestation data of a parcel: its maintenance work in D00DCE and its
 * subrogations in D00TAF, and also lists holders and files and formats species data. The saving
 * functions check the input, ask PermiteCambios, fill the table's current record through Campo and
 * then write it with Nuevo or Actualizar. That record lives in the shared cClaseDatosADO, so the
 * read or initialisation must come before the fields are set, and the write after. Refusals and
 * database errors are shown through the prompter and answered with false, whereas the reading
 * functions hand their Error back or give an empty text.
 */
#include "declaration/datos_forestacion.h"

#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"

namespace Declaracion {

namespace {

const QString kDce = QStringLiteral("D00DCE");
const QString kTaf = QStringLiteral("D00TAF");

// The placeholders follow the order of the values that clave returns; the two have to change
// together.
const QString kCondicionDce =
    QStringLiteral("FDCECIFNIF=? AND FDCECODSOL=? AND FDCENUMIMP=? AND FDCENUMPA=? AND FDCEEXPFOR=?");
const QString kCondicionTaf =
    QStringLiteral("FTAFCIFNIF=? AND FTAFCODSOL=? AND FTAFNUMIMP=? AND FTAFNUMPA=? AND FTAFEXPSFO=?");

// Serves both tables, since their conditions take the same four parcel values first and the file
// number last. For D00TAF that is the subrogation's file, for D00DCE the one of the parcel's
// maintenance.
QVariantList clave(const ParcelaForestal& p, const QString& expediente)
{
    return {p.cifNif, p.solicitud, p.impreso, p.parcela, expediente};
}

void informaError(Prompter& prompter, Error e, const char* procedimiento)
{
    prompter.reportError(e.at(QStringLiteral("frmDatosForestacion"), QLatin1String(procedimiento)));
}

// The first three refusals of "Agregar" and "Actualizar".
bool subrogacionCompleta(Prompter& prompter, const Subrogacion& s)
{
    // The fields are tested in order and the first one missing decides the message, so the user
    // sees one refusal at a time.
    const char* falta = nullptr;
    if (s.nif.trimmed().isEmpty())
        falta = "Debe de seleccionar un Nif / Cif de un titular de subrogación";
    else if (s.expediente.trimmed().isEmpty())
        falta = "Debe de rellenar el expediente de forestación de la superficie de subrogación";
    else if (s.superficie == 0)
        falta = "Debe de rellenar la superficie de forestación de subrogación";
    if (!falta) return true;
    // The texts are plain char literals with accented letters, hence the conversion from UTF-8.
    prompter.message(QString::fromUtf8(falta), Icon::Critical);
    return false;
}

// Changes only the record in memory; the caller must have read or initialised it and must write it
// afterwards. The file number set here is also part of the key that kCondicionTaf searches by.
void ponSubrogacion(cClaseDatosADO& datos, const Subrogacion& s)
{
    datos.Campo(kTaf, QStringLiteral("FTAFNIFSFO"), s.nif);
    datos.Campo(kTaf, QStringLiteral("FTAFEXPSFO"), s.expediente);
    datos.Campo(kTaf, QStringLiteral("FTAFSUPSFO"), s.superficie);
}

}  // namespace

// The position in this list is the link to Mantenimiento::labores: value i belongs to the field at
// i, both when reading and when saving. Reordering it changes the meaning of values held by
// position.
const QList<QPair<QString, QString>>& LaboresMantenimiento()
{
    static const QList<QPair<QString, QString>> l = {
        {QStringLiteral("FDCEREPMAR"), QStringLiteral("Reposición de marras")},
        {QStringLiteral("FDCEAPORCA"), QStringLiteral("Aporcado")},
        {QStringLiteral("FDCECONCER"), QStringLiteral("Conservación Cerramientos")},
        {QStringLiteral("FDCELIMCOR"), QStringLiteral("Limpieza Cortafuegos")},
        {QStringLiteral("FDCEGRALIN"), QStringLiteral("Gradeo entre líneas")},
        {QStringLiteral("FDCEESCARD"), QStringLiteral("Escarda")},
        {QStringLiteral("FDCEPODFOR"), QStringLiteral("Poda en formación")},
        {QStringLiteral("FDCEGRACRU"), QStringLiteral("Gradeo cruzado")},
        {QStringLiteral("FDCEBINA"), QStringLiteral("Bina")},
        {QStringLiteral("FDCECAVA"), QStringLiteral("Cava")},
        {QStringLiteral("FDCECOLPRO"), QStringLiteral("Colocación de protectores")},
    };
    return l;
}

bool LeeMantenimiento(cClaseDatosADO& datos, const ParcelaForestal& p, const QString& expediente, Mantenimiento& m,
                      Error& error)
{
    m = {};
    // False covers both a missing row and a failed read; only the error argument tells them apart.
    // In both cases m has already been emptied.
    if (!datos.LeerFila(kDce, kCondicionDce, clave(p, expediente), error) || error) return false;
    for (const auto& labor : LaboresMantenimiento())
        m.labores << int(Funciones::NuloACeroDoble(datos.Campo(kDce, labor.first)));
    m.otros = Funciones::NuloACadena(datos.Campo(kDce, QStringLiteral("FDCEOTROS")));
    return true;
}

bool GuardaMantenimiento(cClaseDatosADO& datos, Prompter& prompter, const ParcelaForestal& p, const QString& expediente,
                         const Mantenimiento& m)
{
    // One non-zero task or some text other than blanks in the free field is enough; with none of
    // them nothing is read or written.
    bool alguna = !m.otros.trimmed().isEmpty();
    for (const int v : m.labores) alguna = alguna || v != 0;
    if (!alguna) {
        prompter.message(
            QStringLiteral("Debe rellenar alguna labor de mantenimiento para parcelas con linea de ayuda Q."),
            Icon::Critical);
        return false;
    }
    if (!Funciones::PermiteCambios(datos, prompter, p.cifNif, p.solicitud)) return false;
    Error e;
    // Whether the row exists decides the rest: a found row is loaded and updated, a missing one is
    // initialised, given its key and inserted.
    const bool existe = datos.LeerFila(kDce, kCondicionDce, clave(p, expediente), e);
    // The assignment inside the condition is intended: the table is initialised only when the row
    // is missing, and the key fields are set only if that succeeded.
    if (!e && !existe && !(e = datos.InicializaTabla(kDce))) {
        const QStringList campos{QStringLiteral("FDCECIFNIF"), QStringLiteral("FDCECODSOL"),
                                 QStringLiteral("FDCENUMIMP"), QStringLiteral("FDCENUMPA"),
                                 QStringLiteral("FDCEEXPFOR")};
        const QVariantList valores = clave(p, expediente);
        for (int i = 0; i < campos.size(); ++i) datos.Campo(kDce, campos[i], valores[i]);
    }
    if (!e) {
        const auto& labores = LaboresMantenimiento();
        // QList::value gives 0 for a position beyond the end, so a shorter list saves its missing
        // tasks as not done.
        for (int i = 0; i < labores.size(); ++i) datos.Campo(kDce, labores[i].first, m.labores.value(i));
        datos.Campo(kDce, QStringLiteral("FDCEOTROS"), m.otros);
        e = existe ? datos.Actualizar(kDce, false) : datos.Nuevo(kDce, false);
    }
    // Errors from the read, the initialisation and the write all end here, because each step is
    // skipped once e is set.
    if (e) {
        informaError(prompter, e, "Guardar Mantenimiento");
        return false;
    }
    return true;
}

QStringList TitularesForestacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    // The parameters must be set before the query runs, as it takes them from datos.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    const RowList filas = datos.EjecutaQuery(QStringLiteral("[CifNif Agrupados de titulares de forestacion]"), error);
    QStringList l;
    if (error || filas.isEmpty()) return l;
    // The blank entry comes first only when there are holders; without holders or on error the
    // list is wholly empty.
    l << QString();
    for (const QVariantList& f : filas.rows()) l << Funciones::NuloACadena(f.value(0));
    return l;
}

// Unlike TitularesForestacion, adds no blank entry: the files of the given holder are the whole
// list.
QStringList ExpedientesTitular(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nif,
                               Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    datos.ParamQuery(QStringLiteral("[NifSub]"), nif);
    const RowList filas = datos.EjecutaQuery(QStringLiteral("[Expedientes segun titular de forestacion]"), error);
    QStringList l;
    if (!error)
        for (const QVariantList& f : filas.rows()) l << Funciones::NuloACadena(f.value(0));
    return l;
}

QList<Subrogacion> SubrogacionesParcela(cClaseDatosADO& datos, const ParcelaForestal& p, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), p.cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), p.solicitud);
    datos.ParamQuery(QStringLiteral("[Impreso]"), p.impreso);
    datos.ParamQuery(QStringLiteral("[PA]"), p.parcela);
    const RowList filas =
        datos.EjecutaQuery(QStringLiteral("[Mantenimiento de titulares de forestacion por parcela]"), error);
    QList<Subrogacion> l;
    // The query's first three columns must be holder, file and area, in the order of Subrogacion's
    // members; a Null area becomes 0.
    if (!error)
        for (const QVariantList& f : filas.rows())
            l.append({Funciones::NuloACadena(f.value(0)), Funciones::NuloACadena(f.value(1)),
                      Funciones::NuloACeroDoble(f.value(2))});
    return l;
}

bool AgregaSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const ParcelaForestal& p, const Subrogacion& s)
{
    if (!subrogacionCompleta(prompter, s)) return false;
    Error e;
    // Looks for the new file number on this parcel, so the same file cannot be added twice to it,
    // even under another holder's NIF.
    const bool existe = datos.LeerFila(kTaf, kCondicionTaf, clave(p, s.expediente), e);
    if (!e && existe) {
        prompter.message(QStringLiteral("Ya ha asignado este expediente en esta parcela. No podrá agregarlo."),
                         Icon::Critical);
        return false;
    }
    // Comes after the duplicate check, so a repeated file is refused without asking for
    // permission. If the read failed, both this and the insertion are skipped and the error is
    // reported below.
    if (!e && !Funciones::PermiteCambios(datos, prompter, p.cifNif, p.solicitud)) return false;
    if (!e && !(e = datos.InicializaTabla(kTaf))) {
        datos.Campo(kTaf, QStringLiteral("FTAFCIFNIF"), p.cifNif);
        datos.Campo(kTaf, QStringLiteral("FTAFCODSOL"), p.solicitud);
        datos.Campo(kTaf, QStringLiteral("FTAFNUMIMP"), p.impreso);
        datos.Campo(kTaf, QStringLiteral("FTAFNUMPA"), p.parcela);
        ponSubrogacion(datos, s);
        e = datos.Nuevo(kTaf, false);
    }
    if (e) {
        informaError(prompter, e, "Refresca");
        return false;
    }
    return true;
}

// The row is found by expedienteFila, the file number it had, while s carries the new values.
// Changing file A1 to B2 reads the row under A1 and then puts B2 in its record.
bool ActualizaSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const ParcelaForestal& p,
                          const QString& expedienteFila, const Subrogacion& s)
{
    if (!subrogacionCompleta(prompter, s)) return false;
    Error e;
    const bool existe = datos.LeerFila(kTaf, kCondicionTaf, clave(p, expedienteFila), e);
    if (!e && !existe) {
        prompter.message(QStringLiteral("No se puede actualizar porque no se encuentra el registro."), Icon::Critical);
        return false;
    }
    if (!e && !Funciones::PermiteCambios(datos, prompter, p.cifNif, p.solicitud)) return false;
    if (!e) {
        // The four parcel fields are left as read; only holder, file and area change.
        ponSubrogacion(datos, s);
        e = datos.Actualizar(kTaf, false);
    }
    if (e) {
        informaError(prompter, e, "Refresca");
        return false;
    }
    return true;
}

bool BorraSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const ParcelaForestal& p,
                      const QString& expedienteFila)
{
    // No is the default answer, and anything but Yes leaves before the database is touched.
    if (prompter.ask(QStringLiteral("¿ Está seguro de que desea borrar este registro ?"), Buttons::YesNo, Answer::No,
                     Icon::Warning) != Answer::Yes)
        return false;
    if (!Funciones::PermiteCambios(datos, prompter, p.cifNif, p.solicitud)) return false;
    Error e;
    const bool existe = datos.LeerFila(kTaf, kCondicionTaf, clave(p, expedienteFila), e);
    if (!e && !existe) {
        prompter.message(QStringLiteral("El registro ha sido borrado por otro usuario"), Icon::Information);
        // A row that is already gone counts as success, since the result the user asked for holds.
        return true;
    }
    if (!e) e = datos.Borrar(kTaf, false);
    if (e) {
        informaError(prompter, e, "Refresca");
        return false;
    }
    return true;
}

namespace {

// A failed read gives an empty text without any message, so callers cannot tell it from a name
// left empty.
QString primerValor(cClaseDatosADO& datos, const QString& sql, const QVariantList& params)
{
    Error e;
    const RowList f = datos.LeerLista(sql, params, e);
    return e ? QString() : Funciones::NuloACadena(f.value(0, 0));
}

}  // namespace

QString NombreEspecie(cClaseDatosADO& datos, const QString& codigo)
{
    return primerValor(datos, QStringLiteral("SELECT FEFONOMVUL FROM M00EFO WHERE FEFOCODIGO=?"), {codigo});
}

QString NombreActuacion(cClaseDatosADO& datos, const QString& codigo)
{
    return primerValor(datos, QStringLiteral("SELECT FACTNOMBRE FROM M00ACT WHERE FACTCODCAP=?"), {codigo});
}

// Variety codes are looked up only within product 400, so the same code under another product does
// not answer here.
QString NombreTipoForestacion(cClaseDatosADO& datos, const QString& variedad)
{
    return primerValor(datos, QStringLiteral("SELECT FVARNOMBRE FROM M00VAR WHERE FVARCODPRD='400' AND FVARCODIGO=?"),
                       {variedad});
}

// Takes the whole part from the first three characters and the decimals from the last two,
// ignoring what lies between. "075,50" gives 75 and 50, shown as "75,50%"; the number conversion
// drops the leading zero.
QString ParticipacionEspecie(const QString& entrada)
{
    const QString e = entrada.trimmed();
    return QString::number(e.left(3).toInt()) + QLatin1Char(',') + e.right(2) + QLatin1Char('%');
}

// Only the first five characters count: "01200" becomes "1200 Pies/Ha". Blank or unreadable text
// gives 0, as toInt does on failure.
QString DensidadEspecie(const QString& entrada)
{
    return QString::number(entrada.left(5).trimmed().toInt()) + QStringLiteral(" Pies/Ha");
}

}  // namespace Declaracion
