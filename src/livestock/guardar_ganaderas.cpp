/*
 * Moves the livestock forms and their lines between the window's cells and the D00 tables. A save
 * asks PermiteCambios first, applies the tab's checks, and only then opens one transaction that
 * writes the rows and ends with SellaCambio. It has three outcomes: ok, an error, or neither when
 * it was refused or its holding line is gone. Tables per tab map fields and cells to columns, so
 * GuardaFormulario and GuardaLinea each serve several tabs, while GuardaPGR stores header and
 * holding line together. Smaller functions check CIFs, recover an associative holding and test
 * what the enclosures need.
 */
#include "livestock/guardar_ganaderas.h"

#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Ganaderia {

namespace {

const QString kVentana = QStringLiteral("frmPrimasGanaderas");
const QString kSocios =
    QStringLiteral("No puede ser un solicitante individual y marcar que presenta listado de socios como cebadero.");
const QString kEspecie = QStringLiteral("Debe indicar la Especie");
const QString kExplotacion = QStringLiteral("Debe indicar el código de la explotación");
const QString kTitular = QStringLiteral("Debe indicar el DNI/CIF del titular original del compromiso");

// A flag is stored 1 or 0, as every other writer stores it.
QVariant valorCampo(const QString& campo, const QVariant& v)
{
    if (EsMarca(campo)) return v.toBool() ? 1 : 0;
    // A null or absent value is stored as an empty text.
    return v.toString();
}

// Reads the application's row of the table (new buffer when it has none), sets the values and writes it.
Error escribeFila(cClaseDatosADO& datos, const QString& tabla, const Solicitud& s, const QVariantMap& valores)
{
    Error e;
    // For an existing row the read fills the buffer, so columns that valores does not name keep
    // their stored content when the row is updated.
    const bool existe = datos.LeerFila(tabla, CondicionSolicitud(tabla), {s.cifNif, s.numero}, e);
    if (e) return e;
    if (!existe) {
        if (Error f = datos.InicializaTabla(tabla)) return f;
        datos.Campo(tabla, QLatin1Char('F') + tabla.mid(3, 3) + QStringLiteral("CIFNIF"), s.cifNif);
        datos.Campo(tabla, QLatin1Char('F') + tabla.mid(3, 3) + QStringLiteral("CODSOL"), s.numero);
    }
    for (auto it = valores.begin(); it != valores.end(); ++it) datos.Campo(tabla, it.key(), it.value());
    return existe ? datos.Actualizar(tabla, false) : datos.Nuevo(tabla, false);
}

QVariantMap valoresFormulario(Pestana p, const Formulario& f)
{
    QVariantMap v;
    // The field list drives the loop, not the form: a field absent from f is written as 0 or as
    // empty text. Callers therefore pass the complete form, or they wipe what they leave out.
    for (const QString& c : CamposFormulario(p)) v.insert(c, valorCampo(c, f.value(c)));
    return v;
}

QString texto(const QVariantMap& celdas, const char* clave)
{
    // fromUtf8 is needed because some cell keys carry accents, such as "Código Explotación".
    // Trimming makes a cell of blanks count as empty in the checks.
    return celdas.value(QString::fromUtf8(clave)).toString().trimmed();
}

// The error catalogue's text of a finding, shown as a refusal.
void rechazaConTexto(Prompter& prompter, const QString& texto)
{
    // With no text nothing is shown, but the caller still refuses the save.
    if (!texto.isEmpty()) prompter.message(texto, Icon::Critical);
}

// Wraps a failure with the window and the procedure where it arose; ok stays unset.
Guardado fallo(Error e, const char* procedimiento)
{
    Guardado g;
    g.error = std::move(e);
    g.error.at(kVentana, QString::fromLatin1(procedimiento));
    return g;
}

// A line table of tabs 2 to 6.
struct TablaLineas {
    QString tabla;
    const char* procedimiento;
    // field <- cell key
    QList<QPair<QString, QString>> campos;
    // The function that gives the next line number of this same table. GuardaLinea calls it inside
    // its transaction.
    NumeroLinea (*siguiente)(cClaseDatosADO&, const QString&, int);
};

// The tables are static, so the returned pointer stays valid. It is null for the tabs without
// lines and also for kPGR, whose holding lines GuardaPGR and BorraLinea handle themselves.
const TablaLineas* tablaLineas(Pestana p)
{
    static const TablaLineas sm1{QStringLiteral("D00SM1"),
                                 "GuardaSM1",
                                 {{QStringLiteral("FSM1CODEXP"), QStringLiteral("Código Explotación")}},
                                 NumeroRazaSM1};
    static const TablaLineas raz{QStringLiteral("D00RAZ"),
                                 "GuardaRAZ",
                                 {{QStringLiteral("FRAZESPECI"), QStringLiteral("CodEsp")},
                                  {QStringLiteral("FRAZRAZA"), QStringLiteral("CodRaz")},
                                  {QStringLiteral("FRAZCODEXP"), QStringLiteral("CodExp")}},
                                 NumeroRaza};
    static const TablaLineas ex4{QStringLiteral("D00EX4"),
                                 "GuardaExpSM4",
                                 {{QStringLiteral("FEX4ESPECI"), QStringLiteral("CodEsp")},
                                  {QStringLiteral("FEX4CODEXP"), QStringLiteral("CodExp")}},
                                 NumeroRazaExpSM4};
    static const TablaLineas sm2{QStringLiteral("D00SM2"),
                                 "GuardaSM2",
                                 {{QStringLiteral("FSM2ESPECI"), QStringLiteral("CodEsp")},
                                  {QStringLiteral("FSM2RAZA"), QStringLiteral("CodRaza")},
                                  {QStringLiteral("FSM2NIFSUB"), QStringLiteral("NifSub")}},
                                 NumeroRazaSM2};
    static const TablaLineas sm4{QStringLiteral("D00SM4"),
                                 "GuardaSM4",
                                 {{QStringLiteral("FSM4ESPECI"), QStringLiteral("CodEsp")},
                                  {QStringLiteral("FSM4NIFSUB"), QStringLiteral("NifSub")}},
                                 NumeroRazaSM4};
    switch (p) {
    case kSM1: return &sm1;
    case kRazas: return &raz;
    case kSM4: return &ex4;
    case kSubrogSM2: return &sm2;
    case kSubrogSM4: return &sm4;
    default: return nullptr;
    }
}

// The refusal of a line by the checks of its save; empty when it may be saved.
QString rechazoLinea(Pestana p, const QVariantMap& c, bool solsm2)
{
    // The checks look at the Especie and Raza cells, while the columns are filled from CodEsp and
    // CodRaz or CodRaza. Whoever fills the map has to keep each pair in step.
    const bool sinEspecie = texto(c, "Especie").isEmpty();
    switch (p) {
    case kSM1:
        if (texto(c, "Código Explotación").isEmpty())
            return QStringLiteral("Debe indicar el código de explotación para SM1.");
        return {};
    case kRazas:
        if (sinEspecie) return kEspecie;
        if (texto(c, "Raza").isEmpty()) return QStringLiteral("Debe indicar la raza");
        // The holding code is required only when sub-measure 2 is asked for; otherwise the line is
        // saved without it.
        if (texto(c, "CodExp").isEmpty() && solsm2) return kExplotacion;
        return {};
    case kSM4:
        if (sinEspecie) return kEspecie;
        if (texto(c, "CodExp").isEmpty()) return kExplotacion;
        return {};
    case kSubrogSM2: {
        if (sinEspecie) return kEspecie;
        if (texto(c, "Raza").isEmpty()) return QStringLiteral("Debe indicar la Raza");
        // NumeroCelda reads an empty cell as 0, so an empty cell gets the message about a positive
        // number, and only text that is no number, such as "abc", gets the one about a numeric
        // value.
        const auto ugm = NumeroCelda(c.value(QStringLiteral("UGMSUB")));
        if (!ugm) return QStringLiteral("Debe introducir un valor númerico en 'UGM Subrog.'");
        if (*ugm <= 0) return QStringLiteral("Debe introducir un número positivo en 'UGM Subrog.'");
        if (texto(c, "NifSub").isEmpty()) return kTitular;
        return {};
    }
    case kSubrogSM4: {
        if (sinEspecie) return kEspecie;
        const auto ugm = NumeroCelda(c.value(QStringLiteral("UGMSUB")));
        // Unlike sub-measure 2, the UGM may be 0 or empty here, and then no original holder is
        // asked for. A UGM of 3 with an empty NifSub is refused.
        if (ugm.value_or(0) != 0 && texto(c, "NifSub").isEmpty()) return kTitular;
        return {};
    }
    default: return {};
    }
}

}  // namespace

QString TablaFormulario(Pestana p)
{
    switch (p) {
    case kPGR: return QStringLiteral("D00PGR");
    case kVN: return QStringLiteral("D00VN0");
    // The form of this tab lives in D00GAN, while its lines go to D00EX4; D00SM4 belongs to the
    // subrogation tab.
    case kSM4: return QStringLiteral("D00GAN");
    case kOVICAP: return QStringLiteral("D00OVC");
    case kLAC: return QStringLiteral("D00LAC");
    default: return {};
    }
}

// These lists decide both what LeeFormulario reads and what a save writes, so a field added here
// takes part in both. A new text field must also be added to EsMarca.
const QStringList& CamposFormulario(Pestana p)
{
    static const QStringList pgr{QStringLiteral("FPGRCODCAU"), QStringLiteral("FPGRLISSOC"),
                                 QStringLiteral("FPGRCEBCIF")};
    static const QStringList vn{QStringLiteral("FVN0VENLEC"), QStringLiteral("FVN0NOUSAD"),
                                QStringLiteral("FVN0DOCNOU"), QStringLiteral("FVN0VENDIR"),
                                QStringLiteral("FVN0VENCOM"), QStringLiteral("FVN0NUMMAX"),
                                QStringLiteral("FVN0VULMAX")};
    static const QStringList gan{QStringLiteral("FGANTRHSM4")};
    static const QStringList ovc{
        QStringLiteral("FOVCCERLEC"), QStringLiteral("FOVCMAXCAL"), QStringLiteral("FOVCRAZAGR"),
        QStringLiteral("FOVCCIFAGR"), QStringLiteral("FOVCDIRAGR"), QStringLiteral("FOVCTELAGR"),
        QStringLiteral("FOVCCPOAGR"), QStringLiteral("FOVCLIBACT"), QStringLiteral("FOVCMAXDES"),
        QStringLiteral("FOVCCAPMAX"), QStringLiteral("FOVCLIBREG")};
    static const QStringList lac{QStringLiteral("FLACCEROFI"), QStringLiteral("FLACMAXCAL"),
                                 QStringLiteral("FLACMAXDES")};
    static const QStringList ninguno;
    switch (p) {
    case kPGR: return pgr;
    case kVN: return vn;
    case kSM4: return gan;
    case kOVICAP: return ovc;
    case kLAC: return lac;
    default: return ninguno;
    }
}

bool EsMarca(const QString& campo)
{
    static const QStringList textos{QStringLiteral("FPGRCODCAU"), QStringLiteral("FPGRCEBCIF"),
                                    QStringLiteral("FOVCRAZAGR"), QStringLiteral("FOVCCIFAGR"),
                                    QStringLiteral("FOVCDIRAGR"), QStringLiteral("FOVCTELAGR"),
                                    QStringLiteral("FOVCCPOAGR")};
    // A field that is not listed as text counts as a flag, so a text field left out of the list
    // would be stored as 1 or 0 and lose its content.
    return !textos.contains(campo, Qt::CaseInsensitive);
}

std::optional<Formulario> LeeFormulario(cClaseDatosADO& datos, Pestana p, const Solicitud& s, Error& error)
{
    const QString tabla = TablaFormulario(p);
    // An empty result stands for a tab without a form, a missing row or a failed read; error tells
    // the last from the other two.
    if (tabla.isEmpty() || !datos.LeerFila(tabla, CondicionSolicitud(tabla), {s.cifNif, s.numero}, error))
        return std::nullopt;
    Formulario f;
    for (const QString& c : CamposFormulario(p)) {
        const QVariant v = datos.Campo(tabla, c);
        // A flag column that is null or unreadable becomes false, and any number other than 0
        // becomes true.
        f.insert(c, EsMarca(c) ? QVariant(SpanishText::toNumber(v).value_or(0) != 0) : QVariant(v.toString()));
    }
    return f;
}

Guardado GuardaPGR(cClaseDatosADO& datos, Prompter& prompter, const Solicitud& s, const Formulario& cabecera,
                   bool modificadoPGR, bool nuevoPGR, int lineas, const std::optional<LineaPGR>& linea, bool nueva)
{
    if (!Funciones::PermiteCambios(datos, prompter, s.cifNif, s.numero)) return {};
    // A changed header needs at least one holding line. With no lines and an unchanged header the
    // save goes on and writes the header alone.
    if (lineas == 0 && modificadoPGR) {
        Error e;
        rechazaConTexto(prompter, Funciones::DescripcionError(datos, 1001, 0, &prompter, e));
        return {};
    }
    const bool listaSocios = cabecera.value(QStringLiteral("FPGRLISSOC")).toBool();
    // A CIF in FPGRCEBCIF and the applicant's own list of partners exclude each other.
    if (!cabecera.value(QStringLiteral("FPGRCEBCIF")).toString().isEmpty() && listaSocios) {
        prompter.message(kSocios, Icon::Critical);
        return {};
    }
    // Only a registered communal feedlot attaches its list of partners, as the message says.
    Error e;
    const RowList cebadero =
        datos.LeerLista(QStringLiteral("SELECT FCCACIFCEB FROM M00CCA WHERE FCCACIFCEB = ?"), {s.cifNif}, e);
    if (e) return fallo(e, "GuardaPGR");
    if (listaSocios && cebadero.isEmpty()) {
        prompter.message(kSocios, Icon::Critical);
        return {};
    }
    MarcasGanaderas marcas;
    // The flags matter only to CreaImpresosPGR, which runs for a new form, so they are read just
    // in that case and before the transaction opens.
    if (nuevoPGR) {
        LecturaMarcas l = LeeMarcasGanaderas(datos, s.cifNif, s.numero);
        if (l.error) return fallo(l.error, "GuardaPGR");
        marcas = l.marcas;
    }
    Guardado g;
    bool sinLinea = false;
    e = datos.EnTransaccion([&]() -> Error {
        // The header goes first, and an error further down undoes it too, so header and line are
        // stored together or not at all.
        if (Error f = escribeFila(datos, QStringLiteral("D00PGR"), s, valoresFormulario(kPGR, cabecera))) return f;
        if (lineas > 0 && linea) {
            const QString t = QStringLiteral("D00DPG");
            Error f;
            if (nueva) {
                // The number is taken inside the transaction that inserts the line: the line goes after the
                // application's last, whatever another workstation added meanwhile.
                const NumeroLinea n = NumeroLineaPGR(datos, s.cifNif, s.numero);
                if (n.error) return n.error;
                if ((f = datos.InicializaTabla(t))) return f;
                datos.Campo(t, QStringLiteral("FDPGNUMORD"), n.numero);
                g.numero = n.numero;
            } else if (!datos.LeerFila(t, CondicionSolicitud(t) + QStringLiteral(" AND FDPGNUMORD = ?"),
                                       {s.cifNif, s.numero, linea->orden}, f)) {
                // The line went meanwhile: a failure without message, and nothing of this save is kept.
                sinLinea = !f;
                // The error is what makes the transaction roll back; sinLinea remembers that its
                // cause was the missing line and not a failed read.
                return f ? f : Error::make(ErrorNumber::RowGone, t);
            }
            datos.Campo(t, QStringLiteral("FDPGCIFNIF"), s.cifNif);
            datos.Campo(t, QStringLiteral("FDPGCODSOL"), s.numero);
            datos.Campo(t, QStringLiteral("FDPGCODEXP"), linea->codExp);
            datos.Campo(t, QStringLiteral("FDPGORDEXP"), linea->ordExp);
            // The buffer was prepared above to match: a new one for an insert, the row read from
            // the table for an update.
            if ((f = nueva ? datos.Nuevo(t, false) : datos.Actualizar(t, false))) return f;
            if (!nueva) g.numero = linea->orden;
        }
        // The first save also creates the dependent forms, in this same transaction, so a D00PGR
        // row is not left behind without them if their creation fails.
        if (nuevoPGR)
            if (Error f = CreaImpresosPGR(datos, s.cifNif, s.numero, marcas)) return f;
        return Funciones::SellaCambio(datos, s.cifNif, s.numero, s.hoy);
    });
    // Must be tested before e, because the error that rolled the transaction back is still in e
    // and would otherwise be reported.
    if (sinLinea) return {};
    if (e) return fallo(e, "GuardaPGR");
    g.ok = true;
    return g;
}

Guardado GuardaFormulario(cClaseDatosADO& datos, Prompter& prompter, const Solicitud& s, Pestana p, const Formulario& f,
                          const MarcasGanaderas& m)
{
    // The last case stands for kLAC alone: the tabs without a form and kPGR, which has GuardaPGR,
    // leave on the next statement.
    const char* procedimiento = p == kVN       ? "Guardar Vn-Vacro"
                                : p == kSM4    ? "GuardaTrashumancia"
                                : p == kOVICAP ? "GuardaOVCAL"
                                               : "GuardaLAC";
    if (TablaFormulario(p).isEmpty() || p == kPGR) return {};
    if (!Funciones::PermiteCambios(datos, prompter, s.cifNif, s.numero)) return {};
    const auto marca = [&](const char* c) { return f.value(QString::fromLatin1(c)).toBool(); };
    const auto vacio = [&](const char* c) { return f.value(QString::fromLatin1(c)).toString().isEmpty(); };
    if (p == kVN) {
        if (marca("FVN0NOUSAD") && !marca("FVN0DOCNOU")) {
            prompter.message(QStringLiteral("Si se marca el no uso del 90% de los derechos, debe marcarse la casilla "
                                            "de Documentación acreditativa de no uso mínimo de derechos."),
                             Icon::Critical);
            return {};
        }
        // When FVN0VENLEC is marked, at least one of FVN0VENDIR and FVN0VENCOM has to be marked
        // too; both together are accepted.
        if (marca("FVN0VENLEC") && !marca("FVN0VENDIR") && !marca("FVN0VENCOM")) {
            Error e;
            rechazaConTexto(prompter, Funciones::DescripcionError(datos, 1159, 0, &prompter, e));
            return {};
        }
    } else if (p == kOVICAP) {
        // The application's aid flag decides, not a field of the form: with ovpvul set, one empty
        // field among these five is enough to refuse.
        if (m.ovpvul && (vacio("FOVCRAZAGR") || vacio("FOVCCIFAGR") || vacio("FOVCDIRAGR") || vacio("FOVCTELAGR") ||
                         vacio("FOVCCPOAGR"))) {
            prompter.message(QStringLiteral("Ha seleccionado la ayuda a agricultores de ovino para compensar "
                                            "desventajas específicas y no ha rellenado la razón social, el CIF, la "
                                            "dirección, el teléfono y/o código postal."),
                             Icon::Critical);
            return {};
        }
        // Either of the two marks satisfies the check; it refuses only when both are off.
        if (m.capvul && !marca("FOVCCAPMAX") && !marca("FOVCLIBREG")) {
            prompter.message(QStringLiteral("Ha seleccionado la ayuda a agricultores de caprino para compensar "
                                            "desventajas específicas y no ha rellenado los datos correspondientes."),
                             Icon::Critical);
            return {};
        }
    }
    QVariantMap valores = valoresFormulario(p, f);
    // FVN0NUMVLE is not among the tab's fields, so valoresFormulario does not supply it; each save
    // of this form sets it to 0.
    if (p == kVN) valores.insert(QStringLiteral("FVN0NUMVLE"), 0);
    const Error e = datos.EnTransaccion([&]() -> Error {
        if (Error w = escribeFila(datos, TablaFormulario(p), s, valores)) return w;
        return Funciones::SellaCambio(datos, s.cifNif, s.numero, s.hoy);
    });
    if (e) return fallo(e, procedimiento);
    Guardado g;
    g.ok = true;
    return g;
}

Guardado GuardaLinea(cClaseDatosADO& datos, Prompter& prompter, const Solicitud& s, Pestana p,
                     const QVariantMap& celdas, bool nueva, bool solsm2)
{
    // Tabs without a line table return here without a message, and so does kPGR.
    const TablaLineas* t = tablaLineas(p);
    if (!t || !Funciones::PermiteCambios(datos, prompter, s.cifNif, s.numero)) return {};
    if (const QString r = rechazoLinea(p, celdas, solsm2); !r.isEmpty()) {
        prompter.message(r, Icon::Critical);
        return {};
    }
    const QString numord = QLatin1Char('F') + t->tabla.mid(3, 3) + QStringLiteral("NUMORD");
    const QString condicion = CondicionSolicitud(t->tabla) + QStringLiteral(" AND ") + numord + QStringLiteral(" = ?");
    // A missing or unreadable number becomes 0, which matches no line numbered by these functions,
    // since they start at 1.
    const int shown = SpanishText::toNumber(celdas.value(QStringLiteral("Numero"))).value_or(0);
    Guardado g;
    const Error e = datos.EnTransaccion([&]() -> Error {
        Error f;
        bool existe = false;
        // On kRazas and kSM4 the table decides, even when nueva is set: a number that exists is
        // updated and one that does not is inserted. On the other tabs nueva decides, and an
        // edited line that is gone fails as RowGone.
        if (!nueva || p == kRazas || p == kSM4)
            existe = datos.LeerFila(t->tabla, condicion, {s.cifNif, s.numero, shown}, f);
        if (f) return f;
        if (!existe && !nueva && p != kRazas && p != kSM4) return Error::make(ErrorNumber::RowGone, t->tabla);
        if (existe) {
            g.numero = shown;
        } else {
            // The next number is taken inside the transaction that inserts the line.
            const NumeroLinea n = t->siguiente(datos, s.cifNif, s.numero);
            if (n.error) return n.error;
            g.numero = n.numero;
            if ((f = datos.InicializaTabla(t->tabla))) return f;
            datos.Campo(t->tabla, QLatin1Char('F') + t->tabla.mid(3, 3) + QStringLiteral("CIFNIF"), s.cifNif);
            datos.Campo(t->tabla, QLatin1Char('F') + t->tabla.mid(3, 3) + QStringLiteral("CODSOL"), s.numero);
            datos.Campo(t->tabla, numord, g.numero);
        }
        // campos names the columns taken as text straight from the cells; on an update the columns
        // that neither it nor the steps below set keep their content.
        for (const auto& [campo, clave] : t->campos) datos.Campo(t->tabla, campo, celdas.value(clave).toString());
        // This value comes from no cell; each line saved on this tab gets it.
        if (p == kRazas) datos.Campo(t->tabla, QStringLiteral("FRAZMEDIDA"), QStringLiteral("S2"));
        // Kept out of campos because this column takes a number and not the cell's text. An empty
        // cell is stored as 0, which only the sub-measure 4 tab lets through.
        if (p == kSubrogSM2 || p == kSubrogSM4)
            datos.Campo(t->tabla, QLatin1Char('F') + t->tabla.mid(3, 3) + QStringLiteral("UGMSUB"),
                        NumeroCelda(celdas.value(QStringLiteral("UGMSUB"))).value_or(0));
        if ((f = existe ? datos.Actualizar(t->tabla, false) : datos.Nuevo(t->tabla, false))) return f;
        // Line saves pass a field name of their own here, which the saves of the forms do not.
        return Funciones::SellaCambio(datos, s.cifNif, s.numero, s.hoy, QStringLiteral("fDe2FecAMB"));
    });
    if (e) return fallo(e, t->procedimiento);
    g.ok = true;
    return g;
}

Borrado BorraLinea(cClaseDatosADO& datos, Prompter& prompter, const Solicitud& s, Pestana p, int numero,
                   QList<int>* ordenes)
{
    Borrado b;
    const TablaLineas* t = tablaLineas(p);
    // The holding lines of the premium form are in no table of tablaLineas, so D00DPG is named
    // here.
    const QString tabla = p == kPGR ? QStringLiteral("D00DPG") : t ? t->tabla : QString();
    if (tabla.isEmpty() || !Funciones::PermiteCambios(datos, prompter, s.cifNif, s.numero)) return b;
    const QString condicion =
        CondicionSolicitud(tabla) + QStringLiteral(" AND F") + tabla.mid(3, 3) + QStringLiteral("NUMORD = ?");
    // A line that is already gone ends here with neither borrada nor an error set. When found, it
    // is now the loaded row that Borrar removes.
    if (!datos.LeerFila(tabla, condicion, {s.cifNif, s.numero, numero}, b.error)) return b;
    b.error = datos.EnTransaccion([&]() -> Error {
        if (Error e = datos.Borrar(tabla, false)) return e;
        if (p == kPGR && ordenes) {
            // The remaining holding lines keep numbers 1 to n in the order shown. A line that moves goes through a
            // number of its own below 0 first, so that no two lines share a number at any time, whatever the
            // order shown.
            QList<int> mueven;
            for (int i = 0; i < ordenes->size(); ++i) {
                if ((*ordenes)[i] == i + 1) continue;
                Error e;
                if (!datos.LeerFila(tabla, condicion, {s.cifNif, s.numero, (*ordenes)[i]}, e)) {
                    if (e) return e;
                    // A line that is no longer in the table is passed over and its entry in
                    // ordenes keeps the old number.
                    continue;
                }
                datos.Campo(tabla, QStringLiteral("FDPGNUMORD"), -(i + 1));
                if ((e = datos.Actualizar(tabla, false))) return e;
                mueven << i;
            }
            // Starts only once all the moving lines are below 0, so the final numbers are free to
            // take.
            for (int i : mueven) {
                Error e;
                // This row was written moments ago in the same transaction, so its absence is an
                // error and undoes the deletion as well.
                if (!datos.LeerFila(tabla, condicion, {s.cifNif, s.numero, -(i + 1)}, e))
                    return e ? e : Error::make(ErrorNumber::RowGone, tabla);
                datos.Campo(tabla, QStringLiteral("FDPGNUMORD"), i + 1);
                if ((e = datos.Actualizar(tabla, false))) return e;
                (*ordenes)[i] = i + 1;
            }
        }
        return Funciones::SellaCambio(datos, s.cifNif, s.numero, s.hoy);
    });
    if (b.error)
        b.error.at(kVentana, QStringLiteral("ID_Borrar"));
    else
        b.borrada = true;
    return b;
}

// Three results to tell apart: 0 for an empty or null cell, the number for a readable one, and no
// value for text that is not a number.
std::optional<double> NumeroCelda(const QVariant& celda)
{
    if (celda.isNull() || celda.toString().trimmed().isEmpty()) return 0.0;
    // Only text is trimmed, so " 12 " reads as 12; a value of another type is passed on as it is,
    // without a detour through text.
    return SpanishText::toNumber(celda.typeId() == QMetaType::QString ? QVariant(celda.toString().trimmed()) : celda);
}

bool CompruebaCifCebadero(const QString& texto, Prompter& prompter)
{
    return Funciones::CompruebaCifEmpresa(texto, prompter);
}

bool CompruebaCifAsociativa(const QString& texto, Prompter& prompter)
{
    bool esCif = false;
    if (!Funciones::CompruebaCifNif(texto, esCif, true, true, nullptr)) {
        prompter.message(QStringLiteral("El CIF introducido no es correcto"), Icon::Critical);
        return false;
    }
    // A valid document that is not a CIF gets its own message. Empty text that passed the check
    // above is accepted, so the field may be left blank.
    if (!texto.isEmpty() && !esCif) {
        prompter.message(Funciones::kNIFNoCIF, Icon::Critical);
        return false;
    }
    return true;
}

std::optional<Formulario> RecuperaAsociativa(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                             Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const RowList filas =
        datos.EjecutaQuery(QStringLiteral("[Consulta Solicitante con Explotacion Asociativa]"), error);
    // A failed query returns without a message; the caller learns of it through error, which stays
    // empty in the two other cases without a result.
    if (error) return std::nullopt;
    if (filas.isEmpty()) {
        prompter.message(
            QStringLiteral("No existe explotación asociativa asociada al solicitante en la base de datos."),
            Icon::Information);
        return std::nullopt;
    }
    // No is the default answer, so confirming without choosing leaves the form as it was.
    if (prompter.ask(QStringLiteral(" Se va a proceder a recuperar la explotación asociativa del solicitante ¿ Está "
                                    "seguro ?"),
                     Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes)
        return std::nullopt;
    // Only the first row is used, and columns are found by name, so the order of the query's
    // columns does not matter.
    const auto col = [&](const char* c) {
        return filas.rows().first().value(filas.columnIndex(QString::fromLatin1(c))).toString();
    };
    // Nothing is written to the database here: the caller gets these four fields to put in its
    // form. FOVCTELAGR is not among them, and GuardaFormulario demands it when ovpvul is set.
    Formulario f{{QStringLiteral("FOVCCIFAGR"), col("FEASCIFNIF")},
                 {QStringLiteral("FOVCRAZAGR"), col("FEASRAZSOC")},
                 {QStringLiteral("FOVCDIRAGR"), col("FEASDIRPOS")},
                 {QStringLiteral("FOVCCPOAGR"), col("FEASCODPOS")}};
    prompter.message(QStringLiteral("Explotación recuperada. Recuerde rellenar el teléfono."), Icon::Information);
    return f;
}

QString NombreComunidad(cClaseDatosADO& datos, const QString& codigo)
{
    Error e;
    // Codes are looked up with two digits: "7" becomes "07", and a code of two or more characters
    // is not changed.
    const RowList r = datos.LeerLista(QStringLiteral("SELECT FCMANOMBRE FROM M00CMA WHERE FCMACODIGO = ?"),
                                      {codigo.trimmed().rightJustified(2, QLatin1Char('0'))}, e);
    // An unknown code and a failed read both give an empty name.
    return r.isEmpty() ? QString() : r.rows().first().value(0).toString();
}

bool PermiteRecintosPGR(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    // A failed query also gives an empty list, so error is tested before the message: the user is
    // told of missing enclosures only when the query really ran.
    if (datos.EjecutaQuery(QStringLiteral("[Parcelas para RecintosPGR]"), error).isEmpty()) {
        if (!error)
            prompter.message(QStringLiteral("No tiene recintos declarados en esta solicitud con linea de ayuda O, OU, "
                                            "U ó R. Añádalos en 'Solicitudes-Mantenimiento-Botón Superficies'."),
                             Icon::Warning);
        return false;
    }
    // Reached only when there are enclosures, so at most one of the two messages is shown per
    // call.
    if (datos.EjecutaQuery(QStringLiteral("[Explotaciones del solicitante]"), error).isEmpty()) {
        if (!error)
            prompter.message(QStringLiteral("No tiene explotaciones ganaderas declaradas para el solicitante. Añádalas "
                                            "en 'Solicitantes-Mantenimiento-Pestaña de Explotaciones Ganaderas'."),
                             Icon::Warning);
        return false;
    }
    return true;
}

}  // namespace Ganaderia
